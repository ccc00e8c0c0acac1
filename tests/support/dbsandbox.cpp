/*
 * Gives database tests embedded SQLite files under home()/datos and resets the program's global
 * database objects around each test. A test builds files with createDb or createDbFromFiles and
 * opens the main connection with openMain. It reads results back through scalar, which opens the
 * file directly instead of going through DB_Dll, so a check does not rest on the layer under test.
 */
#include "dbsandbox.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <QDir>

#include <sqlite3.h>

namespace testsupport {

QString sourceDir() { return QStringLiteral(COTIZ_SOURCE_DIR); }

void DbSandbox::SetUp() {
    Sandbox::SetUp();
    QDir(home()).mkpath(QStringLiteral("datos"));
    using namespace ModGlobal;
    // Fresh instances for all four globals, so no connection or name from an earlier test carries
    // over; TearDown does the same once the test ends.
    gDB = DB_Dll();
    gDBRemota = DB_Dll();
    gDBEstadisticas = DB_Dll();
    UDBC = DB_Dll();
    gUsuarioLogeado.clear();
    gClaveUsuario.clear();
    gConfidencialidad = false;
}

void DbSandbox::TearDown() {
    using namespace ModGlobal;
    gDB = DB_Dll();
    gDBRemota = DB_Dll();
    gDBEstadisticas = DB_Dll();
    UDBC = DB_Dll();
    Sandbox::TearDown();
}

QString DbSandbox::server() const { return QStringLiteral("sqlite:") + home() + QStringLiteral("/datos"); }

QString DbSandbox::dbPath(const QString& name) const { return home() + QStringLiteral("/datos/") + name + QStringLiteral(".db"); }

void DbSandbox::createDb(const QString& name, const QStringList& scripts) {
    const QString err = platform::db::createSqliteDatabaseFromText(dbPath(name), scripts);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
}

void DbSandbox::createDbFromFiles(const QString& name, const QStringList& files) {
    QStringList paths;
    for (const QString& f : files) paths << sourceDir() + QStringLiteral("/db/") + f;
    const QString err = platform::db::createSqliteDatabase(dbPath(name), paths);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
}

void DbSandbox::openMain(const QString& name) {
    DB_Dll& db = ModGlobal::gDB;
    // The database name doubles as user and password, so each sandbox file is its own login.
    db.gServidor = server();
    db.gDBName = name;
    db.gUsuario = name;
    db.gUserPassWord = name;
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_EQ(db.gCnn().State(), 1);
}

QVariant DbSandbox::scalar(const QString& name, const QString& sql) {
    sqlite3* db = nullptr;
    QVariant out;
    // Opened read-only, so a check cannot change the data; the program's own SQL functions are
    // registered so queries that call them run here too.
    if (sqlite3_open_v2(dbPath(name).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        platform::sqlite::registerFunctions(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // Only the first column of the first row is read: integers come back as qlonglong,
            // reals as double, NULL as an invalid QVariant and anything else as UTF-8 text.
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: out = qlonglong(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: out = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default: out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        } else {
            // A statement that does not prepare or yields no row fails the test, and the caller
            // still gets an invalid QVariant.
            ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace testsupport
