// The collation and functions as a loadable extension: the standard sqlite3 shell opens the demo
// database with it, checks it whole and compares texts as SQL Server does.
#include "platform/db/sqlitebuild.h"

#include "support/dbsandbox.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Shell {
    int exitCode = -1;
    QString out, err;
};

// Runs the sqlite3 shell on `database` with the given dot-commands and statements.
Shell sqlite3(const QString& database, const QStringList& commands) {
    QProcess p;
    QStringList args{QStringLiteral("-bail"), database};
    args += commands;
    p.start(QStringLiteral("sqlite3"), args);
    Shell s;
    if (!p.waitForFinished(30000)) return s;
    s.exitCode = p.exitCode();
    s.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    s.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return s;
}

TEST(SqliteExtension, TheShellChecksAndQueriesTheDemoDatabase) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("EMPRESA.db"));
    const QString source = testsupport::sourceDir() + QStringLiteral("/db/");
    ASSERT_EQ(platform::db::createSqliteDatabase(
                  db, {source + QStringLiteral("company.sql"), source + QStringLiteral("demo.sql")}),
              QString());
    const QString load = QStringLiteral(".load ") + QStringLiteral(COTIZ_SQLITE_EXTENSION_FILE);
    const QString query = QStringLiteral(
        "SELECT CODIGO || '|' || len('ab  ') FROM TA_MONEDAS WHERE DESCRIPCION = 'dólar  ' COLLATE MSSQL;");

    // Without it, every comparison of the schema's texts fails.
    const Shell bare = sqlite3(db, {QStringLiteral("PRAGMA integrity_check;")});
    EXPECT_NE(bare.exitCode, 0);
    EXPECT_TRUE(bare.err.contains(QStringLiteral("no such collation sequence: MSSQL")))
        << bare.err.toStdString();

    const Shell shell = sqlite3(db, {load, QStringLiteral("PRAGMA integrity_check;"), query});
    EXPECT_EQ(shell.exitCode, 0) << shell.err.toStdString();
    EXPECT_EQ(shell.out, QStringLiteral("ok\n   2|2")) << shell.err.toStdString();
}

} // namespace
