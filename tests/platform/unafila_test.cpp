// A write of an updatable recordset changes the row it read and no other, or nothing, and says
// which. SQLite keeps a date as text, so a file made elsewhere can hold one moment in several forms
// under a key ("2024-01-05", a "T", ".000"): the embedded engine finds the row read by its own
// text, while through the SQLite ODBC driver a date arrives as a date and the condition that finds
// it reaches every form. A key other than a rowid can hold Null twice, and then rows with the same
// other values cannot be told apart on either engine. On both engines over one file, each table
// read back with SQLite itself after every step.
#include "dosmotores.h"

#include <utility>

namespace {

using namespace platform::db;
using namespace dosmotores;

// Made with SQLite itself: the program's own files would refuse these date texts.
const char* const kEsquema =
    "CREATE TABLE FD (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FI (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FM (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FS (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FDIA (FECHA DATE PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FSD (FECHA SMALLDATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FC (FECHA DATETIME NOT NULL, COD INT NOT NULL, NOTA VARCHAR(20), PRIMARY KEY (FECHA, COD));"
    "CREATE TABLE FU (FECHA DATETIME UNIQUE, NOTA VARCHAR(20));"
    "CREATE TABLE FW (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20)) WITHOUT ROWID;"
    "CREATE TABLE TX (COD VARCHAR(10) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE UK (COD PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FL (X FLOAT PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE TN (COD VARCHAR(10) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FT (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE NI (COD VARCHAR(10) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE VIEW VFD AS SELECT FECHA, NOTA FROM FD;";

// The tables that tablas() reads back after every step, in this order. The view VFD is not listed;
// its writes show up under FD.
const char* const kTablas[] = {"FD", "FI", "FM", "FS", "FDIA", "FSD", "FC", "FU",
                               "FW", "TX", "UK", "FL", "TN",   "FT",  "NI"};

// Empties all fifteen tables and then fills them, so each table holds only the rows below. A case
// picks the key shape it tests by the table it selects from. UK holds the text '1' and the integer
// 1 as two keys because COD has no type. TX holds three distinct texts that differ only in
// trailing blanks or case. FL holds 0.3 and 0.30000000000000004, which are different doubles.
const char* const kDatos =
    "DELETE FROM FD; DELETE FROM FI; DELETE FROM FM; DELETE FROM FS; DELETE FROM FDIA; DELETE FROM FSD;"
    "DELETE FROM FC; DELETE FROM FU; DELETE FROM FW; DELETE FROM TX; DELETE FROM UK; DELETE FROM FL;"
    "DELETE FROM TN; DELETE FROM FT; DELETE FROM NI;"
    // One moment twice, and a moment held once.
    "INSERT INTO FD VALUES ('2024-01-05 12:00:00', 'a'), ('2024-01-05T12:00:00', 'b'), ('2024-01-09 "
    "10:00:00', 'c');"
    // ... with the other values equal too.
    "INSERT INTO FI VALUES ('2024-01-05 12:00:00', 'x'), ('2024-01-05T12:00:00', 'x');"
    "INSERT INTO FM VALUES ('2024-01-07', 'm'), ('2024-01-07 00:00:00', 'n'), ('2024-01-07T00:00:00.000', "
    "'o');"
    "INSERT INTO FS VALUES ('2024-01-08 09:15:00.250', 'p'), ('2024-01-08T09:15:00.250', 'q');"
    "INSERT INTO FDIA VALUES ('2024-01-05', 'a'), ('2024-01-05 00:00:00', 'b');"
    "INSERT INTO FSD VALUES ('2024-01-05 12:00:00', 'a'), ('2024-01-05T12:00:00', 'b');"
    "INSERT INTO FC VALUES ('2024-01-05 12:00:00', 1, 'a'), ('2024-01-05T12:00:00', 1, 'a'),"
    " ('2024-01-05 12:00:00', 2, 'z');"
    "INSERT INTO FU VALUES ('2024-01-05 12:00:00', 'a'), ('2024-01-05T12:00:00', 'a');"
    "INSERT INTO FW VALUES ('2024-01-05 12:00:00', 'a'), ('2024-01-05T12:00:00', 'b'), ('2024-01-09 "
    "10:00:00', 'c');"
    "INSERT INTO TX VALUES ('ab', '1'), ('ab  ', '2'), ('AB', '3');"
    "INSERT INTO UK VALUES ('1', 't'), (1, 'n');"
    "INSERT INTO FL VALUES (0.1, 'a'), (0.30000000000000004, 'b'), (0.3, 'c');"
    "INSERT INTO TN VALUES (NULL, 'a'), (NULL, 'b'), ('x', 'c');"
    "INSERT INTO FT VALUES ('2024-01-07T10:30:00', 't');"
    // Null twice under a key, with the other values equal too.
    "INSERT INTO NI VALUES (NULL, 'x'), (NULL, 'x');";

// Another user, on a connection of their own.
Archivo* otroUsuario = nullptr;
// A step that runs sql on the file's own connection rather than on the recordset's, as a change
// made by someone else between two reads. It ignores both of its arguments. otroUsuario must point
// to the file before the step runs.
Hacer ejecutarAparte(const char* sql) {
    // The pointer is captured by value; the texts passed in are literals, so they outlive the
    // step.
    return [sql](Recordset&, Connection&) { otroUsuario->exec(QString::fromUtf8(sql)); };
}

// What the caller reads through its connection: the notes of a table, in order.
Hacer lee(const char* tabla, const char* esperado) {
    // Reads through the caller's own connection c, so inside a transaction it sees the caller's
    // writes that are not yet committed.
    return [tabla, esperado](Recordset&, Connection& c) {
        Recordset r = c.Execute(QStringLiteral("SELECT NOTA FROM ") + QString::fromLatin1(tabla) +
                                QStringLiteral(" ORDER BY NOTA"));
        // A Null NOTA would turn into an empty item through toString.
        QStringList notas;
        for (; !r.Eof(); r.MoveNext())
            notas << r.Fields(0).Value().toString();
        // FD after the caller's UPDATE gives "a;antes;b", because ORDER BY NOTA puts 'antes'
        // between 'a' and 'b'.
        EXPECT_EQ(notas.join(QLatin1Char(';')).toStdString(), esperado);
    };
}

// The note most edits write, shown as "nuevo" in the expected rows.
const QVariant kNuevo = QStringLiteral("nuevo");

// Joins the fixture that opens one file on both engines, through its archivo, with the Caso each
// instance runs.
class UnaFilaONinguna : public UnArchivoDosMotores, public ::testing::WithParamInterface<Caso> {
protected:
    // Builds "TABLE=row;row" for every table in kTablas, joined by " / ", in the same form as the
    // expected texts such as kFdAntes.
    std::string tablas() {
        QStringList out;
        // FW is WITHOUT ROWID and has no rowid column, so it is ordered by FECHA. Every other
        // table is ordered by rowid, so its rows show in the order kDatos inserted them.
        for (const char* t : kTablas)
            out << QString::fromLatin1(t) + QLatin1Char('=') +
                       archivo->filas(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t) +
                                      (QByteArray(t) == "FW" ? QStringLiteral(" ORDER BY FECHA")
                                                             : QStringLiteral(" ORDER BY rowid")));
        // The dump is plain text, so a mismatch shows the whole state of every table at once.
        return out.join(QStringLiteral(" / ")).toStdString();
    }
};

