// The MSSQL collation and SQL Server's functions as an SQLite loadable extension, so that the
// sqlite3 shell and other tools can read and check the embedded databases:
//   sqlite3 EMPRESA.db -cmd '.load /path/to/cotizsql'
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "sqlitefunctions.h"

extern "C" {

// The entry point SQLite derives from the file name "cotizsql".
int sqlite3_cotizsql_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    platform::sqlite::registerFunctions(db);
    return SQLITE_OK;
}

} // extern "C"
