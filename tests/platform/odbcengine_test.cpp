// The ODBC engine behind real drivers: Debian's SQLite ODBC driver for rows, types, write-back,
// parameters and transactions; FreeTDS against a loopback stand-in of the server for the login,
// server errors, the time-out and a dropped connection.
#include "tdsstandin.h"

#include "platform/currency.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/connstring.h"
#include "platform/db/odbcsupport.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/fieldtypes.h"
#include "support/diassinmedianoche.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sqlext.h>

namespace {

using namespace platform::db;

// The ODBC driver for the test's connections, restored afterwards.
class DriverChoice {
public:
    // The variable's current value is saved in the initializer, before it is changed, so the
    // destructor can put it back; a null driver removes the variable instead of setting it.
    explicit DriverChoice(const char* driver) : old_(qgetenv("COTIZACIONES_ODBC_DRIVER")) {
        if (driver)
            qputenv("COTIZACIONES_ODBC_DRIVER", driver);
        else
            qunsetenv("COTIZACIONES_ODBC_DRIVER");
    }
    // An empty saved value counts as unset, so a variable that was set to an empty string before
    // the test is removed afterwards rather than restored as empty.
    ~DriverChoice() {
        if (old_.isEmpty())
            qunsetenv("COTIZACIONES_ODBC_DRIVER");
        else
            qputenv("COTIZACIONES_ODBC_DRIVER", old_);
    }

private:
    // The variable's value at construction, empty both when it was unset and when it was set to
    // nothing.
    QByteArray old_;
};

// Every value goes through quoteConnectionValue, so characters such as ';' or '=' in a server,
// database, user or password stay inside their own value. User and password default to null
// strings and are quoted like the rest.
QString connectionString(const QString& server, const QString& database, const QString& user = QString(),
                         const QString& password = QString()) {
    // The same string form serves every fixture; only the environment variable set by DriverChoice
    // changes. The closing ';' ends the last pair.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + quoteConnectionValue(server) +
           QStringLiteral(";Database=") + quoteConnectionValue(database) + QStringLiteral(";UId=") +
           quoteConnectionValue(user) + QStringLiteral(";Pwd=") + quoteConnectionValue(password) +
           QLatin1Char(';');
}

// ---------------------------------------------------------------------------------------------
// Through the SQLite ODBC driver

class OdbcOnSqlite : public ::testing::Test {
protected:
    // A fatal assertion here stops the test before its body runs, so no test reads a database that
    // failed to build. The single row, ID 1, is the one every test reads or updates.
    void SetUp() override {
        // An empty returned string means the file was built; otherwise it holds the reason, which
        // the assertion prints.
        const QString error = createSqliteDatabaseFromText(
            path(),
            {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20), M MONEY, F DATETIME);"
                            "INSERT INTO T VALUES (1, 'hola', 12.5, '2026-12-14 10:30:00');")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        c.Open(connectionString(QStringLiteral("localhost"), path()));
    }
    QString path() const { return dir.filePath(QStringLiteral("odbc.db")); }
    // Yields the first column of the first row. On an empty result it yields the text "no row", so
    // a comparison fails showing a readable value instead of reading a field past the end.
    QVariant scalar(const QString& sql) {
        Recordset rs;
        rs.Open(sql, &c);
        return rs.Eof() ? QVariant(QStringLiteral("no row")) : rs.Fields(0).Value();
    }

    // Members are built in order and destroyed in reverse. The variable is therefore set before c
    // opens and still set when it closes, and dir outlives c, so the file exists for the
    // connection's whole life.
    DriverChoice driver{"SQLite3"};
    QTemporaryDir dir;
    Connection c;
};

