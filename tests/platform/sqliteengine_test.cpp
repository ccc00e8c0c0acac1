// The embedded engine as the program meets it: whole batches, SQL Server's session settings,
// temporary tables, and values checked at write time.
#include "embeddeddb.h"

#include "platform/db/command.h"
#include "platform/db/resultset.h"
#include "support/diassinmedianoche.h"

#include <functional>

namespace {

using testsupport::u8;

class SqliteEngine : public testsupport::EmbeddedDb {
protected:
    void SetUp() override {
        create(QStringLiteral("CREATE TABLE S (ID INT PRIMARY KEY, T VARCHAR(20) COLLATE MSSQL, F DATETIME);"
                              "CREATE TABLE LOTES (LOTE VARCHAR(20) COLLATE MSSQL, VENCE DATETIME);"));
    }
    QString rows() { return scalar("SELECT COUNT(*) FROM S"); }
};

// A batch that SQL Server would not compile runs nothing here either (a stock movement is never
// written without its entry); a table is looked up when its statement runs, as SQL Server
// resolves names late.
TEST_F(SqliteEngine, ABatchIsPreparedWholeBeforeAnyOfItRuns) {
    const struct {
        const char* name;
        const char* batch;
        int native;
        const char* rows;
    } cases[] = {
        {"syntax error later", "INSERT INTO S (ID) VALUES (1)\rINSERT INTO S (ID) VALUES (2,,)", 102, "0"},
        {"unknown column later", "INSERT INTO S (ID) VALUES (1)\rUPDATE S SET NOSUCH = 1", 207, "0"},
        {"unknown function later", "INSERT INTO S (ID) VALUES (1)\rSELECT NOSUCH(1)", 102, "0"},
        {"table missing when it runs", "INSERT INTO S (ID) VALUES (1)\rINSERT INTO NOSUCH VALUES (2)", 208,
         "1"},
        {"table the batch creates",
         "CREATE TABLE N (X INT)\rINSERT INTO N VALUES (1)\rINSERT INTO S (ID) "
         "SELECT X FROM N",
         0, "1"},
        {"table the batch drops and creates again",
         "DROP TABLE LOTES\rCREATE TABLE LOTES (X INT)\rINSERT INTO LOTES VALUES (1)\r"
         "INSERT INTO S (ID) SELECT X FROM LOTES",
         0, "1"},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(execute("DELETE FROM S DROP TABLE IF EXISTS N"), 0);
        EXPECT_EQ(execute(k.batch), k.native) << k.name;
        EXPECT_EQ(rows(), u8(k.rows)) << k.name;
    }
}

TEST_F(SqliteEngine, XactAbortUndoesTheWholeTransactionAndLastsOnTheConnection) {
    const char* batch = "BEGIN TRANSACTION\rINSERT INTO S (ID) VALUES (1)\rINSERT INTO S (ID) VALUES (1)\r"
                        "INSERT INTO S (ID) VALUES (2)\rCOMMIT TRANSACTION";
    // Off: the duplicate ends its own statement only, and the other two rows commit.
    EXPECT_EQ(execute(batch), 2627);
    EXPECT_EQ(rows(), u8("2"));
    execute("DELETE FROM S");
    EXPECT_EQ(execute("SET XACT_ABORT ON"), 0);
    EXPECT_EQ(execute(batch), 2627);
    EXPECT_EQ(rows(), u8("0"));
    EXPECT_EQ(execute("COMMIT TRANSACTION"), 3902); // nothing left open
    EXPECT_EQ(execute("SET XACT_ABORT OFF\rINSERT INTO S (ID) VALUES (5)\rINSERT INTO S (ID) VALUES (5)\r"
                      "INSERT INTO S (ID) VALUES (6)"),
              2627);
    EXPECT_EQ(rows(), u8("2"));
}

TEST_F(SqliteEngine, ATemporaryTableLivesWithItsConnectionOnly) {
    EXPECT_EQ(execute("CREATE TABLE #t (X INT)\rINSERT INTO #t VALUES (7)"), 0);
    EXPECT_EQ(scalar("SELECT X FROM #t"), u8("7"));
    platform::db::Connection other;
    open(other);
    EXPECT_THROW(other.Execute(u8("SELECT X FROM #t")), platform::Error);
    EXPECT_EQ(other.errors().first().nativeError, 208);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '#%'"), u8("0"));
}

// A lot typed as a date is a text: stored as typed, and found again by the same text.
TEST_F(SqliteEngine, ATextThatLooksLikeADateStaysAsTyped) {
    EXPECT_EQ(execute("INSERT INTO LOTES (LOTE, VENCE) VALUES ('01/12/26', '01/12/26')"), 0);
    EXPECT_EQ(scalar("SELECT LOTE FROM LOTES"), u8("01/12/26"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOTES WHERE LOTE = '01/12/26' AND VENCE = '2026-12-01T00:00:00'"),
              u8("1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOTES WHERE VENCE = '1/12/2026 00:00'"), u8("1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOTES WHERE LTRIM(LOTE) = '01/12/26'"), u8("1"));
    // The same when the rows are read as they are reached (a long list).
    platform::db::Recordset leidas;
    leidas.setFetchSize(1);
    leidas.Open(u8("SELECT LOTE FROM LOTES WHERE LOTE = '01/12/26'"), &c);
    ASSERT_FALSE(leidas.Eof());
    EXPECT_EQ(leidas.Fields(0).Value().toString(), u8("01/12/26"));
}

// However a value reaches a date column, one that is no date is refused as SQL Server refuses it.
TEST_F(SqliteEngine, ADateColumnTakesOnlyDates) {
    execute("INSERT INTO S (ID, T, F) VALUES (1, 'hoy', '14/12/26')");
    const struct {
        const char* name;
        const char* sql;
        int native;
    } cases[] = {
        {"a text column's value", "UPDATE S SET F = T", 241},
        {"INSERT ... SELECT", "INSERT INTO S (ID, F) SELECT 2, T FROM S", 241},
        {"an expression", "UPDATE S SET F = CASE WHEN ID = 1 THEN 'mañana' END", 241},
        {"a day that does not exist", "UPDATE S SET F = '2026-02-31 00:00:00'", 242},
        {"a blank text is SQL Server's first day", "UPDATE S SET F = ''", 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(execute(k.sql), k.native) << k.name;
    EXPECT_EQ(scalar("SELECT F FROM S"), u8("1900-01-01T00:00:00.000"));
}

// A text command's parameters go with it, to its "?" markers in order, never into its text.
TEST_F(SqliteEngine, ATextCommandTakesItsParameters) {
    platform::db::Command insert;
    insert.ActiveConnection = &c;
    insert.CommandText = u8("INSERT INTO S (ID, T, F) VALUES (?, ?, ?) INSERT INTO S (ID) VALUES (?)");
    for (const QVariant& v : {QVariant(1), QVariant(u8("O'B'); DROP S --")),
                              QVariant(QDateTime(QDate(2026, 12, 14), QTime(8, 0))), QVariant(2)})
        insert.Append(insert.CreateParameter(QString(), 0, platform::db::direction::Input, 0, v));
    long affected = 0;
    insert.Execute(&affected);
    EXPECT_EQ(affected, 2);
    platform::db::Command query;
    query.ActiveConnection = &c;
    query.CommandText = u8("SELECT T, F FROM S WHERE ID = ?");
    query.Append(query.CreateParameter(QString(), 0, platform::db::direction::Input, 0, 1));
    platform::db::Recordset rs = query.Execute();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(u8("O'B'); DROP S --")));
    EXPECT_EQ(rs.Fields(1).Value(), QVariant(testsupport::diaHora(QDate(2026, 12, 14), QTime(8, 0))));
}

// A bound text goes as its UTF-8 whatever its length and characters, and comes back as that
// UTF-8 reads: short plain texts take a shorter way there, the rest are encoded whole.
TEST_F(SqliteEngine, ABoundTextStoresItsUtf8) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", QStringLiteral("")},
        {"plain", QStringLiteral("RM 0001-00000101R")},
        {"quotes and controls", QStringLiteral("O'B'\t\r\n;--")},
        {"accents", QStringLiteral("Línea año ÇÑ")},
        {"accent last", QStringLiteral("ABCé")},
        {"plain at the buffer's length", QString(256, QLatin1Char('x'))},
        {"plain past it", QString(257, QLatin1Char('y'))},
        {"long with an accent", QString(300, QLatin1Char('z')) + QStringLiteral("ñ")},
        {"outside the basic plane", QString::fromUtf8("caja \xF0\x9F\x93\xA6")},
        {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
    };
    platform::db::Command cmd;
    cmd.ActiveConnection = &c;
    cmd.CommandText = u8("SELECT ?");
    cmd.Append(cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, QVariant()));
    for (const auto& k : cases) {
        cmd.Parameters()[0].Value = k.text;
        platform::db::Recordset rs = cmd.Execute();
        ASSERT_FALSE(rs.Eof()) << k.name;
        EXPECT_EQ(rs.Fields(0).Value().toString(), QString::fromUtf8(k.text.toUtf8())) << k.name;
    }
}

// A text sent again is translated and prepared once; a change of the schema, made here or by
// another connection, translates it anew against the tables as they are now.
TEST_F(SqliteEngine, AStatementSentAgainIsTranslatedOnceUntilTheSchemaChanges) {
    ASSERT_EQ(execute("INSERT INTO LOTES (LOTE, VENCE) VALUES ('A', '01/12/26')"), 0);
    const char* query = "SELECT COUNT(*) FROM LOTES WHERE VENCE = '01/12/26'";
    EXPECT_EQ(scalar(query), u8("1"));
    const long once = c.statementsCompiled();
    EXPECT_EQ(scalar(query), u8("1"));
    EXPECT_EQ(c.statementsCompiled(), once);

    // The column is a text now: the same text compares as typed, no longer as a date.
    platform::db::Connection other;
    open(other);
    other.Execute(u8("DROP TABLE LOTES\rCREATE TABLE LOTES (LOTE VARCHAR(20), VENCE VARCHAR(20))\r"
                     "INSERT INTO LOTES VALUES ('B', '01/12/26'), ('C', '2026-12-01 00:00:00')"));
    EXPECT_EQ(scalar("SELECT MAX(LOTE) FROM LOTES WHERE VENCE = '01/12/26'"), u8("B"));
    EXPECT_EQ(scalar(query), u8("1"));
    EXPECT_GT(c.statementsCompiled(), once);

    // And a date again, changed on this connection.
    ASSERT_EQ(execute("DROP TABLE LOTES\rCREATE TABLE LOTES (LOTE VARCHAR(20), VENCE DATETIME)\r"
                      "INSERT INTO LOTES VALUES ('D', '2026-12-01T00:00:00')"),
              0);
    EXPECT_EQ(scalar("SELECT MAX(LOTE) FROM LOTES WHERE VENCE = '01/12/26'"), u8("D"));
}

// The same string sent again, row after row, is found without looking it up, and answers as an
// equal text looked up does: before and after other texts, and after the schema changed on
// another connection.
TEST_F(SqliteEngine, TheSameStringSentAgainAnswersAsAnEqualText) {
    ASSERT_EQ(execute("INSERT INTO LOTES (LOTE, VENCE) VALUES ('A', '01/12/26'), ('B', '01/12/26')"), 0);
    // A date compared as the column's type tells; after a change of schema the string is
    // translated again.
    const QString misma = u8("SELECT COUNT(*) FROM LOTES WHERE VENCE = '01/12/26' AND LOTE >= ?");
    const auto contar = [&](const QString& texto, const char* desde) {
        platform::db::Command cmd;
        cmd.ActiveConnection = &c;
        cmd.CommandText = texto;
        cmd.Append(cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, u8(desde)));
        platform::db::Recordset rs = cmd.Execute();
        return rs.Fields(0).Value().toInt();
    };
    const struct {
        const char* name;
        std::function<void()> antes;
        const char* desde;
        int cuenta;
        bool compilada; // translated and prepared again
    } cases[] = {
        {"sent first", [] {}, "A", 2, true},
        {"sent again", [] {}, "B", 1, false},
        {"after another text", [&] { scalar("SELECT COUNT(*) FROM S"); }, "B", 1, false},
        {"after texts sent once",
         [&] {
             for (int k = 0; k < 40; ++k)
                 scalar(QStringLiteral("SELECT COUNT(*) FROM S WHERE ID = %1").arg(k));
         },
         "A", 2, false},
        {"after a row added", [&] { execute("INSERT INTO LOTES (LOTE, VENCE) VALUES ('C', '01/12/26')"); },
         "B", 2, false},
        {"after the schema changed elsewhere",
         [&] {
             platform::db::Connection other;
             open(other);
             other.Execute(u8("DROP TABLE LOTES\rCREATE TABLE LOTES (LOTE VARCHAR(20), VENCE VARCHAR(20))\r"
                              "INSERT INTO LOTES VALUES ('B', '01/12/26'), ('C', '2026-12-01 00:00:00')"));
         },
         "A", 1, true},
    };
    for (const auto& k : cases) {
        k.antes();
        // The string found last first, then an equal text of its own, then the string again.
        const long compiladas = c.statementsCompiled();
        const int cuenta = contar(misma, k.desde);
        EXPECT_EQ(cuenta, k.cuenta) << k.name;
        EXPECT_EQ(c.statementsCompiled() > compiladas, k.compilada) << k.name;
        EXPECT_EQ(contar(QString(misma.constData(), misma.size()), k.desde), cuenta) << k.name;
        EXPECT_EQ(contar(misma, k.desde), cuenta) << k.name;
    }
}

// A text sent again stays prepared while any number of texts sent once pass by; a text sent
// once is let go after a few others, so texts with a code written into them hold no memory. One
// let go that comes again (an operation's own query, once per run) is known and stays.
TEST_F(SqliteEngine, ATextSentAgainStaysWhileTextsSentOncePass) {
    const auto unaVez = [&](int desde, int cuantas) {
        for (int k = desde; k < desde + cuantas; ++k)
            scalar(QStringLiteral("SELECT COUNT(*) FROM S WHERE ID = %1").arg(k));
    };
    const char* repetida = "SELECT COUNT(*) FROM LOTES";
    scalar(repetida);
    scalar(repetida);
    long antes = c.statementsCompiled();
    unaVez(1000, 100);
    EXPECT_EQ(c.statementsCompiled(), antes + 100);
    scalar(repetida);
    EXPECT_EQ(c.statementsCompiled(), antes + 100);

    scalar("SELECT COUNT(*) FROM S WHERE ID = 1");
    unaVez(2000, 5);
    antes = c.statementsCompiled();
    scalar("SELECT COUNT(*) FROM S WHERE ID = 1");
    EXPECT_EQ(c.statementsCompiled(), antes + 1);
    unaVez(3000, 5);
    antes = c.statementsCompiled();
    scalar("SELECT COUNT(*) FROM S WHERE ID = 1");
    EXPECT_EQ(c.statementsCompiled(), antes);
}

// Inside a transaction that writes, the tables a batch of the same transaction changes are
// seen by the statements that follow.
TEST_F(SqliteEngine, ATransactionSeesTheTablesItChanges) {
    const char* query = "SELECT COUNT(*) FROM LOTES WHERE VENCE = '01/12/26'";
    c.BeginTrans();
    ASSERT_EQ(execute("INSERT INTO LOTES (LOTE, VENCE) VALUES ('A', '01/12/26')"), 0);
    EXPECT_EQ(scalar(query), u8("1"));
    ASSERT_EQ(execute("DROP TABLE LOTES\rCREATE TABLE LOTES (LOTE VARCHAR(20), VENCE VARCHAR(20))\r"
                      "INSERT INTO LOTES VALUES ('B', '2026-12-01 00:00:00')"),
              0);
    EXPECT_EQ(scalar(query), u8("0"));
    ASSERT_EQ(execute("CREATE TABLE #t (VENCE DATETIME)\rINSERT INTO #t VALUES ('01/12/26')"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM #t WHERE VENCE = '01/12/26'"), u8("1"));
    c.RollbackTrans();
    EXPECT_EQ(scalar(query), u8("0"));
}

// A statement kept for its next run starts that run clean: a marker without a value is Null,
// never the value of an earlier run, and a refused run leaves the next one whole.
TEST_F(SqliteEngine, AKeptStatementKeepsNothingOfItsLastRun) {
    const auto insert = [&](const QVariantList& values) {
        platform::db::Command cmd;
        cmd.ActiveConnection = &c;
        cmd.CommandText = u8("INSERT INTO S (ID, T) VALUES (?, ?)");
        for (const QVariant& v : values)
            cmd.Append(cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, v));
        try {
            cmd.Execute();
            return 0;
        } catch (const platform::Error&) {
            return c.errors().first().nativeError;
        }
    };
    EXPECT_EQ(insert({1, u8("uno")}), 0);
    EXPECT_EQ(insert({1, u8("otro")}), 2627);
    EXPECT_EQ(insert({2}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM S WHERE T IS NULL"), u8("1"));
    EXPECT_EQ(scalar("SELECT T FROM S WHERE ID = 1"), u8("uno"));
}

// Rows read as they are reached keep their statement: the same query opened meanwhile has one
// of its own, and both read every row.
TEST_F(SqliteEngine, AQueryBeingReadIsNotDisturbedBySendingItAgain) {
    ASSERT_EQ(execute("INSERT INTO S (ID) VALUES (1), (2), (3)"), 0);
    const QString query = u8("SELECT ID FROM S ORDER BY ID");
    const auto leer = [](platform::db::Recordset& rs) {
        QString ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids += rs.Fields(0).Value().toString();
        return ids;
    };
    platform::db::Recordset first;
    first.setFetchSize(1);
    first.Open(query, &c);
    ASSERT_EQ(first.Fields(0).Value().toString(), u8("1"));
    first.MoveNext();
    platform::db::Recordset second;
    second.setFetchSize(1);
    second.Open(query, &c);
    platform::db::Recordset whole;
    whole.Open(query, &c);
    EXPECT_EQ(leer(whole), u8("123"));
    EXPECT_EQ(leer(second), u8("123"));
    EXPECT_EQ(leer(first), u8("23"));
    // Once they are done, the text is still kept.
    const long compiled = c.statementsCompiled();
    platform::db::Recordset again;
    again.Open(query, &c);
    EXPECT_EQ(leer(again), u8("123"));
    EXPECT_EQ(c.statementsCompiled(), compiled);
}

// A date's number of seconds matches another exactly when its stored text does, whatever form
// it came in; a value that is no date has none.
TEST_F(SqliteEngine, ADateMatchesByItsSecondsAsByItsStoredText) {
    using platform::db::storedDateSeconds;
    using platform::db::storedDateText;
    const QDateTime mediodia(QDate(2027, 1, 2), QTime(12, 0, 5, 900));
    const QVariant valores[] = {
        u8("2027-01-02"),
        u8("2027-01-02 00:00:00"),
        QDate(2027, 1, 2),
        u8("2027-01-02 12:00:05"),
        mediodia,
        u8("2027-01-03 00:00:00"),
        u8("2026-01-02"),
        u8("2027-01-02T00:00:00"),
        u8("2027-01-02 00:00:00 "),
        u8("no es fecha"),
        QVariant(),
        QVariant(12.5),
    };
    for (const QVariant& a : valores) {
        EXPECT_EQ(storedDateSeconds(a).has_value(), !storedDateText(a).isEmpty())
            << a.toString().toStdString();
        for (const QVariant& b : valores) {
            if (!storedDateSeconds(a) || !storedDateSeconds(b)) continue;
            EXPECT_EQ(*storedDateSeconds(a) == *storedDateSeconds(b), storedDateText(a) == storedDateText(b))
                << a.toString().toStdString() << " / " << b.toString().toStdString();
        }
    }
}

// A date bound is written straight into a buffer when it has a stored form: the same bytes as
// its stored text; one without (no date, a year out of range) is left to the text.
TEST_F(SqliteEngine, ADateIsBoundAsItsStoredText) {
    const QDateTime fechas[] = {
        QDateTime(QDate(2027, 1, 2), QTime(12, 0, 5, 900)),
        QDateTime(QDate(2027, 1, 2), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(-5, 3, 1), QTime(7, 8, 9)),
        QDateTime(QDate(2027, 2, 30), QTime(0, 0)),
        QDateTime(),
    };
    for (const QDateTime& f : fechas) {
        char out[19];
        const QString texto = platform::db::isoDateTime(f);
        const bool escrita = platform::db::isoDateTimeUtf8(f, out);
        // Only a date without a stored form (none, or a year of other than four digits) is left.
        EXPECT_EQ(escrita, texto.size() == 19) << texto.toStdString();
        if (escrita) {
            EXPECT_EQ(QByteArray(out, 19), texto.toUtf8()) << texto.toStdString();
        }
    }
}

// Asking for one table gives the answer the whole list gives: blanks around the name and case
// ignored, views only when asked for, the engine's own tables never.
TEST_F(SqliteEngine, ATableIsFoundAsTheListFindsIt) {
    ASSERT_EQ(execute("CREATE VIEW V_S AS SELECT ID FROM S"), 0);
    ASSERT_EQ(execute("CREATE TABLE AUTO (ID INTEGER PRIMARY KEY AUTOINCREMENT)"), 0);
    const struct {
        const char* name;
        bool views;
        bool found;
    } cases[] = {
        {"S", true, true},
        {" lotes ", true, true},
        {"Lotes", false, true},
        {"V_S", true, true},
        {"v_s", false, false},
        {"NOSUCH", true, false},
        {"LOTE", true, false},
        {"L_TES", true, false},
        {"%", true, false},
        {"", true, false},
        {"sqlite_sequence", true, false},
        {"sqlite_master", true, false},
    };
    for (const auto& k : cases) {
        const QString name = u8(k.name);
        bool listed = false;
        for (const QString& t : c.tableNames(k.views))
            listed = listed || t.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(listed, k.found) << k.name;
        EXPECT_EQ(c.hasTable(name, k.views), k.found) << k.name;
    }
}

TEST_F(SqliteEngine, AnAliasedColumnIsWrittenBackToItsBaseColumn) {
    execute("INSERT INTO S (ID, T) VALUES (1, 'a')");
    platform::db::Recordset rs;
    rs.Open(u8("SELECT ID, T AS NOMBRE FROM S"), &c, platform::db::cursor::Keyset,
            platform::db::lock::Optimistic);
    rs.Fields(u8("NOMBRE")).setValue(u8("b"));
    rs.Update();
    EXPECT_EQ(scalar("SELECT T FROM S WHERE ID = 1"), u8("b"));
}

} // namespace
