#pragma once

// An in-memory SQLite handle with SQL Server's functions, on which translated T-SQL runs as the
// embedded engine runs it (statement by statement, IF conditions evaluated).

#include "platform/clock.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace platform::sqlite {
// Readable failures: the statement as it would run.
inline void PrintTo(const Statement& s, std::ostream* os) {
    static const char* const kinds[] = {"Sql", "Begin", "Commit", "Rollback", "XactAbortOn", "XactAbortOff"};
    *os << kinds[int(s.kind)] << " {" << s.sql.toStdString() << "}";
    if (!s.condition.isEmpty())
        *os << " if {" << s.condition.toStdString() << "} else {" << s.elseSql.toStdString() << "}";
    if (s.changesTables) *os << " changing tables";
}
} // namespace platform::sqlite

namespace testsupport {

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// A name usable in a test's name: letters, digits and "_".
inline std::string testName(const std::string& text) {
    std::string out;
    for (char c : text)
        out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out.empty() ? std::string("empty") : out;
}

class SqliteFixture {
public:
    SqliteFixture() {
        platform::clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)));
        sqlite3_open(":memory:", &db_);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        platform::sqlite::registerFunctions(db_);
        schema_ = std::make_unique<platform::sqlite::SqliteSchema>(db_);
    }
    ~SqliteFixture() {
        sqlite3_close(db_);
        platform::clock::reset();
    }
    SqliteFixture(const SqliteFixture&) = delete;
    SqliteFixture& operator=(const SqliteFixture&) = delete;

    // Runs one SQLite statement: its rows as texts ("NULL" for null), or the error in `error`.
    QList<QStringList> sqlite(const QString& text, QString* error = nullptr) {
        QList<QStringList> rows;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = text.toUtf8();
        int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << (sqlite3_column_type(st, c) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            rows << row;
        }
        const QString message = rc == SQLITE_DONE || (rc == SQLITE_OK && !st)
                                    ? QString()
                                    : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        if (error)
            *error = message;
        else
            EXPECT_EQ(message, QString()) << text.toStdString();
        return rows;
    }

    // Runs a T-SQL batch statement by statement, as the engine does; the rows of the last result.
    // With `error`, the first failure (translation or SQLite) lands there and stops the batch.
    QList<QStringList> run(const QString& tsql, QString* error = nullptr) {
        const auto t = platform::sqlite::translate(tsql, schema_.get());
        if (error) {
            *error = t.error;
            if (!t.error.isEmpty()) return {};
        } else {
            EXPECT_EQ(t.error, QString()) << tsql.toStdString();
        }
        QList<QStringList> rows;
        using Kind = platform::sqlite::Statement::Kind;
        for (const auto& s : t.statements) {
            QString failure;
            switch (s.kind) {
            case Kind::Begin:
                sqlite(QStringLiteral("BEGIN"), error ? &failure : nullptr);
                break;
            case Kind::Commit:
                sqlite(QStringLiteral("COMMIT"), error ? &failure : nullptr);
                break;
            case Kind::Rollback:
                sqlite(QStringLiteral("ROLLBACK"), error ? &failure : nullptr);
                break;
            case Kind::XactAbortOn:
            case Kind::XactAbortOff:
                break;
            case Kind::Sql: {
                bool yes = true;
                if (!s.condition.isEmpty())
                    yes = sqlite(s.condition, error ? &failure : nullptr).value(0).value(0) == u8("1");
                const QString& text = yes ? s.sql : s.elseSql;
                if (failure.isEmpty() && !text.isEmpty()) rows = sqlite(text, error ? &failure : nullptr);
            }
            }
            if (!failure.isEmpty()) {
                *error = failure;
                return rows;
            }
        }
        return rows;
    }
    QList<QStringList> run(const char* tsql, QString* error = nullptr) { return run(u8(tsql), error); }
    QString scalar(const QString& tsql) { return run(tsql).value(0).value(0); }
    QString scalar(const char* tsql) { return scalar(u8(tsql)); }
    // The error a T-SQL text gives: its translation's refusal, or SQLite's error when it runs.
    QString failure(const QString& tsql) {
        QString error;
        run(tsql, &error);
        return error;
    }
    QString failure(const char* tsql) { return failure(u8(tsql)); }

    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unique_ptr<platform::sqlite::SqliteSchema> schema_;
};

inline QList<QStringList> column(std::initializer_list<const char*> values) {
    QList<QStringList> rows;
    for (const char* v : values)
        rows << QStringList{u8(v)};
    return rows;
}

// One expression and its value as text ("NULL" for null), or the start of the error it gives.
struct ValueCase {
    const char* name;
    const char* expression;
    const char* expected;
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expression; }
};

inline std::string valueCaseName(const ::testing::TestParamInfo<ValueCase>& info) {
    return info.param.name;
}

// A fixture for tables of expressions: each row selects its expression and compares the value.
class ExpressionTest : public ::testing::TestWithParam<ValueCase>, public SqliteFixture {
protected:
    void expectValue() {
        const ValueCase& c = GetParam();
        EXPECT_EQ(scalar(QStringLiteral("SELECT ") + u8(c.expression)), u8(c.expected)) << c.expression;
    }
    void expectRefused() {
        const ValueCase& c = GetParam();
        const QString error = failure(QStringLiteral("SELECT ") + u8(c.expression));
        EXPECT_TRUE(error.startsWith(u8(c.expected))) << c.expression << " gave: " << error.toStdString();
    }
};

} // namespace testsupport
