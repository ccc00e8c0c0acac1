// A change of tables made by a batch, however the batch holds it (plainly, under IF, under ELSE),
// is seen by everything that follows: the columns a query reports and the column types a write is
// translated with, inside a transaction that writes, outside one, and within the same batch.
#include "embeddeddb.h"

#include "platform/fieldtypes.h"

namespace {

using testsupport::u8;

// How a batch holds the change: `%1` is one statement that changes the table.
struct Holder {
    const char* name;
    const char* batch;
};

enum class Where { Outside, InTransaction, OneBatch };

struct TableChange {
    Holder holder;
    Where where;
};
void PrintTo(const TableChange& t, std::ostream* os) {
    *os << t.holder.name
        << (t.where == Where::Outside         ? " outside a transaction"
            : t.where == Where::InTransaction ? " in a transaction"
                                              : " in one batch");
}

class TableChanges : public testsupport::EmbeddedDb, public ::testing::WithParamInterface<TableChange> {
protected:
    void SetUp() override {
        // S stays empty, so EXISTS on it is false. L is created through the engine, as a program's
        // own table would be: a column of it can be dropped.
        create(QStringLiteral("CREATE TABLE S (ID INT PRIMARY KEY);"));
        ASSERT_EQ(execute("CREATE TABLE L (LOTE VARCHAR(20), VENCE DATETIME)"), 0);
    }
    // The change as the case's batch holds it.
    QString held(const char* statement) const {
        return QString::fromUtf8(GetParam().holder.batch).arg(QLatin1String(statement));
    }
    // The fields of SELECT * FROM L as "name:type" joined by ",".
    static std::string fields(platform::db::Recordset& rs) {
        QStringList out;
        for (int i = 0; i < rs.FieldCount(); ++i)
            out << rs.Fields(i).Name() + QLatin1Char(':') +
                       (rs.Fields(i).Type() == platform::adtype::DBTimeStamp ? u8("date") : u8("other"));
        return out.join(QLatin1Char(',')).toStdString();
    }
};

// The lot's expiry was a date and becomes a text, and a count is added: the same INSERT text
// sent before and after stores the text as typed afterwards, and the same query reports three
// columns.
TEST_P(TableChanges, AreSeenByTheColumnsReportedAndTheValuesWritten) {
    const char* insert = "INSERT INTO L (LOTE, VENCE) VALUES ('B', '01/12/2026')";
    const char* query = "SELECT * FROM L";
    // Both texts kept from before the change (sent twice), in a transaction that writes already.
    if (GetParam().where == Where::InTransaction) c.BeginTrans();
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(execute(insert), 0);
        platform::db::Recordset rs;
        rs.Open(u8(query), &c);
        EXPECT_EQ(fields(rs), "LOTE:other,VENCE:date");
    }
    ASSERT_EQ(scalar("SELECT MAX(VENCE) FROM L"), u8("2026-12-01T00:00:00.000"));

    const QStringList change{held("ALTER TABLE L DROP COLUMN VENCE"),
                             held("ALTER TABLE L ADD VENCE VARCHAR(20)"), held("ALTER TABLE L ADD N INT")};
    platform::db::Recordset rs;
    if (GetParam().where == Where::OneBatch) {
        rs = c.Execute(change.join(QLatin1Char('\r')) + QLatin1Char('\r') + u8(insert) + QLatin1Char('\r') +
                       u8(query));
    } else {
        for (const QString& batch : change)
            ASSERT_EQ(execute(batch), 0) << batch.toStdString();
        ASSERT_EQ(execute(insert), 0);
        rs.Open(u8(query), &c);
    }
    EXPECT_EQ(fields(rs), "LOTE:other,VENCE:other,N:other");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM L"), u8("3"));
    EXPECT_EQ(scalar("SELECT VENCE FROM L WHERE VENCE IS NOT NULL"), u8("01/12/2026"));
    // A whole number compared with a text is converted: the new column's type is known.
    EXPECT_EQ(execute("SELECT COUNT(*) FROM L WHERE N = 'x'"), 245);
    if (GetParam().where == Where::InTransaction) {
        c.CommitTrans();
        EXPECT_EQ(scalar("SELECT VENCE FROM L WHERE VENCE IS NOT NULL"), u8("01/12/2026"));
    }
}

constexpr Holder kPlain{"Plain", "%1"};
constexpr Holder kIf{"UnderIf", "IF NOT EXISTS (SELECT 1 FROM S) %1"};
constexpr Holder kElse{"UnderElse", "IF EXISTS (SELECT 1 FROM S) SELECT 1 ELSE %1"};
constexpr Holder kElseBlock{"UnderElseInABlock", "IF EXISTS (SELECT 1 FROM S) SELECT 1 ELSE BEGIN %1 END"};

INSTANTIATE_TEST_SUITE_P(
    Batches, TableChanges,
    ::testing::Values(TableChange{kPlain, Where::Outside}, TableChange{kIf, Where::Outside},
                      TableChange{kElse, Where::Outside}, TableChange{kElseBlock, Where::Outside},
                      TableChange{kPlain, Where::InTransaction}, TableChange{kIf, Where::InTransaction},
                      TableChange{kElse, Where::InTransaction}, TableChange{kElseBlock, Where::InTransaction},
                      TableChange{kPlain, Where::OneBatch}, TableChange{kIf, Where::OneBatch},
                      TableChange{kElse, Where::OneBatch}, TableChange{kElseBlock, Where::OneBatch}),
    [](const auto& row) {
        return std::string(row.param.holder.name) + (row.param.where == Where::Outside ? "Outside"
                                                     : row.param.where == Where::InTransaction
                                                         ? "InTransaction"
                                                         : "OneBatch");
    });

} // namespace