// Reads the single row by labels, checks the value and type of each field, counts what an UPDATE
// changes, then checks that a failing statement throws and leaves the driver's message in
// errors().
TEST_F(OdbcOnSqlite, ReadsRowsWithTheirTypesAndCountsWhatItChanges) {
    Recordset rs;
    // The columns come in a different order from the table, and NOTA is under a label, so the
    // lookups must go by label, not by table position.
    rs.Open(QStringLiteral("SELECT NOTA AS NOMBRE, M, F, ID FROM T"), &c);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Value(), QVariant(QStringLiteral("hola")));
    // MONEY is an amount (6), whatever SQL type the driver gives it
    EXPECT_EQ(rs.Fields(QStringLiteral("M")).Type(), platform::adtype::Currency);
    // 12.5 is exact in binary floating point, so strict equality on the double is sound here.
    EXPECT_EQ(rs.Fields(QStringLiteral("M")).Value().toDouble(), 12.5);
    // F was stored as the text '2026-12-14 10:30:00' and must come back as a date-time value, not
    // as text.
    EXPECT_EQ(rs.Fields(QStringLiteral("F")).Value(),
              QVariant(testsupport::diaHora(QDate(2026, 12, 14), QTime(10, 30))));
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Value(), QVariant(1));

    // Starting at -1 makes the check fail if Execute never writes the count.
    long affected = -1;
    // WHERE ID >= 1 matches only row 1, the single row SetUp inserted, so the expected count is 1.
    c.Execute(QStringLiteral("UPDATE T SET NOTA = 'x' WHERE ID >= 1"), &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_THROW(c.Execute(QStringLiteral("SELECT nosuch FROM T")), platform::Error);
    // The message of the first error must name the unknown column, showing that the driver's own
    // text reaches errors().
    EXPECT_TRUE(c.errors().first().description.contains(QStringLiteral("nosuch")));
}

// The alias names the field; the write-back goes to the column it reads.
TEST_F(OdbcOnSqlite, AnAliasedColumnIsWrittenBackToItsBaseColumn) {
    Recordset rs;
    // A keyset cursor with optimistic locking makes the recordset updatable. SIGUIENTE is an
    // expression column and is left untouched.
    rs.Open(QStringLiteral("SELECT ID, NOTA AS NOMBRE, ID + 1 AS SIGUIENTE FROM T"), &c, cursor::Keyset,
            lock::Optimistic);
    rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("nuevo"));
    rs.Update();
    // Read back through a fresh recordset, so the check sees the stored row rather than the edited
    // buffer.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOTA FROM T WHERE ID = 1")), QVariant(QStringLiteral("nuevo")));
}

// ---------------------------------------------------------------------------------------------
// The same statements through the SQLite ODBC driver and on the embedded engine, over one file

class DosMotores : public ::testing::Test {
protected:
    // T has both NOTA and NOMBRE, so a label can carry another column's name. U gives a second
    // table to join with, and D holds dates. T starts empty; each run of the parameterised test
    // fills it.
    void SetUp() override {
        const QString error = createSqliteDatabaseFromText(
            path(),
            {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20), NOMBRE VARCHAR(20));"
                            "CREATE TABLE U (ID INTEGER PRIMARY KEY, OTRO VARCHAR(20));"
                            "CREATE TABLE D (ID INTEGER PRIMARY KEY, DIA DATE, HORA DATETIME);"
                            "INSERT INTO U VALUES (1, 'otro');")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        odbc.Open(connectionString(QStringLiteral("localhost"), path()));
        // The embedded connection names the directory after "sqlite:" and "odbc" as the database,
        // while the ODBC one names odbc.db itself.
        embebido.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + dir.path() +
                      QStringLiteral(";Database=odbc;"));
    }
    QString path() const { return dir.filePath(QStringLiteral("odbc.db")); }
    // T's rows as "ID|NOTA|NOMBRE" joined by ";", Null as "-".
    std::string filas(Connection& c) {
        Recordset rs;
        // ORDER BY ID keeps the string stable. With row (1, 'nota', 'nombre') the result is
        // "1|nota|nombre"; adding (2, 'alta', Null) gives "1|nota|nombre;2|alta|-"; an empty table
        // gives "".
        rs.Open(QStringLiteral("SELECT ID, NOTA, NOMBRE FROM T ORDER BY ID"), &c);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < 3; ++i)
                f << (rs.Fields(i).Value().isNull() ? QStringLiteral("-") : rs.Fields(i).Value().toString());
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';')).toStdString();
    }

    DriverChoice driver{"SQLite3"};
    QTemporaryDir dir;
    // Both connections are declared after dir and driver, so they are destroyed before the file
    // and the variable go away.
    Connection odbc;
    Connection embebido;
};