TEST_P(UnaFilaONinguna, LaFilaLeidaSolaONadaYLoDice) {
    // The tables must exist before kDatos can empty and fill them.
    archivo->exec(QString::fromUtf8(kEsquema));
    // ejecutarAparte steps need this set before correr runs any of them.
    otroUsuario = archivo.get();
    // The callback captures this, so each check reads the current contents of the file through
    // SQLite.
    correr(GetParam(), kDatos, [this] { return tablas(); });
}

// The row of UK that holds the text '1', its note changed, then `guardar`.
std::vector<Paso> editarElTexto(Paso guardar) {
    // Each Paso holds a label, an action, the expected error code (0 for none), the expected
    // tables text or nullptr, the expected current row and the expected message or nullptr. The
    // current row reads as "value|value", with "editando:" while an edit is pending, "borrada"
    // after a delete and "-" for Null. Ordered by NOTA, UK gives the integer 1 with 'n' first, so
    // MoveNext lands on the text '1' with 't'.
    return {{"MoveNext", en(siguiente), 0, nullptr, "1|t", nullptr},
            {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:1|nuevo", nullptr},
            std::move(guardar)};
}

// The message when the condition that finds the row reached two rows of FD, so the write was
// refused and no row changed.
constexpr const char* kDos = "alcanzaba a 2 filas de FD; no se cambió ninguna";
constexpr const char* kDosFI = "alcanzaba a 2 filas de FI; no se cambió ninguna";
// The same for NI, where the two rows share a Null key and equal notes.
constexpr const char* kDosNI = "alcanzaba a 2 filas de NI; no se cambió ninguna";
// The same for TN, whose two Null keys carry different notes. The notes still do not tell those
// rows apart.
constexpr const char* kDosTN = "alcanzaba a 2 filas de TN; no se cambió ninguna";
// FD after deleting 'c', its one moment held once, leaving only the two texts of one moment.
const char* const kFdSinC = "FD=2024-01-05 12:00:00|a;2024-01-05T12:00:00|b";
// FD after the caller's committed UPDATE of 'c' to 'antes', together with TN after deleting its
// 'x' row.
const char* const kFdAntes =
    "FD=2024-01-05 12:00:00|a;2024-01-05T12:00:00|b;2024-01-09 10:00:00|antes / TN=-|a;-|b";

// Traces: in ClaveFechaBaja, deleting 'a' reaches 'b' too, so kDos is given. In ClaveFloat, only
// row b, read as 0.30000000000000004, takes 'nuevo', although the dump shows both b and c as 0.3.
// In TextosEnLaClave, deleting 'ab' leaves 'ab  ' and 'AB', so the key match is exact. In
// ClaveNulaRepetida, the Null-keyed 'a' is refused as reaching two rows while 'x' deletes. In the
// transaction cases, a refused Delete leaves the caller's 'antes' in place, and RollbackTrans
// brings back "a;b;c".
INSTANTIATE_TEST_SUITE_P(
    Claves, UnaFilaONinguna,
    ::testing::Values(
        // ---- Through the SQLite ODBC driver, which reads a date into a date. A DATETIME key holding
        // one moment twice: neither row can be told from the other.
        Caso{"ClaveFechaBaja",
             "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 12:00:00.000|a", kDos},
              {"MoveLast", en(ultima), 0, nullptr, "2024-01-09 10:00:00.000|c", nullptr},
              {"Delete de la fecha que está una vez", en(baja), 0, kFdSinC, "borrada", nullptr}},
             Motor::SoloOdbc},
        Caso{"ClaveFechaCambioConLosDemasValoresIguales",
             "SELECT FECHA, NOTA FROM FI ORDER BY NOTA",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-05 12:00:00.000|nuevo",
               nullptr},
              {"Update", en(grabar), kFilaNoHallada, nullptr, "editando:2024-01-05 12:00:00.000|nuevo",
               "alcanzaba a 2 filas de FI; no se cambió ninguna"}},
             Motor::SoloOdbc},
        // Both rows would take the one new key: SQLite refuses the statement whole.
        Caso{"ClaveFechaCambioDeLaClave",
             "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
             {{"FECHA = 2024-02-01", en(poner(0, QDateTime(QDate(2024, 2, 1), QTime(0, 0)))), 0, nullptr,
               "editando:2024-02-01 00:00:00.000|a", nullptr},
              {"Update", en(grabar), kClaveRepetida, nullptr, "editando:2024-02-01 00:00:00.000|a", nullptr}},
             Motor::SoloOdbc},
        // Another value read and changed tells the rows apart: the one read is written.
        Caso{"MedianocheEnTresFormas",
             "SELECT FECHA, NOTA FROM FM ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-07 00:00:00.000|m",
               "alcanzaba a 3 filas de FM"},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-07 00:00:00.000|nuevo",
               nullptr},
              {"Update de la fila leída", en(grabar), 0,
               "FM=2024-01-07|nuevo;2024-01-07 00:00:00|n;2024-01-07T00:00:00.000|o",
               "2024-01-07 00:00:00.000|nuevo", nullptr}},
             Motor::SoloOdbc},
        // A date read once the edit began is no change: its column keeps the text it holds.
        Caso{"FechaLeidaDuranteLaEdicion",
             "SELECT FECHA, NOTA FROM FT",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-07 10:30:00.000|nuevo",
               nullptr},
              {"Update", en(grabar), 0, "FT=2024-01-07T10:30:00|nuevo", "2024-01-07 10:30:00.000|nuevo",
               nullptr}}},
        Caso{"MilesimasEnDosFormas",
             "SELECT FECHA, NOTA FROM FS ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-08 09:15:00.250|p",
               "alcanzaba a 2 filas de FS"}},
             Motor::SoloOdbc},
        Caso{"ClaveDate",
             "SELECT FECHA, NOTA FROM FDIA ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 00:00:00.000|a",
               "alcanzaba a 2 filas de FDIA"}},
             Motor::SoloOdbc},
        // The SQLite ODBC driver reads a SMALLDATETIME as its text: on both engines the key finds
        // that text alone.
        Caso{"ClaveSmalldatetime",
             "SELECT FECHA, NOTA FROM FSD ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FSD=2024-01-05T12:00:00|b", "borrada", nullptr}}},
        // A key of a date and a code.
        Caso{"ClaveCompuesta",
             "SELECT FECHA, COD, NOTA FROM FC ORDER BY COD DESC, NOTA",
             {{"MoveNext", en(siguiente), 0, nullptr, "2024-01-05 12:00:00.000|1|a", nullptr},
              {"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 12:00:00.000|1|a",
               "alcanzaba a 2 filas de FC"},
              {"NOTA = nuevo", en(poner(2, kNuevo)), 0, nullptr, "editando:2024-01-05 12:00:00.000|1|nuevo",
               nullptr},
              {"Update con los demás valores iguales", en(grabar), kFilaNoHallada, nullptr,
               "editando:2024-01-05 12:00:00.000|1|nuevo", "alcanzaba a 2 filas de FC"},
              {"CancelUpdate", en(cancelar), 0, nullptr, "2024-01-05 12:00:00.000|1|a", nullptr},
              {"COD = 3", en(poner(1, 3)), 0, nullptr, "editando:2024-01-05 12:00:00.000|3|a", nullptr},
              {"Update del código de la clave", en(grabar), kFilaNoHallada, nullptr,
               "editando:2024-01-05 12:00:00.000|3|a", "alcanzaba a 2 filas de FC"},
              {"CancelUpdate", en(cancelar), 0, nullptr, "2024-01-05 12:00:00.000|1|a", nullptr},
              {"MoveFirst", en(primera), 0, nullptr, "2024-01-05 12:00:00.000|2|z", nullptr},
              {"Delete de la clave que está una vez", en(baja), 0,
               "FC=2024-01-05 12:00:00|1|a;2024-01-05T12:00:00|1|a", "borrada", nullptr}},
             Motor::SoloOdbc},
        // The save that a move or AddNew makes of the row being edited.
        Caso{"MovimientosQueGuardan",
             "SELECT COD, NOTA FROM NI",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:-|nuevo", nullptr},
              {"MoveNext", en(siguiente), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"MoveLast", en(ultima), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"AddNew", en(alta), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"CancelUpdate", en(cancelar), 0, nullptr, "-|x", nullptr},
              {"MoveNext", en(siguiente), 0, nullptr, "-|x", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:-|nuevo", nullptr},
              {"MovePrevious", en(anterior), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"MoveFirst", en(primera), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"CancelUpdate", en(cancelar), 0, nullptr, "-|x", nullptr}}},
        Caso{"MovimientoQueGuardaLaFilaLeida",
             "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-05 12:00:00.000|nuevo",
               nullptr},
              {"MoveNext", en(siguiente), 0,
               "FD=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "2024-01-05 12:00:00.000|b", nullptr},
              {"MoveLast", en(ultima), 0,
               "FD=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "2024-01-09 10:00:00.000|c", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0,
               "FD=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "editando:2024-01-09 10:00:00.000|nuevo", nullptr},
              {"MovePrevious", en(anterior), 0,
               "FD=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|b;2024-01-09 10:00:00|nuevo",
               "2024-01-05 12:00:00.000|b", nullptr}}},
        // Inside the caller's transaction a refused write undoes itself alone.
        Caso{"TransaccionBajaConfirmada",
             "SELECT COD, NOTA FROM TN ORDER BY NOTA",
             {{"BeginTrans", empezar(), 0, nullptr, "-|a", nullptr},
              {"UPDATE del que llama", ejecutar("UPDATE FD SET NOTA = 'antes' WHERE NOTA = 'c'"), 0, nullptr,
               "-|a", nullptr},
              {"Delete", en(baja), kFilaNoHallada, nullptr, "-|a", kDosTN},
              {"lee", lee("FD", "a;antes;b"), 0, nullptr, "-|a", nullptr},
              {"lee", lee("TN", "a;b;c"), 0, nullptr, "-|a", nullptr},
              {"MoveLast", en(ultima), 0, nullptr, "x|c", nullptr},
              {"Delete de la clave que está una vez", en(baja), 0, nullptr, "borrada", nullptr},
              {"lee", lee("TN", "a;b"), 0, nullptr, "borrada", nullptr},
              {"CommitTrans", confirmar(), 0, kFdAntes, "borrada", nullptr}}},
        Caso{"TransaccionBajaDeshecha",
             "SELECT COD, NOTA FROM TN ORDER BY NOTA",
             {{"BeginTrans", empezar(), 0, nullptr, "-|a", nullptr},
              {"UPDATE del que llama", ejecutar("UPDATE FD SET NOTA = 'antes' WHERE NOTA = 'c'"), 0, nullptr,
               "-|a", nullptr},
              {"Delete", en(baja), kFilaNoHallada, nullptr, "-|a", kDosTN},
              {"lee", lee("FD", "a;antes;b"), 0, nullptr, "-|a", nullptr},
              {"RollbackTrans", deshacer(), 0, nullptr, "-|a", nullptr},
              {"lee", lee("FD", "a;b;c"), 0, nullptr, "-|a", nullptr},
              {"lee", lee("TN", "a;b;c"), 0, nullptr, "-|a", nullptr}}},
        Caso{"TransaccionCambioConfirmado",
             "SELECT COD, NOTA FROM NI",
             {{"BeginTrans", empezar(), 0, nullptr, "-|x", nullptr},
              {"UPDATE del que llama", ejecutar("UPDATE FD SET NOTA = 'antes' WHERE NOTA = 'c'"), 0, nullptr,
               "-|x", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:-|nuevo", nullptr},
              {"Update", en(grabar), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI},
              {"lee", lee("NI", "x;x"), 0, nullptr, "editando:-|nuevo", nullptr},
              {"lee lo suyo", lee("FD", "a;antes;b"), 0, nullptr, "editando:-|nuevo", nullptr},
              {"CancelUpdate", en(cancelar), 0, nullptr, "-|x", nullptr},
              {"CommitTrans", confirmar(), 0,
               "FD=2024-01-05 12:00:00|a;2024-01-05T12:00:00|b;2024-01-09 10:00:00|antes", "-|x", nullptr}}},
        // Sound before, and still: a table without a key runs under its guard already.
        Caso{"SinClaveConFechaUnicaRepetida",
             "SELECT FECHA, NOTA FROM FU",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 12:00:00.000|a",
               "alcanzaba a 2 filas de FU"}},
             Motor::SoloOdbc},
        Caso{"TextosEnLaClave",
             "SELECT COD, NOTA FROM TX ORDER BY NOTA",
             {{"Delete de 'ab'", en(baja), 0, "TX=ab  |2;AB|3", "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, "TX=ab  |2;AB|3", "ab  |2", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, "TX=ab  |2;AB|3", "editando:ab  |nuevo", nullptr},
              {"MoveNext", en(siguiente), 0, "TX=ab  |nuevo;AB|3", "AB|3", nullptr},
              {"COD = ac", en(poner(0, QStringLiteral("ac"))), 0, "TX=ab  |nuevo;AB|3", "editando:ac|3",
               nullptr},
              {"Update de la clave", en(grabar), 0, "TX=ab  |nuevo;ac|3", "ac|3", nullptr}}},
        Caso{"ClaveSinTipo",
             "SELECT COD, NOTA FROM UK ORDER BY NOTA",
             {{"Delete del número", en(baja), 0, "UK=1|t", "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, "UK=1|t", "1|t", nullptr}}},
        Caso{"ClaveSinTipoCambioDelTexto", "SELECT COD, NOTA FROM UK ORDER BY NOTA",
             editarElTexto({"Update del texto", en(grabar), 0, "UK=1|nuevo;1|n", "1|nuevo", nullptr}),
             Motor::SoloEmbebido},
        // The SQLite ODBC driver hands the text back in another type: its row is not found.
        Caso{"ClaveSinTipoCambioDelTextoPorOdbc", "SELECT COD, NOTA FROM UK ORDER BY NOTA",
             editarElTexto({"Update del texto", en(grabar), kFilaNoHallada, nullptr, "editando:1|nuevo",
                            "No se encuentra la fila para actualizar en UK"}),
             Motor::SoloOdbc},
        Caso{"ClaveFloat",
             "SELECT X, NOTA FROM FL ORDER BY NOTA",
             {{"MoveNext", en(siguiente), 0, nullptr, "0.30000000000000004|b", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:0.30000000000000004|nuevo",
               nullptr},
              {"Update", en(grabar), 0, "FL=0.1|a;0.3|nuevo;0.3|c", "0.30000000000000004|nuevo", nullptr}},
             Motor::SoloEmbebido},
        Caso{"PorUnaVista",
             "SELECT FECHA, NOTA FROM VFD ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 12:00:00.000|a", kDos},
              {"MoveLast", en(ultima), 0, nullptr, "2024-01-09 10:00:00.000|c", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-09 10:00:00.000|nuevo",
               nullptr},
              {"Update", en(grabar), 0,
               "FD=2024-01-05 12:00:00|a;2024-01-05T12:00:00|b;2024-01-09 10:00:00|nuevo",
               "2024-01-09 10:00:00.000|nuevo", nullptr}},
             Motor::SoloOdbc},
        Caso{"SinRowid",
             "SELECT FECHA, NOTA FROM FW ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "2024-01-05 12:00:00.000|a",
               "alcanzaba a 2 filas de FW"},
              {"MoveLast", en(ultima), 0, nullptr, "2024-01-09 10:00:00.000|c", nullptr},
              {"Delete", en(baja), 0, "FW=2024-01-05 12:00:00|a;2024-01-05T12:00:00|b", "borrada", nullptr}},
             Motor::SoloOdbc},
        // ---- On the embedded engine, which hands a date over as the text the file holds: the row
        // read, found by that text, and no other.
        Caso{"ClaveFechaPorSuTexto",
             "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c", "borrada", nullptr},
              {"MoveLast", en(ultima), 0, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "2024-01-09 10:00:00.000|c", nullptr},
              {"Delete", en(baja), 0, "FD=2024-01-05T12:00:00|b", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveFechaCambioConLosDemasValoresIgualesPorSuTexto",
             "SELECT FECHA, NOTA FROM FI ORDER BY NOTA",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-05 12:00:00.000|nuevo",
               nullptr},
              {"MoveNext", en(siguiente), 0, "FI=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|x",
               "2024-01-05 12:00:00.000|x", nullptr},
              {"NOTA = otra", en(poner(1, QStringLiteral("otra"))), 0,
               "FI=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|x", "editando:2024-01-05 12:00:00.000|otra",
               nullptr},
              {"Update", en(grabar), 0, "FI=2024-01-05 12:00:00|nuevo;2024-01-05T12:00:00|otra",
               "2024-01-05 12:00:00.000|otra", nullptr}},
             Motor::SoloEmbebido},
        Caso{
            "ClaveFechaCambioDeLaClavePorSuTexto",
            "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
            {{"FECHA = 2024-02-01", en(poner(0, QDateTime(QDate(2024, 2, 1), QTime(0, 0)))), 0, nullptr,
              "editando:2024-02-01 00:00:00.000|a", nullptr},
             {"Update", en(grabar), 0, "FD=2024-02-01 00:00:00|a;2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
              "2024-02-01 00:00:00.000|a", nullptr}},
            Motor::SoloEmbebido},
        Caso{"MedianocheEnTresFormasPorSuTexto",
             "SELECT FECHA, NOTA FROM FM ORDER BY NOTA",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2024-01-07 00:00:00.000|nuevo",
               nullptr},
              {"Update", en(grabar), 0, "FM=2024-01-07|nuevo;2024-01-07 00:00:00|n;2024-01-07T00:00:00.000|o",
               "2024-01-07 00:00:00.000|nuevo", nullptr},
              {"MoveLast", en(ultima), 0,
               "FM=2024-01-07|nuevo;2024-01-07 00:00:00|n;2024-01-07T00:00:00.000|o",
               "2024-01-07 00:00:00.000|o", nullptr},
              {"Delete", en(baja), 0, "FM=2024-01-07|nuevo;2024-01-07 00:00:00|n", "borrada", nullptr},
              {"MovePrevious", en(anterior), 0, "FM=2024-01-07|nuevo;2024-01-07 00:00:00|n",
               "2024-01-07 00:00:00.000|n", nullptr},
              {"Delete", en(baja), 0, "FM=2024-01-07|nuevo", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"MilesimasEnDosFormasPorSuTexto",
             "SELECT FECHA, NOTA FROM FS ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FS=2024-01-08T09:15:00.250|q", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveDatePorSuTexto",
             "SELECT FECHA, NOTA FROM FDIA ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FDIA=2024-01-05 00:00:00|b", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveCompuestaPorSuTexto",
             "SELECT FECHA, COD, NOTA FROM FC ORDER BY COD DESC, NOTA",
             {{"MoveNext", en(siguiente), 0, nullptr, "2024-01-05 12:00:00.000|1|a", nullptr},
              {"COD = 3", en(poner(1, 3)), 0, nullptr, "editando:2024-01-05 12:00:00.000|3|a", nullptr},
              {"Update del código de la clave", en(grabar), 0,
               "FC=2024-01-05 12:00:00|3|a;2024-01-05T12:00:00|1|a;2024-01-05 12:00:00|2|z",
               "2024-01-05 12:00:00.000|3|a", nullptr},
              {"Delete", en(baja), 0, "FC=2024-01-05T12:00:00|1|a;2024-01-05 12:00:00|2|z", "borrada",
               nullptr}},
             Motor::SoloEmbebido},
        Caso{"SinClaveConFechaUnicaPorSuTexto",
             "SELECT FECHA, NOTA FROM FU",
             {{"Delete", en(baja), 0, "FU=2024-01-05T12:00:00|a", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"PorUnaVistaPorSuTexto",
             "SELECT FECHA, NOTA FROM VFD ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"SinRowidPorSuTexto",
             "SELECT FECHA, NOTA FROM FW ORDER BY NOTA",
             {{"Delete", en(baja), 0, "FW=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c", "borrada", nullptr}},
             Motor::SoloEmbebido},
        // Read, then deleted by another user while another form of the same moment stays: the write
        // finds nothing, and reaches no other row.
        Caso{"FilaBorradaPorOtroConOtraFormaDelMismoMomento",
             "SELECT FECHA, NOTA FROM FD ORDER BY NOTA",
             {{"otro la borra", ejecutarAparte("DELETE FROM FD WHERE NOTA = 'a'"), 0,
               "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c", "2024-01-05 12:00:00.000|a", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "editando:2024-01-05 12:00:00.000|nuevo", nullptr},
              {"Update", en(grabar), kFilaNoHallada, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "editando:2024-01-05 12:00:00.000|nuevo", "No se encuentra la fila para actualizar en FD"},
              {"CancelUpdate", en(cancelar), 0, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "2024-01-05 12:00:00.000|a", nullptr},
              {"Delete", en(baja), kFilaNoHallada, "FD=2024-01-05T12:00:00|b;2024-01-09 10:00:00|c",
               "2024-01-05 12:00:00.000|a", "No se encuentra la fila para actualizar en FD"}},
             Motor::SoloEmbebido},
        // A primary key other than a rowid takes Null more than once in SQLite.
        Caso{"ClaveNulaConLosDemasValoresIguales",
             "SELECT COD, NOTA FROM NI",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "-|x", kDosNI},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:-|nuevo", nullptr},
              {"Update", en(grabar), kFilaNoHallada, nullptr, "editando:-|nuevo", kDosNI}}},
        Caso{"ClaveNulaRepetida",
             "SELECT COD, NOTA FROM TN ORDER BY NOTA",
             {{"Delete", en(baja), kFilaNoHallada, nullptr, "-|a", "alcanzaba a 2 filas de TN"},
              {"MoveLast", en(ultima), 0, nullptr, "x|c", nullptr},
              {"Delete", en(baja), 0, "TN=-|a;-|b", "borrada", nullptr}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace
