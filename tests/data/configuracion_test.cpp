/*
 * Tests the configuration store in ModGlobal: Cfg and GrabaDfg on the company database's
 * TA_CONFIGURACION, and CfgQX and GrabaCfgQX on the statistics database's. ConfigStore builds both
 * databases from the two schemas below and opens them as gDB and gDBEstadisticas. It points
 * gTablaConfiguracion at the table and records each connection's statements in sent and sentQX, so
 * tests can check both the SQL text and which database received it. Failures are answered through
 * ScriptedOperator, or through MendingOperator when an answer must come after the cause is
 * repaired.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using ModGlobal::gDBEstadisticas;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// The company table carries a key on CLAVE and GRUPO; the statistics one has none, so rows
// are written back by their whole old values. Both ways must work.
const QString kEmpresa =
    QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) COLLATE MSSQL NOT NULL, GRUPO "
                   "VARCHAR(50) COLLATE MSSQL NOT "
                   "NULL, VALOR VARCHAR(255) COLLATE MSSQL NULL, ValorAux VARCHAR(255) COLLATE MSSQL NULL, "
                   "PoliticaNegocio BIT NOT "
                   "NULL DEFAULT 0, PRIMARY KEY (CLAVE, GRUPO));"
                   "INSERT INTO TA_CONFIGURACION VALUES ('COTIZACION_AUTO','DATOS','SI ','aux1',1),"
                   "('MIXTO','DATOS','si',NULL,0),('NULO','DATOS',NULL,NULL,0),('THEME','DATOS','  ',NULL,0),"
                   "('OTRO','VENTAS','v-ventas','a-ventas',0),('[FECHA DESDE]','DATOS','01/01/26',NULL,0),"
                   "('DOBLE','DATOS','d-datos',NULL,0),('DOBLE','VENTAS','d-ventas',NULL,0);"
                   "CREATE TABLE CLIENTES (Codigo VARCHAR(10) COLLATE MSSQL PRIMARY KEY);");
// The statistics table has no key, and its rows sit in the groups BaseDeDatos and DATOS.
const QString kEstadisticas =
    QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) COLLATE MSSQL NOT NULL, GRUPO "
                   "VARCHAR(50) COLLATE MSSQL NOT "
                   "NULL, VALOR VARCHAR(255) COLLATE MSSQL NULL, ValorAux VARCHAR(255) COLLATE MSSQL NULL, "
                   "PoliticaNegocio BIT NOT "
                   "NULL DEFAULT 0);"
                   "INSERT INTO TA_CONFIGURACION VALUES "
                   "('TimeOut','BaseDeDatos','120',NULL,0),('grserver','DATOS','central','x',0);");

// An operator that plays a person who mends the cause of an error before answering.
class MendingOperator final : public platform::Operator {
public:
    // One expected message: a text that must appear in its prompt or title, the button value to
    // return, and an optional action run before returning.
    struct Step {
        QString fragment;
        int answer;
        std::function<void()> action;
    };
    explicit MendingOperator(std::vector<Step> steps) : steps_(std::move(steps)) {
        // Installs itself as the current operator and keeps the previous one, which the destructor
        // restores.
        previous_ = platform::setOperator(this);
    }
    ~MendingOperator() override {
        platform::setOperator(previous_);
        // Fails the test if any scripted step was never asked for.
        EXPECT_EQ(next_, steps_.size()) << "answers never asked for";
    }
    // Records "title|prompt" and consumes steps in order. It runs the step's action before
    // returning its answer, so a Retry finds the repaired state.
    int msgBox(const QString& prompt, int, const QString& title) override {
        shown << title + QLatin1Char('|') + prompt;
        if (next_ >= steps_.size()) {
            ADD_FAILURE() << "unexpected message: " << prompt.toStdString();
            // A message beyond the script fails the test and answers Cancel, so the caller gives
            // up instead of looping.
            return answer::Cancel;
        }
        const Step& s = steps_[next_++];
        EXPECT_TRUE(prompt.contains(s.fragment) || title.contains(s.fragment)) << prompt.toStdString();
        if (s.action) s.action();
        return s.answer;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QObject*) override { return 0; }
    bool pickDate(QDate&) override { return false; }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    void openDocument(const QString&) override {}
    void prepareForm(QObject*) override {}
    // Any request to end the program fails the test.
    void endProgram() override { ADD_FAILURE() << "the program was told to end"; }
    void processEvents() override {}

    QStringList shown;

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    platform::Operator* previous_ = nullptr;
};

class ConfigStore : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("empresa"), {kEmpresa});
        createDb(QStringLiteral("estadisticas"), {kEstadisticas});
        openMain(QStringLiteral("empresa"));
        gDBEstadisticas.gServidor = server();
        // Database name, user and password are all "estadisticas" on the sandbox's server; the
        // test stops if the open fails.
        gDBEstadisticas.gDBName = gDBEstadisticas.gUsuario = gDBEstadisticas.gUserPassWord =
            QStringLiteral("estadisticas");
        gDBEstadisticas.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(gDBEstadisticas.gOpenFlag);
        // Set in lower case; the first query checked in
        // ReadsGiveTheStoredTextAndTheDocumentedAnswers shows it used as given.
        ModGlobal::gTablaConfiguracion = QStringLiteral("ta_configuracion");
        gDB.gCnn().setObserver([this](const QString& t) { sent << t; });
        gDBEstadisticas.gCnn().setObserver([this](const QString& t) { sentQX << t; });
    }
    void TearDown() override {
        ModGlobal::gTablaConfiguracion.clear();
        DbSandbox::TearDown();
    }
    QVariant company(const QString& sql) { return scalar(QStringLiteral("empresa"), sql); }
    QVariant statistics(const QString& sql) { return scalar(QStringLiteral("estadisticas"), sql); }
    QStringList sent, sentQX;
};

TEST_F(ConfigStore, ReadsGiveTheStoredTextAndTheDocumentedAnswers) {
    struct Case {
        const char* key;
        const char* group;
        const char* result;
        const char* aux;
        bool flag; // the value equals "SI", case ignored, untrimmed
    };
    // Keys are trimmed before lookup. A missing key reads as one blank, a NULL value as empty, and
    // THEME, stored as blanks, reads as "1". Group DATOS reads any group but prefers its own row:
    // DOBLE gives d-datos under DATOS and d-ventas under VENTAS.
    const Case cases[] = {
        {"COTIZACION_AUTO", "DATOS", "SI ", "aux1", false}, // stored with its blank
        {"  cotizacion_auto ", "DATOS", "SI ", "aux1", false},
        {"MIXTO", "DATOS", "si", "", true},
        {"NOHAY", "DATOS", " ", "", false}, // a missing key is one blank
        {"NULO", "DATOS", "", "", false},   // a Null value is empty, unlike a missing key
        {"THEME", "DATOS", "1", "", false},
        {"theme", "DATOS", "1", "", false},
        {"OTRO", "VENTAS", "v-ventas", "a-ventas", false},
        {"OTRO", "DATOS", "v-ventas", "a-ventas", false}, // "DATOS" reads every group
        {"DOBLE", "DATOS", "d-datos", "", false},          // its own row first
        {"DOBLE", "datos", "d-datos", "", false},
        {"DOBLE", "VENTAS", "d-ventas", "", false},
        {"[fecha desde]", "DATOS", "01/01/26", "", false},
    };
    for (const auto& c : cases) {
        // Starts as "previo" to prove every found key overwrites aux, with empty when ValorAux is
        // NULL.
        QString aux = QStringLiteral("previo");
        const QString r = ModGlobal::Cfg(QLatin1String(c.key), &aux, QLatin1String(c.group));
        EXPECT_EQ(r, QLatin1String(c.result)) << c.key << "/" << c.group;
        EXPECT_EQ(aux, QLatin1String(c.aux)) << c.key;
        EXPECT_EQ(r.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0, c.flag) << c.key;
    }
    // Under group DATOS the query takes the key from any group and orders the DATOS row first;
    // other groups are matched exactly, as the next check shows.
    EXPECT_EQ(sent.first(),
              QStringLiteral("SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = "
                             "'COTIZACION_AUTO' ORDER BY CASE WHEN GRUPO = 'DATOS' THEN 0 ELSE 1 END"));
    EXPECT_TRUE(sent.contains(QStringLiteral("SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE "
                                             "CLAVE = 'OTRO' AND GRUPO ='VENTAS'")));
    // For the bracketed key the whole statement arrives in capitals, table name and hint included.
    EXPECT_EQ(sent.last(),
              QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK)  WHERE CLAVE = "
                             "'[FECHA DESDE]' ORDER BY CASE WHEN GRUPO = 'DATOS' THEN 0 ELSE 1 END"));
}

TEST_F(ConfigStore, ABlankTableNameBecomesTheDefaultAndAClosedConnectionAnswersEmpty) {
    // A blank table name is replaced by TA_CONFIGURACION on first use, and the read still
    // succeeds.
    ModGlobal::gTablaConfiguracion = QStringLiteral("  ");
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("MIXTO")), QStringLiteral("si"));
    EXPECT_EQ(ModGlobal::gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));

    // With the connection closed and gOpenFlag false, Cfg sends nothing, returns empty and leaves
    // aux untouched.
    gDB.gCnn().Close();
    gDB.gOpenFlag = false;
    sent.clear();
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("MIXTO"), &aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
    EXPECT_TRUE(sent.isEmpty());
}

// A read whose query fails is told once, by the database class; the store answers empty and
// leaves the error on the connection's list for a caller that must know.
TEST_F(ConfigStore, AFailedReadIsReportedOnceAndAnswersEmpty) {
    ScriptedOperator op;
    ModGlobal::gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    // The single message is answered Abort; Cfg returns empty, leaves aux, and the error stays on
    // the connection.
    op.expectMsgBox(QStringLiteral("NO_EXISTE"), answer::Abort);
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("THEME"), &aux), QString()); // not "1": the read failed
    EXPECT_EQ(aux, QStringLiteral("previo"));
    EXPECT_EQ(op.shown.size(), 1u);
    EXPECT_FALSE(gDB.gCnn().errors().isEmpty());
    EXPECT_TRUE(
        testsupport::readBytes(path(QStringLiteral("QXERR.LOG"))).contains("Rutina: - AbrirRecordset"));
}

TEST_F(ConfigStore, RetryReadsAgainOnceTheCauseIsMended) {
    ModGlobal::gTablaConfiguracion = QStringLiteral("TA_NUEVA");
    // The message naming TA_NUEVA creates the table and its row, then answers Retry, so the
    // repeated read finds "listo" and "a".
    MendingOperator op(
        {{QStringLiteral("TA_NUEVA"), answer::Retry, [] {
              gDB.EjecutaConsultaSQL(QStringLiteral(
                  "CREATE TABLE TA_NUEVA (CLAVE VARCHAR(50), GRUPO VARCHAR(50), VALOR VARCHAR(50), "
                  "ValorAux VARCHAR(50))"));
              gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_NUEVA VALUES ('K','DATOS','listo','a')"));
          }}});
    QString aux;
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("K"), &aux), QStringLiteral("listo"));
    EXPECT_EQ(aux, QStringLiteral("a"));
}

TEST_F(ConfigStore, WritesStoreTheKeyInCapitalsAndReadBackAsWritten) {
    using ModGlobal::Cfg;
    using ModGlobal::GrabaDfg;
    // An existing key: the value changes, an empty auxiliary text keeps the stored one, the
    // policy flag takes the value given.
    EXPECT_TRUE(GrabaDfg(QStringLiteral("cotizacion_auto"), QStringLiteral("  NO  ")));
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("COTIZACION_AUTO"), &aux), QStringLiteral("NO"));
    EXPECT_EQ(aux, QStringLiteral("aux1"));
    EXPECT_EQ(
        company(QStringLiteral("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE='COTIZACION_AUTO'"))
            .toInt(),
        0);

    struct Case {
        const char* key;
        QVariant value;
        const char* aux;
        bool trim;
        const char* stored;
        const char* storedAux;
    };
    // Traced: the date-time is written as "14/12/2026 10:30:15" and 1050.5 as "1050,5". trim
    // strips the auxiliary text " x " to "x", while sin_recortar keeps both texts padded. A null
    // QVariant stores empty.
    const Case cases[] = {
        {"fecha_ultima_cotizacion_auto", QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)), "", true,
         "14/12/2026 10:30:15", ""},
        {"numero", 1050.5, " x ", true, "1050,5", "x"},
        {"sin_recortar", QStringLiteral("  a  "), " b ", false, "  a  ", " b "},
        {"nulo", QVariant(), "", true, "", ""},
    };
    for (const auto& c : cases) {
        // The fourth argument true stores PoliticaNegocio as 1, as the check below shows, and the
        // key is kept in capitals. The table ends with 11 rows: the 8 original plus the 3 new
        // keys.
        EXPECT_TRUE(GrabaDfg(QLatin1String(c.key), c.value, QLatin1String(c.aux), true,
                             QStringLiteral("DATOS"), c.trim));
        QString readAux;
        EXPECT_EQ(Cfg(QLatin1String(c.key), &readAux), QLatin1String(c.stored)) << c.key;
        EXPECT_EQ(readAux, QLatin1String(c.storedAux)) << c.key;
        EXPECT_EQ(company(QStringLiteral(
                              "SELECT CLAVE || '|' || PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE='") +
                          QLatin1String(c.key) + QLatin1Char('\''))
                      .toString(),
                  QString::fromLatin1(c.key).toUpper() + QStringLiteral("|1"));
    }
    // "nulo" was an existing row (NULO); the other three are new.
    EXPECT_EQ(company(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION")).toInt(), 11);
}

TEST_F(ConfigStore, AWriteTouchesOnlyTheRowOfItsGroup) {
    // The default group is DATOS. OTRO had only a VENTAS row, so a DATOS row is added and the
    // VENTAS value is unchanged.
    EXPECT_TRUE(ModGlobal::GrabaDfg(QStringLiteral("OTRO"), QStringLiteral("de datos")));
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("OTRO"), nullptr, QStringLiteral("VENTAS")),
              QStringLiteral("v-ventas"));
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("OTRO")), QStringLiteral("de datos"));
    EXPECT_EQ(company(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE='OTRO'")).toInt(), 2);

    // Written to VENTAS only; a DATOS read still prefers the DATOS row.
    EXPECT_TRUE(ModGlobal::GrabaDfg(QStringLiteral("DOBLE"), QStringLiteral("v2"), QString(), false,
                                    QStringLiteral("VENTAS")));
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("DOBLE")), QStringLiteral("d-datos"));
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("DOBLE"), nullptr, QStringLiteral("ventas")),
              QStringLiteral("v2"));
}

TEST_F(ConfigStore, DeleteRemovesTheRowAndNeverInsertsOne) {
    using ModGlobal::GrabaDfg;
    const QString count = QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION");
    // The seventh argument true deletes the key's row in the given group; the count drops from 8
    // to 7.
    EXPECT_TRUE(
        GrabaDfg(QStringLiteral("MIXTO"), QString(), QString(), false, QStringLiteral("DATOS"), true, true));
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("MIXTO")), QStringLiteral(" "));
    EXPECT_EQ(company(count).toInt(), 7);
    // Deleting a key that does not exist still reports success and adds no row.
    EXPECT_TRUE(GrabaDfg(QStringLiteral("NOHAY"), QStringLiteral("x"), QString(), false,
                         QStringLiteral("DATOS"), true, true));
    // Only the DATOS row of a key that lives in two groups.
    EXPECT_TRUE(
        GrabaDfg(QStringLiteral("DOBLE"), QString(), QString(), false, QStringLiteral("DATOS"), true, true));
    EXPECT_EQ(company(count).toInt(), 6);
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("DOBLE"), nullptr, QStringLiteral("VENTAS")),
              QStringLiteral("d-ventas"));
}

TEST_F(ConfigStore, AFailedWriteIsReportedAndChangesNothing) {
    using ModGlobal::GrabaDfg;
    ScriptedOperator op;
    // 300 characters exceed the VARCHAR(255) of VALOR, so the write fails with a truncation
    // message.
    const QString tooLong(300, QLatin1Char('x'));
    const QString all = QStringLiteral("SELECT group_concat(CLAVE || '=' || ifnull(VALOR,'') || '/' || "
                                       "ifnull(ValorAux,''), ';') FROM TA_CONFIGURACION");
    const QString before = company(all).toString();
    // An existing row and a new one; Retry tries the whole write again, Cancel gives up.
    op.expectMsgBox(QStringLiteral("truncated"), answer::Retry);
    op.expectMsgBox(QStringLiteral("truncated"), answer::Cancel);
    // The first write is retried once, then abandoned; GrabaDfg returns false and the table is
    // left exactly as it was.
    EXPECT_FALSE(GrabaDfg(QStringLiteral("COTIZACION_AUTO"), tooLong, QStringLiteral("nuevo aux")));
    op.expectMsgBox(QStringLiteral("truncated"), answer::Cancel);
    EXPECT_FALSE(GrabaDfg(QStringLiteral("NUEVA"), tooLong));
    EXPECT_EQ(company(all).toString(), before);
    ASSERT_EQ(op.shown.size(), 3u);
    EXPECT_TRUE(op.shown[0].title.contains(QStringLiteral(" - GrabaDfg ")));

    // The table itself missing: the database class reports the query.
    ModGlobal::gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    // A missing table is reported by the database class rather than by GrabaDfg, and the write
    // returns false.
    op.expectMsgBox(QStringLiteral("NO_EXISTE"), answer::Abort);
    EXPECT_FALSE(GrabaDfg(QStringLiteral("X"), QStringLiteral("1")));
}

TEST_F(ConfigStore, KeysAndValuesAreStoredAsTyped) {
    // Quotes, a parenthesis, a statement separator and a comment marker are all stored as plain
    // text, in both stores.
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE CLIENTES;--");
    EXPECT_TRUE(ModGlobal::GrabaDfg(hostile, hostile, hostile, false, hostile));
    EXPECT_EQ(ModGlobal::Cfg(hostile, nullptr, hostile), hostile);
    EXPECT_EQ(
        company(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE VALOR LIKE 'O''Brien%'")).toString(),
        hostile.toUpper());
    EXPECT_TRUE(ModGlobal::GrabaCfgQX(hostile, hostile));
    EXPECT_EQ(ModGlobal::CfgQX(hostile), hostile);
    // CLIENTES still exists, so no part of the text ran as a statement.
    EXPECT_EQ(company(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='CLIENTES'")).toInt(), 1);
}

TEST_F(ConfigStore, StatisticsStoreRoundTrip) {
    using ModGlobal::CfgQX;
    using ModGlobal::GrabaCfgQX;
    ScriptedOperator op;
    QString aux;
    // CfgQX trims the key and, unlike Cfg, filters by key only under group DATOS, as the statement
    // text shows.
    EXPECT_EQ(CfgQX(QStringLiteral(" TimeOut "), &aux), QStringLiteral("120"));
    EXPECT_EQ(
        sentQX.last(),
        QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TimeOut'"));
    // A missing key again reads as one blank; THEME reads as "1" although the statistics table has
    // no such row.
    EXPECT_EQ(CfgQX(QStringLiteral("nohay"), &aux), QStringLiteral(" "));
    EXPECT_EQ(CfgQX(QStringLiteral("theme")), QStringLiteral("1"));

    // Start-up's write of the time-out, and the central server's login with its group.
    EXPECT_TRUE(GrabaCfgQX(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos")));
    EXPECT_EQ(CfgQX(QStringLiteral("TimeOut")), QStringLiteral("0"));
    // With trim false the value keeps its blanks, but the auxiliary text is trimmed anyway.
    EXPECT_TRUE(GrabaCfgQX(QStringLiteral("grserver"), QStringLiteral(" otro "), QStringLiteral("  y  "),
                           false, QStringLiteral("DATOS"), false));
    EXPECT_EQ(CfgQX(QStringLiteral("grserver"), &aux), QStringLiteral(" otro "));
    EXPECT_EQ(aux, QStringLiteral("y")); // the auxiliary text is always trimmed here
    EXPECT_EQ(statistics(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION")).toInt(), 2);
    EXPECT_EQ(
        statistics(QStringLiteral("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE='TimeOut'")).toString(),
        QStringLiteral("BaseDeDatos"));

    // The same key under another group is another row; the group picks it.
    EXPECT_TRUE(GrabaCfgQX(QStringLiteral("TimeOut"), 30, QString(), false, QStringLiteral("DATOS")));
    // After the DATOS write there are two TimeOut rows, and the group argument picks which one is
    // read.
    EXPECT_EQ(CfgQX(QStringLiteral("TimeOut"), nullptr, QStringLiteral("BaseDeDatos")), QStringLiteral("0"));
    EXPECT_EQ(CfgQX(QStringLiteral("TimeOut"), nullptr, QStringLiteral("DATOS")), QStringLiteral("30"));
    EXPECT_TRUE(sent.isEmpty()); // nothing of this went to the company database
}

TEST_F(ConfigStore, StatisticsReadOnAClosedConnectionAnswersEmpty) {
    gDBEstadisticas.gCnn().Close();
    ScriptedOperator op;
    // A closed connection produces two messages: one from the query and one from reading the row.
    // Each is answered Abort and matched only by the number shown.
    op.expectMsgBox(QStringLiteral("(3709)"), answer::Abort); // the database class, on the query
    op.expectMsgBox(QStringLiteral("(3704)"), answer::Abort); // the store, on reading the row
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(ModGlobal::CfgQX(QStringLiteral("TimeOut"), &aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
    EXPECT_TRUE(op.shown[1].title.contains(QStringLiteral(" - CfgQX ")));
    op.expectMsgBox(QStringLiteral("(3709)"), answer::Abort);
    // A write on the closed statistics connection reports once more and returns false.
    EXPECT_FALSE(ModGlobal::GrabaCfgQX(QStringLiteral("TimeOut"), 5));
}

} // namespace