// An updatable recordset writes each field to the column it reads, whatever its label; where
// that cannot be told, or the fields come from two tables, it refuses to write and nothing is
// stored. The SQLite driver names the label as the base column, so the engine reads the base
// from the statement.
struct Escritura {
    // Becomes the test's name suffix and is what PrintTo prints, so it must be a valid test name:
    // letters, digits and underscores only.
    const char* nombre;
    const char* consulta;
    // The change made on the open recordset; when refusal is expected, it must throw.
    std::function<void(Recordset&)> editar;
    const char* filas;         // T afterwards; kRechazada: refused with 3251, T as it was
    const char* filasEmbebido; // when the embedded engine leaves other rows
};
// Compared by pointer, not by content: only this very constant marks a refusal, never an equal
// string placed in filas.
const char* const kRechazada = "rechazada";
// The row each run starts from, in the format of filas; a refusal must leave T exactly like this.
const char* const kInicial = "1|nota|nombre";

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure output, since the std::function member has no printable form.
void PrintTo(const Escritura& e, std::ostream* os) {
    *os << e.nombre;
}

class EscrituraPorAlias : public DosMotores, public ::testing::WithParamInterface<Escritura> {};

TEST_P(EscrituraPorAlias, CadaCampoVaALaColumnaQueLee) {
    const Escritura& e = GetParam();
    // Both connections work on one file, so each engine's run starts from the same reset.
    for (Connection* c : {&odbc, &embebido}) {
        const bool esOdbc = c == &odbc;
        SCOPED_TRACE(esOdbc ? "ODBC" : "embebido");
        // Without the delete, the embedded run would see what the ODBC run had already written to
        // the shared file.
        c->Execute(QStringLiteral("DELETE FROM T"));
        c->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'nota', 'nombre')"));
        Recordset rs;
        rs.Open(QString::fromUtf8(e.consulta), c, cursor::Keyset, lock::Optimistic);
        // filasEmbebido overrides the expectation only on the embedded engine and only when it is
        // non-null; every listed case passes nullptr, so both engines expect the same rows.
        const char* esperado = !esOdbc && e.filasEmbebido ? e.filasEmbebido : e.filas;
        if (esperado == kRechazada) {
            try {
                e.editar(rs);
                // Reached only if the edit did not throw; it prints what was stored.
                ADD_FAILURE() << "written: " << filas(*c);
            } catch (const platform::Error& error) {
                // A refusal must be a platform::Error numbered 3251. Any other exception type
                // escapes the catch and fails the test.
                EXPECT_EQ(error.number(), 3251) << error.description().toStdString();
            }
            EXPECT_EQ(filas(*c), kInicial);
        } else {
            e.editar(rs);
            EXPECT_EQ(filas(*c), esperado);
        }
    }
}

// The index is the position in the select list. In "SELECT ID, NOTA AS NOMBRE, NOMBRE AS NOTA",
// index 1 is labelled NOMBRE but reads NOTA, so the expected row is "1|nuevo|nombre".
void cambiar(Recordset& rs, int campo) {
    rs.Fields(campo).setValue(QStringLiteral("nuevo"));
    rs.Update();
}

