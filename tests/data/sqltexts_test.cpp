// The SQL texts that the data access, the shell and the rate table send, run on databases built
// from db/ with the demo data, each checked against what SQL Server gives
// (tests/data/sqltexts.tsv; its format is described in db/README.md).
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"

#include "support/dbsandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using namespace platform::db;

struct Case {
    QString id, description, database, setup, sql, check;
    QJsonObject expect, checkExpect;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.id.toStdString(); }
};

// Turns a backslash followed by n, r or t into a newline, carriage return or tab, and any other
// escaped character into itself, so a doubled backslash gives one backslash. For example, the cell
// a\tb\\c gives a, tab, b, backslash, c.
QString unescape(const QString& cell) {
    QString out;
    for (int i = 0; i < cell.size(); ++i) {
        // The i + 1 test keeps a lone backslash at the very end as it is, so cell[++i] never reads
        // past the end.
        if (cell[i] != QLatin1Char('\\') || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        const QChar n = cell[++i];
        out += n == QLatin1Char('n')   ? QChar(u'\n')
               : n == QLatin1Char('r') ? QChar(u'\r')
               : n == QLatin1Char('t') ? QChar(u'\t')
                                       : n;
    }
    return out;
}

// The header line is skipped and every later line becomes one case. Columns missing from a line
// come back empty through value(). A JSON cell that does not parse gives an empty object. If the
// file cannot be opened the list is empty, the parameterized suite then has no tests, and only
// HoldsTheCorpus fails.
QList<Case> loadCases() {
    QFile f(testsupport::sourceDir() + QStringLiteral("/tests/data/sqltexts.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Case> cases;
    // SkipEmptyParts drops blank lines, including the empty piece after a trailing newline.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char('\t'));
        Case k;
        k.id = c.value(0);
        k.description = c.value(1);
        k.database = c.value(2);
        k.setup = unescape(c.value(3));
        k.sql = unescape(c.value(4));
        k.expect = QJsonDocument::fromJson(c.value(5).toUtf8()).object();
        k.check = unescape(c.value(6));
        k.checkExpect = QJsonDocument::fromJson(c.value(7).toUtf8()).object();
        cases << k;
    }
    return cases;
}

// Any database value other than the three named ones selects the company database.
const char* dbName(const QString& which) {
    if (which == QLatin1String("statistics")) return "ESTADISTICAS";
    if (which == QLatin1String("central")) return "CENTRAL";
    if (which == QLatin1String("group")) return "GRUPO";
    return "EMPRESA";
}

// The JSON type of want decides the comparison. Null matches only null. Numbers match within
// 0.00005, so got 12.34567 against want 12.3457 (a difference of 0.00003) passes. Datetimes
// compare as text to the second. Everything else compares as strings, and a null got never matches
// a string.
bool sameValue(const QVariant& got, const QJsonValue& want) {
    if (want.isNull()) return got.isNull();
    if (want.isDouble()) {
        if (got.isNull()) return false;
        // A boolean column is compared as 1 or 0, so true matches 1 but not 0.5.
        if (got.typeId() == QMetaType::Bool) return (got.toBool() ? 1 : 0) == want.toDouble();
        bool ok = false;
        const double d = got.toDouble(&ok);
        return ok && std::fabs(d - want.toDouble()) < 0.00005;
    }
    if (want.isBool()) return got.toBool() == want.toBool();
    // Milliseconds are dropped, so the corpus writes datetimes as "yyyy-MM-dd HH:mm:ss".
    if (got.typeId() == QMetaType::QDateTime)
        return got.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) == want.toString();
    return !got.isNull() && got.toString() == want.toString();
}

// Prints null as the word null, so it stays distinct from an empty string in failure messages.
std::string show(const QVariant& v) {
    return v.isNull() ? std::string("null") : v.toString().toStdString();
}

// Each key is optional. "rows" is an exact count. "first" compares the named columns of the first
// row. "keys" compares the values of each named column over all rows regardless of order. A failed
// ASSERT leaves only this function, not the test.
void checkRows(Recordset& rs, const QJsonObject& expect) {
    const int rows = int(rs.RecordCount());
    if (expect.contains(QStringLiteral("rows"))) {
        EXPECT_EQ(rows, expect.value(QStringLiteral("rows")).toInt());
    }
    // With no rows, "first" is not checked; "rows" is what reports the empty result.
    if (expect.contains(QStringLiteral("first")) && rows > 0) {
        rs.MoveFirst();
        const QJsonObject first = expect.value(QStringLiteral("first")).toObject();
        for (auto it = first.begin(); it != first.end(); ++it) {
            ASSERT_TRUE(rs.hasField(it.key())) << "no column " << it.key().toStdString();
            const QVariant got = rs.value(it.key());
            EXPECT_TRUE(sameValue(got, it.value()))
                << it.key().toStdString() << ": got [" << show(got) << "] want "
                << QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact).toStdString();
        }
    }
    if (expect.contains(QStringLiteral("keys"))) {
        const QJsonObject keys = expect.value(QStringLiteral("keys")).toObject();
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            ASSERT_TRUE(rs.hasField(it.key())) << "no column " << it.key().toStdString();
            QList<QVariant> got;
            // The walk restarts for each key, so each column is collected independently of the
            // others.
            rs.MoveFirst();
            while (!rs.Eof()) {
                got << rs.value(it.key());
                rs.MoveNext();
            }
            const QJsonArray want = it.value().toArray();
            // Equal sizes plus the one-to-one matching below mean got and want hold the same
            // values with the same multiplicities.
            ASSERT_EQ(got.size(), want.size()) << it.key().toStdString();
            // Every wanted value matches one got value.
            QList<bool> used(got.size(), false);
            // Each got value can be used once, so want [1,1] against got [1,2] fails on the second
            // 1.
            for (const auto& w : want) {
                bool matched = false;
                for (int g = 0; g < got.size() && !matched; ++g)
                    if (!used[g] && sameValue(got[g], w)) used[g] = matched = true;
                EXPECT_TRUE(matched)
                    << it.key().toStdString() << ": missing "
                    << QJsonDocument(QJsonArray{w}).toJson(QJsonDocument::Compact).toStdString();
            }
        }
    }
}

