#include "sqlitefunctions.h"

#include "functionfamilies.h"

namespace platform::sqlite {

void registerFunctions(sqlite3* db) {
    fn::registerCollation(db);
    fn::registerTextFunctions(db);
    fn::registerDateFunctions(db);
    fn::registerConvertFunctions(db);
    fn::registerLike(db);
}

} // namespace platform::sqlite