// With "SELECT *, NOTA AS NOMBRE", the star expands to ID, NOTA, NOMBRE, so index 3 is the label
// reading NOTA. When the delete goes through a key labelled NOTA, the row is still found, leaving
// "".
INSTANTIATE_TEST_SUITE_P(
    Motores, EscrituraPorAlias,
    ::testing::Values(Escritura{"AliasConElNombreDeOtraColumna",
                                "SELECT ID, NOTA AS NOMBRE, NOMBRE AS NOTA FROM T",
                                [](Recordset& rs) { cambiar(rs, 1); }, "1|nuevo|nombre", nullptr},
                      Escritura{"AliasJuntoAOtraColumna", "SELECT NOTA AS X, NOMBRE, ID FROM T",
                                [](Recordset& rs) { cambiar(rs, 0); }, "1|nuevo|nombre", nullptr},
                      Escritura{"CalificadoYSinAs", "SELECT T.NOTA NOMBRE, T.ID FROM T",
                                [](Recordset& rs) { cambiar(rs, 0); }, "1|nuevo|nombre", nullptr},
                      Escritura{"EntreCorchetes", "SELECT [ID], [NOTA] AS [NOMBRE] FROM T",
                                [](Recordset& rs) { cambiar(rs, 1); }, "1|nuevo|nombre", nullptr},
                      Escritura{"EstrellaYAlias", "SELECT *, NOTA AS NOMBRE FROM T",
                                [](Recordset& rs) { cambiar(rs, 3); }, "1|nuevo|nombre", nullptr},
                      Escritura{"AltaPorElAlias", "SELECT ID, NOTA AS NOMBRE FROM T",
                                [](Recordset& rs) {
                                    // A new row written through the label: NOMBRE fills column
                                    // NOTA, and column NOMBRE gets no value, so filas shows it as
                                    // "-".
                                    rs.AddNew();
                                    rs.Fields(QStringLiteral("ID")).setValue(2);
                                    rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("alta"));
                                    rs.Update();
                                },
                                "1|nota|nombre;2|alta|-", nullptr},
                      Escritura{"BajaPorLaClaveConAlias", "SELECT ID AS NOTA, NOMBRE FROM T",
                                [](Recordset& rs) { rs.Delete(); }, "", nullptr},
                      Escritura{"ExpresionConNombreDeColumna", "SELECT ID, UPPER(NOTA) AS NOMBRE FROM T",
                                [](Recordset& rs) { cambiar(rs, 1); }, kRechazada, nullptr},
                      // A join whose written fields all come from one table writes that table.
                      Escritura{"CamposDeDosTablas",
                                "SELECT T.ID, T.NOTA, U.OTRO FROM T JOIN U ON U.ID = T.ID",
                                [](Recordset& rs) { cambiar(rs, 1); }, "1|nuevo|nombre", nullptr},
                      // A field of a derived table is never written, on either engine.
                      Escritura{"TablaDerivada", "SELECT X, ID FROM (SELECT NOTA AS X, ID FROM T) S",
                                [](Recordset& rs) { cambiar(rs, 0); }, kRechazada, nullptr}),
    [](const ::testing::TestParamInfo<Escritura>& i) { return std::string(i.param.nombre); });

// A DATE column arrives as its day, at midnight, as on the embedded engine, also when the
// driver hands a time over with it (SQLite keeps whatever text it was given).
TEST_F(DosMotores, UnaFechaLlegaComoFecha) {
    // Row 1 is written day-first through the embedded engine. Row 2 is written through the driver
    // in ISO form, with a time even in the DATE column.
    embebido.Execute(QStringLiteral("INSERT INTO D VALUES (1, '14/12/2026', '14/12/2026 10:30')"));
    odbc.Execute(QStringLiteral("INSERT INTO D VALUES (2, '2026-12-15 08:45:00', '2026-12-15 08:45:00')"));
    Recordset a, b;
    a.Open(QStringLiteral("SELECT DIA, HORA FROM D ORDER BY ID"), &odbc);
    b.Open(QStringLiteral("SELECT DIA, HORA FROM D ORDER BY ID"), &embebido);
    // DIA must be typed as a date on the ODBC side and match the embedded engine's type.
    EXPECT_EQ(a.Fields(0).Type(), platform::adtype::DBDate);
    EXPECT_EQ(a.Fields(0).Type(), b.Fields(0).Type());
    EXPECT_EQ(a.Fields(0).Value(), QVariant(testsupport::diaHora(QDate(2026, 12, 14), QTime(0, 0))));
    EXPECT_EQ(a.Fields(0).Value(), b.Fields(0).Value());
    EXPECT_EQ(a.Fields(1).Value(), QVariant(testsupport::diaHora(QDate(2026, 12, 14), QTime(10, 30))));
    EXPECT_EQ(a.Fields(1).Value(), b.Fields(1).Value());
    // Only the ODBC recordset moves on: in row 2, DIA loses its 08:45 and arrives at midnight,
    // while HORA keeps it.
    a.MoveNext();
    EXPECT_EQ(a.Fields(0).Value(), QVariant(testsupport::diaHora(QDate(2026, 12, 15), QTime(0, 0))));
    EXPECT_EQ(a.Fields(1).Value(), QVariant(testsupport::diaHora(QDate(2026, 12, 15), QTime(8, 45))));
}

