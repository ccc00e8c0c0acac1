#pragma once

// A database file of the embedded engine in a temporary folder, opened through Connection as the
// program opens its databases.

#include "sqlitefixture.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

// A value as text; a date as its ISO text with milliseconds, whatever zone label it carries (the
// program's dates are labelled UTC, which QVariant::toString marks with a "Z").
inline QString comoTexto(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return v.toString();
}

class EmbeddedDb : public ::testing::Test {
protected:
    // Builds database `name` from SQLite statements and opens `c` on it.
    void create(const QString& schema, const QString& name = QStringLiteral("BASE")) {
        platform::clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)));
        const QString error = platform::db::createSqliteDatabaseFromText(path(name), {schema});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        open(c, name);
    }
    void TearDown() override { platform::clock::reset(); }
    void open(platform::db::Connection& conn, const QString& name = QStringLiteral("BASE")) {
        conn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + dir.path() +
                  QStringLiteral(";Database=") + name + QLatin1Char(';'));
    }
    QString path(const QString& name) const { return dir.filePath(name + QStringLiteral(".db")); }

    // The first value of a query, as text ("NULL" for null).
    QString scalar(const QString& sql) {
        platform::db::Recordset rs;
        rs.Open(sql, &c);
        if (rs.Eof()) return QStringLiteral("no row");
        const QVariant v = rs.Fields(0).Value();
        return v.isNull() ? QStringLiteral("NULL") : comoTexto(v);
    }
    QString scalar(const char* sql) { return scalar(u8(sql)); }
    // Runs a batch; the native error of its first failure, 0 when it ran.
    int execute(const QString& sql) {
        try {
            c.Execute(sql);
            return 0;
        } catch (const platform::Error&) {
            return c.errors().first().nativeError;
        }
    }
    int execute(const char* sql) { return execute(u8(sql)); }
    // Runs a text command; a "?" in it takes `value`. Its rows, when it has any.
    platform::db::Recordset command(const QString& sql, const QVariant& value = QVariant()) {
        platform::db::Command cmd;
        cmd.ActiveConnection = &c;
        cmd.CommandText = sql;
        if (sql.contains(QLatin1Char('?')))
            cmd.Append(cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, value));
        return cmd.Execute();
    }
    // Sets the second field of a recordset opened on `sql` for writing, and writes it back; the
    // query finding no row, a new one is added with `id` in its first field. What the field shows
    // then.
    QVariant writeField(const QString& sql, int id, const QVariant& value) {
        platform::db::Recordset rs;
        rs.Open(sql, &c, platform::db::cursor::Keyset, platform::db::lock::Optimistic);
        if (rs.Eof()) {
            rs.AddNew();
            rs.Fields(0).setValue(id);
        }
        rs.Fields(1).setValue(value);
        rs.Update();
        return rs.Fields(1).Value();
    }

    QTemporaryDir dir;
    platform::db::Connection c;
};

} // namespace testsupport