// The setup runs first. Then the first key found among procedure, error and rows chooses how sql
// is judged; with none of them, sql runs as a statement. The check query runs after every kind
// except a procedure, which returns early.
void runCase(Connection& c, const Case& k) {
    if (!k.setup.isEmpty()) {
        try {
            c.Execute(k.setup);
        } catch (const platform::Error& e) {
            // FAIL() returns from runCase, so sql never runs on a database whose setup failed.
            FAIL() << "setup failed: " << e.description().toStdString();
        }
    }
    const QJsonObject& ex = k.expect;
    // Here sql is a procedure name. Each "in" entry becomes an input parameter parsed from
    // "yyyy-MM-dd HH:mm:ss" text. Each "out" entry becomes an output parameter, compared after the
    // call.
    if (ex.contains(QStringLiteral("procedure"))) {
        const QJsonObject p = ex.value(QStringLiteral("procedure")).toObject();
        Command cmd;
        cmd.ActiveConnection = &c;
        cmd.CommandText = k.sql;
        cmd.CommandType = cmdtype::StoredProc;
        const QJsonObject in = p.value(QStringLiteral("in")).toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            cmd.Append(cmd.CreateParameter(
                it.key(), 135, direction::Input, 250,
                QDateTime::fromString(it.value().toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        const QJsonObject out = p.value(QStringLiteral("out")).toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            cmd.Append(cmd.CreateParameter(it.key(), 6, direction::Output, 250));
        try {
            cmd.Execute();
        } catch (const platform::Error& e) {
            FAIL() << "procedure failed: " << e.description().toStdString();
        }
        for (auto it = out.begin(); it != out.end(); ++it)
            EXPECT_TRUE(sameValue(cmd.Parameters(it.key()).Value, it.value()))
                << it.key().toStdString() << ": got " << show(cmd.Parameters(it.key()).Value);
        return;
    }
    // A successful run is a failure here. A numeric error value must equal the first native error
    // on the connection; any other value only requires that the statement fails.
    if (ex.contains(QStringLiteral("error"))) {
        try {
            c.Execute(k.sql);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error&) {
            if (ex.value(QStringLiteral("error")).isDouble()) {
                EXPECT_EQ(c.errors().first().nativeError, ex.value(QStringLiteral("error")).toInt())
                    << c.errors().first().description.toStdString();
            }
        }
    } else if (ex.contains(QStringLiteral("rows"))) {
        Recordset rs;
        try {
            rs.Open(k.sql, &c);
        } catch (const platform::Error& e) {
            FAIL() << "query failed: " << e.description().toStdString();
        }
        checkRows(rs, ex);
    } else {
        // -1 is the value compared if Execute leaves the count unset.
        long affected = -1;
        try {
            c.Execute(k.sql, &affected);
        } catch (const platform::Error& e) {
            FAIL() << "statement failed: " << e.description().toStdString();
        }
        if (ex.contains(QStringLiteral("affected"))) {
            EXPECT_EQ(affected, ex.value(QStringLiteral("affected")).toInt());
        }
    }
    // The check runs on the same connection after sql, so it sees what sql changed.
    if (!k.check.isEmpty()) {
        Recordset rs;
        try {
            rs.Open(k.check, &c);
        } catch (const platform::Error& e) {
            FAIL() << "check failed: " << e.description().toStdString();
        }
        checkRows(rs, k.checkExpect);
    }
}

// The demo databases, built once for the test program and copied fresh for each case.
class SqlTexts : public testsupport::DbSandbox, public ::testing::WithParamInterface<Case> {
protected:
    // Builds each demo database once into a temporary directory, from its schema script plus its
    // demo script where there is one. Errors are gathered in buildError_ rather than asserted, so
    // every test reports them first.
    static void SetUpTestSuite() {
        templates_ = new QTemporaryDir;
        const QString db = testsupport::sourceDir() + QStringLiteral("/db/");
        const struct {
            const char* name;
            QStringList files;
        } builds[] = {
            {"EMPRESA", {db + QStringLiteral("company.sql"), db + QStringLiteral("demo.sql")}},
            {"ESTADISTICAS", {db + QStringLiteral("statistics.sql"), db + QStringLiteral("demo-statistics.sql")}},
            {"CENTRAL", {db + QStringLiteral("central.sql"), db + QStringLiteral("demo-central.sql")}},
            {"GRUPO", {db + QStringLiteral("group.sql")}},
        };
        for (const auto& b : builds) {
            const QString err = createSqliteDatabase(templates_->filePath(QLatin1String(b.name) + QStringLiteral(".db")),
                                                     b.files);
            if (!err.isEmpty()) buildError_ += QLatin1String(b.name) + QStringLiteral(": ") + err + QLatin1Char('\n');
        }
    }
    // Deleting the QTemporaryDir removes the templates with it.
    static void TearDownTestSuite() {
        delete templates_;
        templates_ = nullptr;
    }

    static QTemporaryDir* templates_;
    static QString buildError_;
};
QTemporaryDir* SqlTexts::templates_ = nullptr;
QString SqlTexts::buildError_;

// Each case starts from a fresh copy of the template, so changes made by earlier cases never carry
// over. The database, user and password in the connection string are all the database name.
TEST_P(SqlTexts, GivesWhatSqlServerGives) {
    ASSERT_TRUE(buildError_.isEmpty()) << buildError_.toStdString();
    const Case& k = GetParam();
    // The SQL is cut to 200 characters to keep failure messages short.
    SCOPED_TRACE(k.description.toStdString() + ": " + k.sql.left(200).toStdString());
    const QString name = QLatin1String(dbName(k.database));
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(dbPath(name));
    ASSERT_TRUE(QFile::copy(templates_->filePath(name + QStringLiteral(".db")), dbPath(name)));
    Connection c;
    c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=") + server() + QStringLiteral(";Database =") + name +
           QStringLiteral(";UId=") + name + QStringLiteral(";Pwd=") + name + QLatin1Char(';'));
    runCase(c, k);
}

// One test per row of the file, named by its id.
INSTANTIATE_TEST_SUITE_P(Corpus, SqlTexts, ::testing::ValuesIn(loadCases()), [](const auto& row) {
    // Test names allow only ASCII letters, digits and underscores, so an id such as rate-01.b
    // becomes rate_01_b.
    std::string name;
    for (const QChar ch : row.param.id)
        name += ch.isLetterOrNumber() && ch.unicode() < 128 ? char(ch.unicode()) : '_';
    return name;
});

TEST(SqlTextsFile, HoldsTheCorpus) {
    // Catches an unreadable or truncated corpus, which would otherwise pass with no parameterized
    // tests at all.
    EXPECT_GT(loadCases().size(), 100);
}

} // namespace