// A text command's parameters go with it, never into it.
TEST_F(OdbcOnSqlite, ATextCommandTakesItsParameters) {
    Command insert;
    insert.ActiveConnection = &c;
    // The question marks take the appended parameters in the order they are appended.
    insert.CommandText = QStringLiteral("INSERT INTO T (ID, NOTA, M) VALUES (?, ?, ?)");
    insert.Append(
        insert.CreateParameter(QStringLiteral("id"), platform::adtype::Integer, direction::Input, 4, 2));
    // The quote and the semicolon would break the statement, or add one, if the value were spliced
    // into the text; reading it back unchanged shows it travelled as a parameter.
    insert.Append(insert.CreateParameter(QStringLiteral("nota"), platform::adtype::VarChar, direction::Input,
                                         20, QStringLiteral("O'B; DROP TABLE T")));
    insert.Append(insert.CreateParameter(QStringLiteral("m"), platform::adtype::Currency, direction::Input, 8,
                                         QVariant::fromValue(platform::Currency::fromRaw(12345))));
    long affected = 0;
    insert.Execute(&affected);
    EXPECT_EQ(affected, 1);

    Command query;
    query.ActiveConnection = &c;
    query.CommandText = QStringLiteral("SELECT NOTA, M FROM T WHERE ID = ?");
    // ID 2 is the row just inserted; row 1 is SetUp's.
    query.Append(
        query.CreateParameter(QStringLiteral("id"), platform::adtype::Integer, direction::Input, 4, 2));
    Recordset rs = query.Execute();
    // Asserted, so the field reads below never run on an empty result.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(QStringLiteral("O'B; DROP TABLE T")));
    EXPECT_EQ(rs.Fields(1).Value().toDouble(), 1.2345);
}

TEST_F(OdbcOnSqlite, TransactionsCommitOrRollBack) {
    c.BeginTrans();
    // Row 5 is rolled back and row 6 committed, so exactly one of them remains.
    c.Execute(QStringLiteral("INSERT INTO T (ID) VALUES (5)"));
    c.RollbackTrans();
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO T (ID) VALUES (6)"));
    c.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID IN (5, 6)")).toInt(), 1);
    EXPECT_EQ(c.tableNames(false), QStringList{QStringLiteral("T")});
    // The engine reports ID, the INTEGER PRIMARY KEY of the created table, as T's key.
    EXPECT_EQ(c.engine().primaryKey(QStringLiteral("T")), QStringList{QStringLiteral("ID")});
}

TEST(OdbcEngine, AMissingDriverIsSaidAsSuch) {
    DriverChoice driver("NoSuchDriver");
    Connection c;
    EXPECT_THROW(c.Open(connectionString(QStringLiteral("localhost"), QStringLiteral("x"))), platform::Error);
    // A missing driver gives exactly one error, whose text names the driver.
    ASSERT_EQ(c.errors().Count(), 1);
    EXPECT_TRUE(
        c.errors().first().description.startsWith(QStringLiteral("No está instalado el controlador ODBC "
                                                                 "\"NoSuchDriver\"")))
        << c.errors().first().description.toStdString();
    // A missing driver must not carry code::NativeServerNotFound as its native number, so it stays
    // apart from that case.
    EXPECT_NE(c.errors().first().nativeError, code::NativeServerNotFound);
}

// Which database the driver reached decides how the session reads dates and how write-backs are
// written: a driver that cannot say fails the opening with its own message, and nothing runs.
TEST(OdbcEngine, ADriverThatCannotNameItsDatabaseIsNotUsed) {
    // The expected message and the native number 77 are the ones odbcmudo.cpp's SQLGetDiagRec
    // hands out after its SQLGetInfo for SQL_DBMS_NAME fails.
    DriverChoice driver{COTIZ_ODBC_MUDO};
    Connection c;
    EXPECT_THROW(c.Open(connectionString(QStringLiteral("servidor"), QStringLiteral("EMPRESA"))), platform::Error);
    // State 0 after the failed open: the connection is left closed.
    EXPECT_EQ(c.State(), 0);
    ASSERT_FALSE(c.errors().isEmpty());
    EXPECT_EQ(c.errors().first().description, QStringLiteral("El controlador no sabe a qué base llegó"));
    EXPECT_EQ(c.errors().first().nativeError, 77);
}

// A statement that cannot even be had still reports why: the connection's own diagnostics.
TEST(OdbcEngine, WithoutAStatementTheConnectionTellsWhy) {
    // Raw handles that never connect, so allocateStatement is handed a connection handle with no
    // session behind it.
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    QList<ErrorItem> failure;
    EXPECT_EQ(odbc::allocateStatement(dbc, failure), nullptr); // never connected
    ASSERT_FALSE(failure.isEmpty());
    // 08003 is the ODBC state for a connection that is not open; the engine maps it to
    // code::NativeLostConnection.
    EXPECT_EQ(failure.first().sqlState, QStringLiteral("08003"));
    EXPECT_EQ(failure.first().nativeError, code::NativeLostConnection);
    // The connection handle is freed before its environment, the order ODBC requires for child and
    // parent handles.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

// ---------------------------------------------------------------------------------------------
// Through FreeTDS, against the stand-in

using Reply = testsupport::TdsStandIn::Reply;
using Column = testsupport::TdsStandIn::Column;

Reply answer(const QString& sql) {
    if (sql.contains(QStringLiteral("WAITFOR"))) return Reply{Reply::Kind::Hang, {}, {}, 0, {}};
    if (sql.contains(QStringLiteral("DROP ME"))) return Reply{Reply::Kind::Drop, {}, {}, 0, {}};
    if (sql.contains(QStringLiteral("nosuch")))
        return Reply{Reply::Kind::Error, {}, {}, 207, QStringLiteral("Invalid column name 'nosuch'.")};
    // The first row fills every column, with a code that keeps its leading blanks. The second row
    // has non-ASCII text and three Nulls.
    if (sql.startsWith(QStringLiteral("SELECT")))
        return Reply{Reply::Kind::Rows,
                     {{QStringLiteral("CODIGO"), Column::Type::NVarChar},
                      {QStringLiteral("COTIZACION"), Column::Type::Money},
                      {QStringLiteral("FECHA"), Column::Type::DateTime},
                      {QStringLiteral("N"), Column::Type::Int}},
                     {{QStringLiteral("   2"), 1050.5, QDateTime(QDate(2026, 12, 14), QTime(10, 30)), 7},
                      {QStringLiteral("ñandú"), QVariant(), QVariant(), QVariant()}},
                     0,
                     {}};
    return Reply{};
}

class OdbcOnFreeTds : public ::testing::Test {
protected:
    void open(const QString& user, const QString& password,
              const QString& database = QStringLiteral("EMPRESA")) {
        c.Open(connectionString(server.server(), database, user, password));
    }
    DriverChoice driver{nullptr};
    // Built before c and destroyed after it, so the server outlives the connection. It accepts
    // only this user and password.
    testsupport::TdsStandIn server{QStringLiteral("ana"), QStringLiteral("p;w=d {x"), answer};
    Connection c;
};

// Values that hold ";", "=", "{" or blanks reach the server as typed; one with "}" is refused
// before anything is sent, so that no text can add or change a key.
TEST_F(OdbcOnFreeTds, TheLoginCarriesEveryValueAsTypedOrRefusesIt) {
    // The database value holds '=', ';' and a trailing blank, and each must reach the server
    // unchanged.
    open(QStringLiteral("ana"), QStringLiteral("p;w=d {x"), QStringLiteral("EMP=R;ESA "));
    EXPECT_EQ(server.loggedUser(), QStringLiteral("ana"));
    EXPECT_EQ(server.loggedPassword(), QStringLiteral("p;w=d {x"));
    EXPECT_EQ(server.loggedDatabase(), QStringLiteral("EMP=R;ESA "));
    c.Close();

    // Each password contains '}'. The first would, if it escaped its value, add UID and Database
    // keys to the string.
    for (const char* password : {"x};UID=sa;Database=master;Z=", "abc}", "}"}) {
        Connection other;
        EXPECT_THROW(other.Open(connectionString(server.server(), QStringLiteral("EMPRESA"),
                                                 QStringLiteral("ana"), QString::fromLatin1(password))),
                     platform::Error)
            << password;
        // The error names the PWD key whose value was refused.
        EXPECT_TRUE(other.errors().first().description.contains(QStringLiteral("PWD"))) << password;
    }
    // The logged password is still the first login's, so none of the refused opens reached the
    // server.
    EXPECT_EQ(server.loggedPassword(), QStringLiteral("p;w=d {x")); // no other login reached it

    Connection wrong;
    EXPECT_THROW(wrong.Open(connectionString(server.server(), QStringLiteral("EMPRESA"),
                                             QStringLiteral("ana"), QStringLiteral("mala"))),
                 platform::Error);
    EXPECT_EQ(wrong.errors().first().nativeError, 18456);
}

TEST_F(OdbcOnFreeTds, RowsAmountsAndServerErrorsArriveWithTheirTypesAndNumbers) {
    open(QStringLiteral("ana"), QStringLiteral("p;w=d {x"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT CODIGO, COTIZACION, FECHA, N FROM TA_MONEDAS"), &c);
    // Asserted, because the reads below need both rows to be there.
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(QStringLiteral("COTIZACION")).Type(), platform::adtype::Currency);
    EXPECT_EQ(rs.Fields(QStringLiteral("COTIZACION")).Value().toDouble(), 1050.5);
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Value(), QVariant(QStringLiteral("   2")));
    EXPECT_EQ(rs.Fields(QStringLiteral("FECHA")).Value(),
              QVariant(testsupport::diaHora(QDate(2026, 12, 14), QTime(10, 30))));
    EXPECT_EQ(rs.Fields(QStringLiteral("N")).Value(), QVariant(7));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Value(), QVariant(QStringLiteral("ñandú")));
    // A Null amount must stay Null, not turn into 0.
    EXPECT_TRUE(rs.Fields(QStringLiteral("COTIZACION")).Value().isNull());

    // ODBC 3: an unknown column is 42S22, a statement error, not a general failure (which the
    // recordset opening would take for a lost connection).
    EXPECT_THROW(c.Execute(QStringLiteral("SELECT nosuch FROM T")), platform::Error);
    // 207 is the number answer() returns for a statement naming nosuch.
    EXPECT_EQ(c.errors().first().nativeError, 207);
    EXPECT_EQ(c.errors().first().sqlState, QStringLiteral("42S22"));
    EXPECT_EQ(c.errors().first().number, code::CommandTextError);
}

TEST_F(OdbcOnFreeTds, TheCommandTimeOutEndsABlockedStatement) {
    open(QStringLiteral("ana"), QStringLiteral("p;w=d {x"));
    c.setCommandTimeout(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(c.Execute(QStringLiteral("WAITFOR DELAY '01:00:00'")), platform::Error);
    // Well above the one-second time-out, yet far below the hour the statement asks for.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(c.errors().first().number, code::Timeout) << c.errors().first().description.toStdString();
    EXPECT_TRUE(server.attentionSeen());
}

TEST_F(OdbcOnFreeTds, ADroppedConnectionIsALostConnection) {
    open(QStringLiteral("ana"), QStringLiteral("p;w=d {x"));
    EXPECT_THROW(c.Execute(QStringLiteral("UPDATE T SET A = 1 -- DROP ME")), platform::Error);
    // On failure, the SQL state and the message are printed to show what the drop was turned into.
    EXPECT_EQ(c.errors().first().nativeError, code::NativeLostConnection)
        << c.errors().first().sqlState.toStdString() << " " << c.errors().first().description.toStdString();
}

// Dates travel as day-first text ('14/12/2026'): every session is told to read them so before
// anything else runs on it, and so is the session opened again after the link was lost (the
// program reconnects by closing and opening the connection).
TEST_F(OdbcOnFreeTds, EverySessionReadsDatesDayFirstBeforeAnythingElse) {
    open(QStringLiteral("ana"), QStringLiteral("p;w=d {x"));
    const QString first = QStringLiteral("UPDATE T SET F = '14/12/2026' WHERE ID = 1");
    c.Execute(first);
    const QString dropped = QStringLiteral("UPDATE T SET A = 1 -- DROP ME");
    EXPECT_THROW(c.Execute(dropped), platform::Error);
    EXPECT_EQ(c.errors().first().nativeError, code::NativeLostConnection);
    c.Close();
    c.Open(QString(), QString(), QString(), -1);
    const QString again = QStringLiteral("UPDATE T SET F = '01/11/26 10:30' WHERE ID = 1");
    c.Execute(again);

    const QString dmy = QStringLiteral("SET DATEFORMAT dmy");
    const QList<QStringList> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 2);
    const QString between = QStringLiteral(" | ");
    // Joined into strings, so a mismatch prints the whole sequence. The dropped statement counts
    // in session 1, since it reached the server before the link closed.
    EXPECT_EQ(sessions[0].join(between).toStdString(),
              QStringList({dmy, first, dropped}).join(between).toStdString());
    // The new session gets its own SET DATEFORMAT dmy before its first statement.
    EXPECT_EQ(sessions[1].join(between).toStdString(), QStringList({dmy, again}).join(between).toStdString());
}

} // namespace
