// A write of an updatable recordset finds its row by what the file stores, whatever the column's
// declared type: SQLite keeps whatever a file made elsewhere put in a column (a whole number past
// 32 bits in an INT, 2.5 or '' in an INT, '1,5' in a DECIMAL, 2 in a BIT, a day number in a
// DATETIME, bytes beside a text). What the recordset shows is what is stored, bytes stay bytes,
// and a table's own ON CONFLICT clause never removes a row. On both engines over one file, each
// table read back with SQLite itself, value by value as stored, after every step.
#include "dosmotores.h"

#include "platform/db/command.h"
#include "platform/fieldtypes.h"

#include <utility>

namespace {

using namespace platform::db;
using namespace dosmotores;

// Made with SQLite itself: the program's own files would not hold these values.
const char* const kEsquema =
    "CREATE TABLE IG (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE IO (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20), ORDEN INT);"
    "CREATE TABLE IA (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE IR (ID INT PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE IV (ID INT PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE DK (V DECIMAL(10,2) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE FR (V FLOAT PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE NG (V NUMERIC(19,0) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE DS (V DECIMAL(10,2), NOTA VARCHAR(20));"
    "CREATE TABLE BK (ID INT NOT NULL, F BIT NOT NULL, NOTA VARCHAR(20), PRIMARY KEY (ID, F));"
    "CREATE TABLE BL (K BLOB PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE DN (F DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE RP (ID INT PRIMARY KEY ON CONFLICT REPLACE, NOTA VARCHAR(20));"
    "CREATE TABLE RU (ID INT PRIMARY KEY, C INT UNIQUE ON CONFLICT REPLACE, NOTA VARCHAR(20));"
    "CREATE TABLE RI (ID INT PRIMARY KEY ON CONFLICT IGNORE, NOTA VARCHAR(20));"
    "CREATE TABLE IT (ID INT PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE NS (V NUMERIC(19,0) PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE GU (ID UNIQUEIDENTIFIER PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE DJ (F DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE BN (B BLOB, NOTA VARCHAR(20));"
    "CREATE TABLE BYT (ID INTEGER PRIMARY KEY, B BLOB, V VARBINARY(50), I IMAGE, G UNIQUEIDENTIFIER);"
    "CREATE TABLE MK (M MONEY PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE DV (F DATETIME PRIMARY KEY, NOTA VARCHAR(20));";

const char* const kTablas[] = {"IG", "IO", "IA", "IR", "IV", "DK", "FR", "NG", "DS",  "BK", "BL", "DN",
                               "RP", "RU", "RI", "IT", "NS", "GU", "DJ", "BN", "BYT", "MK", "DV"};

const char* const kDatos =
    "DELETE FROM IG; DELETE FROM IO; DELETE FROM IA; DELETE FROM IR; DELETE FROM IV; DELETE FROM DK;"
    "DELETE FROM FR; DELETE FROM NG; DELETE FROM DS; DELETE FROM BK; DELETE FROM BL; DELETE FROM DN;"
    "DELETE FROM RP; DELETE FROM RU; DELETE FROM RI; DELETE FROM IT; DELETE FROM NS; DELETE FROM GU;"
    "DELETE FROM DJ; DELETE FROM BN; DELETE FROM BYT; DELETE FROM MK; DELETE FROM DV;"
    // Rows another value would stand for: a number cut to 32 bits, a decimal read as a double, a
    // bit read as true, bytes read as a text, a day number read as its 15 digits.
    "INSERT INTO IG VALUES (4294967297, 'a'), (1, 'b');"
    "INSERT INTO IO VALUES (4294967297, 'x', 1), (1, 'x', 2);"
    "INSERT INTO IA VALUES (4294967296, 'c'), (1, 'b');"
    "INSERT INTO IR VALUES (2.5, 'a'), (2, 'b');"
    "INSERT INTO IV VALUES ('', 'a'), (0, 'b');"
    "INSERT INTO DK VALUES ('1,5', 'a'), (1, 'b'), (0, 'c');"
    "INSERT INTO FR VALUES ('1,5', 'a'), (1, 'b');"
    "INSERT INTO NG VALUES (9007199254740993, 'a'), (9007199254740992, 'b');"
    "INSERT INTO DS VALUES ('1,5', 'a'), (1, 'a');"
    "INSERT INTO BK VALUES (1, 2, 'a'), (1, 1, 'b');"
    "INSERT INTO BL VALUES (X'6162', 'a'), ('ab', 'b');"
    "INSERT INTO DN VALUES (2460315.123456789, 'a'), (2460315.12345679, 'b');"
    "INSERT INTO RP VALUES (1, 'a'), (2, 'b');"
    "INSERT INTO RU VALUES (1, 10, 'a'), (2, 20, 'b');"
    "INSERT INTO RI VALUES (1, 'a'), (2, 'b');"
    // Rows found by nothing today.
    "INSERT INTO IT VALUES (3000000000, 'a');"
    "INSERT INTO NS VALUES (9007199254740993, 'a');"
    "INSERT INTO GU VALUES (X'00112233445566778899AABBCCDDEEFF', 'a');"
    "INSERT INTO DJ VALUES (julianday('2024-01-05 15:30:00'), 'a');"
    "INSERT INTO BN VALUES (X'00FFFE80C328', 'a');"
    // Rows written right already.
    "INSERT INTO MK VALUES (1.23456, 'a'), (1.2346, 'b');"
    "INSERT INTO DV VALUES ('2024-01-05 12:00:00', 'p'), ('2024-01-05 12:00:00.123456', 'u'),"
    " ('2024-01-05T12:00:00Z', 'z'), ('2024-01-05T12:00:00+00:00', 'o'), ('2024-01-05 12:00:00 ', 'b'),"
    " ('2024-1-5', 'c'), (1704456000, 's');";

// Bytes that are no UTF-8 (a NUL, FF FE, a lone continuation byte, a cut sequence), and a GUID.
const QByteArray kBytes = QByteArray::fromHex("00FFFE80C328");
const QByteArray kGuid = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
const QVariant kNuevo = QStringLiteral("nuevo");

// A field's value in the kind the recordset shows it: a text quoted, bytes as X'..', a whole number
// bare, a double with its point, a date as "yyyy-MM-dd HH:mm:ss.zzz".
QString comoSeMuestra(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return bytes(v.toByteArray());
    case QMetaType::Double:
        return numeroReal(v.toDouble());
    default:
        return comoSeLee(v);
    }
}

// The native error of the failure the connection reported last, as SQL Server numbers it.
Hacer nativo(int esperado) {
    return [esperado](Recordset&, Connection& c) {
        ASSERT_FALSE(c.errors().isEmpty());
        EXPECT_EQ(c.errors().first().nativeError, esperado);
    };
}

constexpr int kDuplicada = 2627; // SQL Server: a PRIMARY KEY or UNIQUE constraint met

// DV as its rows go, one after the other.
const char* const kDv[] = {
    "DV='2024-01-05 12:00:00'|'p';'2024-01-05 12:00:00.123456'|'u';'2024-01-05T12:00:00Z'|'z';"
    "'2024-01-05T12:00:00+00:00'|'o';'2024-1-5'|'c';1704456000|'s'",
    "DV='2024-01-05 12:00:00'|'p';'2024-01-05 12:00:00.123456'|'u';'2024-01-05T12:00:00Z'|'z';"
    "'2024-01-05T12:00:00+00:00'|'o';1704456000|'s'",
    "DV='2024-01-05 12:00:00'|'p';'2024-01-05 12:00:00.123456'|'u';'2024-01-05T12:00:00Z'|'z';1704456000|'s'",
    "DV='2024-01-05 12:00:00'|'p';'2024-01-05 12:00:00.123456'|'u';'2024-01-05T12:00:00Z'|'z'",
    "DV='2024-01-05 12:00:00'|'p';'2024-01-05T12:00:00Z'|'z'",
    "DV='2024-01-05 12:00:00'|'p'",
};

class LoGuardado : public UnArchivoDosMotores, public ::testing::WithParamInterface<Caso> {
protected:
    std::string tablas() {
        QStringList out;
        for (const char* t : kTablas)
            out << QString::fromLatin1(t) + QLatin1Char('=') +
                       archivo->filas(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t) +
                                          QStringLiteral(" ORDER BY rowid"),
                                      true);
        return out.join(QStringLiteral(" / ")).toStdString();
    }
};

TEST_P(LoGuardado, LaFilaLeidaSolaComoLaGuarda) {
    archivo->exec(QString::fromUtf8(kEsquema));
    correr(
        GetParam(), kDatos, [this] { return tablas(); }, comoSeMuestra);
}

// On RP or RI: the first row takes the key of the second, then a new row takes it.
std::vector<Paso> laClaveDeOtraFila() {
    return {{"ID = 2", en(poner(0, 2)), 0, nullptr, "editando:2|'a'", nullptr},
            {"Update", en(grabar), kClaveRepetida, nullptr, "editando:2|'a'", nullptr},
            {"CancelUpdate", en(cancelar), 0, nullptr, "1|'a'", nullptr},
            {"AddNew", en(alta), 0, nullptr, "agregando:-|-", nullptr},
            {"ID = 2", en(poner(0, 2)), 0, nullptr, "agregando:2|-", nullptr},
            {"Update", en(grabar), kClaveRepetida, nullptr, "agregando:2|-", nullptr}};
}

INSTANTIATE_TEST_SUITE_P(
    Valores, LoGuardado,
    ::testing::Values(
        // ---- Rows another value stood for: the row read is the one changed. The SQLite ODBC driver
        // reads some of these values as it pleases (2.5 in an INT as 2, '1,5' in a FLOAT as 1, a BIT
        // of 2 as 1, '' in an INT and a day number as Null, bytes in a UNIQUEIDENTIFIER as a text):
        // those run on the embedded engine alone. SQL Server holds none of them.
        Caso{"EnteroDe64Bits",
             "SELECT ID, NOTA FROM IG ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "4294967297|'a'", nullptr},
              {"Delete", en(baja), 0, "IG=1|'b'", "borrada", nullptr}}},
        Caso{"EnteroDe64BitsGuardadoAlMoverse",
             "SELECT ID, NOTA FROM IO ORDER BY ORDEN",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:4294967297|'nuevo'", nullptr},
              {"MoveNext", en(siguiente), 0, "IO=1|'x'|2;4294967297|'nuevo'|1", "1|'x'", nullptr}}},
        Caso{"LaClaveQueDaElAlta",
             "SELECT ID, NOTA FROM IA ORDER BY NOTA",
             {{"AddNew", en(alta), 0, nullptr, "agregando:-|-", nullptr},
              {"NOTA = n", en(poner(1, QStringLiteral("n"))), 0, nullptr, "agregando:-|'n'", nullptr},
              {"Update", en(grabar), 0, "IA=1|'b';4294967296|'c';4294967297|'n'", "4294967297|'n'", nullptr},
              {"Delete", en(baja), 0, nullptr, "borrada", nullptr}}},
        Caso{"FraccionEnUnInt",
             "SELECT ID, NOTA FROM IR ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "2.5|'a'", nullptr},
              {"Delete", en(baja), 0, "IR=2|'b'", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"TextoVacioEnUnInt",
             "SELECT ID, NOTA FROM IV ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "''|'a'", nullptr},
              {"Delete", en(baja), 0, "IV=0|'b'", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"TextoEnUnDecimal",
             "SELECT V, NOTA FROM DK ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "'1,5'|'a'", nullptr},
              {"Delete", en(baja), 0, "DK=1|'b';0|'c'", "borrada", nullptr}}},
        Caso{"TextoEnUnFloat",
             "SELECT V, NOTA FROM FR ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "'1,5'|'a'", nullptr},
              {"Delete", en(baja), 0, "FR=1.0|'b'", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"NumericDe19Cifras",
             "SELECT V, NOTA FROM NG ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "9007199254740993|'a'", nullptr},
              {"Delete", en(baja), 0, "NG=9007199254740992|'b'", "borrada", nullptr}}},
        Caso{"SinClaveConTextoEnUnDecimal",
             "SELECT V, NOTA FROM DS",
             {{"MoveFirst", en(primera), 0, nullptr, "'1,5'|'a'", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:'1,5'|'nuevo'", nullptr},
              {"Update", en(grabar), 0, "DS='1,5'|'nuevo';1|'a'", "'1,5'|'nuevo'", nullptr},
              {"Delete", en(baja), 0, "DS=1|'a'", "borrada", nullptr}}},
        Caso{"BitQueGuardaUnDos",
             "SELECT ID, F, NOTA FROM BK ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "1|2|'a'", nullptr},
              {"Delete", en(baja), 0, "BK=1|1|'b'", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveBlob",
             "SELECT K, NOTA FROM BL ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "X'6162'|'a'", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:X'6162'|'nuevo'", nullptr},
              {"Update", en(grabar), 0, "BL=X'6162'|'nuevo';'ab'|'b'", "X'6162'|'nuevo'", nullptr},
              {"Delete", en(baja), 0, "BL='ab'|'b'", "borrada", nullptr}}},
        Caso{"ClaveDeNumeroDeDia",
             "SELECT F, NOTA FROM DN ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "2460315.123456789|'a'", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2460315.123456789|'nuevo'",
               nullptr},
              {"Update", en(grabar), 0, "DN=2460315.123456789|'nuevo';2460315.12345679|'b'",
               "2460315.123456789|'nuevo'", nullptr},
              {"Delete", en(baja), 0, "DN=2460315.12345679|'b'", "borrada", nullptr}},
             Motor::SoloEmbebido},
        // A key the table would replace or skip: refused as SQL Server refuses it, nothing changed.
        Caso{"ConflictoQueReemplazaLaClave", "SELECT ID, NOTA FROM RP ORDER BY NOTA", laClaveDeOtraFila()},
        Caso{"ConflictoQueReemplazaUnaColumnaUnica",
             "SELECT ID, C, NOTA FROM RU ORDER BY NOTA",
             {{"C = 20", en(poner(1, 20)), 0, nullptr, "editando:1|20|'a'", nullptr},
              {"Update", en(grabar), kClaveRepetida, nullptr, "editando:1|20|'a'", nullptr},
              {"CancelUpdate", en(cancelar), 0, nullptr, "1|10|'a'", nullptr},
              {"AddNew", en(alta), 0, nullptr, "agregando:-|-|-", nullptr},
              {"ID = 3", en(poner(0, 3)), 0, nullptr, "agregando:3|-|-", nullptr},
              {"C = 20", en(poner(1, 20)), 0, nullptr, "agregando:3|20|-", nullptr},
              {"Update", en(grabar), kClaveRepetida, nullptr, "agregando:3|20|-", nullptr}}},
        Caso{"ConflictoQueIgnora", "SELECT ID, NOTA FROM RI ORDER BY NOTA", laClaveDeOtraFila()},
        // The engine's own statements: SQL Server's error, and no row removed or skipped.
        Caso{"ConflictoEnLasSentencias",
             "SELECT ID, NOTA FROM RP ORDER BY NOTA",
             {{"INSERT", ejecutar("INSERT INTO RP VALUES (2, 'x')"), kClaveRepetida, nullptr, "1|'a'",
               "Violation of PRIMARY KEY"},
              {"su error", nativo(kDuplicada), 0, nullptr, "1|'a'", nullptr},
              {"UPDATE", ejecutar("UPDATE RP SET ID = 2 WHERE ID = 1"), kClaveRepetida, nullptr, "1|'a'",
               nullptr},
              {"UPDATE de la columna única", ejecutar("UPDATE RU SET C = 20 WHERE ID = 1"), kClaveRepetida,
               nullptr, "1|'a'", nullptr},
              {"su error", nativo(kDuplicada), 0, nullptr, "1|'a'", nullptr},
              {"INSERT que se ignoraría", ejecutar("INSERT INTO RI VALUES (2, 'x')"), kClaveRepetida, nullptr,
               "1|'a'", nullptr}},
             Motor::SoloEmbebido},
        // ---- Rows found by nothing before: written.
        Caso{"EnteroSinVecino",
             "SELECT ID, NOTA FROM IT",
             {{"MoveFirst", en(primera), 0, nullptr, "3000000000|'a'", nullptr},
              {"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:3000000000|'nuevo'", nullptr},
              {"Update", en(grabar), 0, "IT=3000000000|'nuevo'", "3000000000|'nuevo'", nullptr}}},
        Caso{
            "NumericSinVecino",
            "SELECT V, NOTA FROM NS",
            {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:9007199254740993|'nuevo'", nullptr},
             {"Update", en(grabar), 0, "NS=9007199254740993|'nuevo'", "9007199254740993|'nuevo'", nullptr}}},
        Caso{"ClaveUniqueidentifier",
             "SELECT ID, NOTA FROM GU",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr,
               "editando:X'00112233445566778899AABBCCDDEEFF'|'nuevo'", nullptr},
              {"Update", en(grabar), 0, "GU=X'00112233445566778899AABBCCDDEEFF'|'nuevo'",
               "X'00112233445566778899AABBCCDDEEFF'|'nuevo'", nullptr},
              {"Delete", en(baja), 0, "GU=", "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveJulianday",
             "SELECT F, NOTA FROM DJ",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:2460315.1458333335|'nuevo'",
               nullptr},
              {"Update", en(grabar), 0, "DJ=2460315.1458333335|'nuevo'", "2460315.1458333335|'nuevo'",
               nullptr}},
             Motor::SoloEmbebido},
        Caso{"SinClaveConBytes",
             "SELECT B, NOTA FROM BN",
             {{"NOTA = nuevo", en(poner(1, kNuevo)), 0, nullptr, "editando:X'00FFFE80C328'|'nuevo'", nullptr},
              {"Update", en(grabar), 0, "BN=X'00FFFE80C328'|'nuevo'", "X'00FFFE80C328'|'nuevo'", nullptr},
              {"B = otros bytes", en(poner(0, QByteArray::fromHex("FF00"))), 0, "BN=X'00FFFE80C328'|'nuevo'",
               "editando:X'FF00'|'nuevo'", nullptr},
              {"Update de los bytes", en(grabar), 0, "BN=X'FF00'|'nuevo'", "X'FF00'|'nuevo'", nullptr},
              {"Delete", en(baja), 0, "BN=", "borrada", nullptr}}},
        // ---- Bytes written as bytes.
        Caso{"BytesAlAgregar",
             "SELECT ID, B, V, I FROM BYT",
             {{"AddNew", en(alta), 0, nullptr, "agregando:-|-|-|-", nullptr},
              {"los bytes", en([](Recordset& rs) {
                   for (int i = 1; i <= 3; ++i)
                       rs.Fields(i).setValue(kBytes);
               }),
               0, nullptr, "agregando:-|X'00FFFE80C328'|X'00FFFE80C328'|X'00FFFE80C328'", nullptr},
              {"Update", en(grabar), 0, "BYT=1|X'00FFFE80C328'|X'00FFFE80C328'|X'00FFFE80C328'|-",
               "1|X'00FFFE80C328'|X'00FFFE80C328'|X'00FFFE80C328'", nullptr}}},
        Caso{"GuidAlAgregar",
             "SELECT ID, G FROM BYT",
             {{"AddNew", en(alta), 0, nullptr, "agregando:-|-", nullptr},
              {"G", en(poner(1, kGuid)), 0, nullptr, "agregando:-|X'00112233445566778899AABBCCDDEEFF'",
               nullptr},
              {"Update", en(grabar), 0, "BYT=1|-|-|-|X'00112233445566778899AABBCCDDEEFF'",
               "1|X'00112233445566778899AABBCCDDEEFF'", nullptr}},
             Motor::SoloEmbebido},
        // ---- Right before, and still.
        Caso{"ClaveMoneyConCincoDecimales",
             "SELECT M, NOTA FROM MK ORDER BY NOTA",
             {{"MoveFirst", en(primera), 0, nullptr, "1.23456|'a'", nullptr},
              {"Delete", en(baja), 0, "MK=1.2346|'b'", "borrada", nullptr}}},
        // A moment in other forms beside the plain one: each row is found by its own text.
        Caso{"FechasEnOtrasFormas",
             "SELECT F, NOTA FROM DV ORDER BY NOTA",
             {{"Delete con un blanco detrás", en(baja), 0, kDv[0], "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[0], "'2024-1-5'|'c'", nullptr},
              {"Delete sin ceros", en(baja), 0, kDv[1], "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[1], "'2024-01-05T12:00:00+00:00'|'o'", nullptr},
              {"Delete con +00:00", en(baja), 0, kDv[2], "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[2], "2024-01-05 12:00:00.000|'p'", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[2], "1704456000|'s'", nullptr},
              {"Delete de los segundos", en(baja), 0, kDv[3], "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[3], "'2024-01-05 12:00:00.123456'|'u'", nullptr},
              {"Delete con microsegundos", en(baja), 0, kDv[4], "borrada", nullptr},
              {"MoveNext", en(siguiente), 0, kDv[4], "'2024-01-05T12:00:00Z'|'z'", nullptr},
              {"Delete con Z", en(baja), 0, kDv[5], "borrada", nullptr}},
             Motor::SoloEmbebido},
        Caso{"ClaveLeidaConOtroNombre",
             "SELECT ID AS CLAVE, NOTA FROM IG ORDER BY NOTA",
             {{"Delete", en(baja), 0, "IG=1|'b'", "borrada", nullptr}}},
        Caso{"ClaveFueraDeLaConsulta",
             "SELECT NOTA FROM IG ORDER BY NOTA",
             {{"Delete", en(baja), 3251, nullptr, "'a'", "le falta la columna \"ID\""}}},
        Caso{"ClaveLeidaConCast",
             "SELECT CAST(ID AS BIGINT) AS ID, NOTA FROM IG ORDER BY NOTA",
             {{"Delete", en(baja), 3251, nullptr, "4294967297|'a'", "le falta la columna \"ID\""}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A command's "?" parameters: bytes are written as bytes, and a condition on bytes finds them.
class BytesDeUnaOrden : public UnArchivoDosMotores {};

TEST_F(BytesDeUnaOrden, SeGuardanYSeBuscanComoBytes) {
    archivo->exec(QString::fromUtf8(kEsquema));
    for (Connection* c : {&embebido, &odbc}) {
        SCOPED_TRACE(c == &odbc ? "ODBC" : "embebido");
        archivo->exec(QStringLiteral("DELETE FROM BYT"));
        Command alta;
        alta.ActiveConnection = c;
        alta.CommandText = QStringLiteral("INSERT INTO BYT (ID, B, V, I, G) VALUES (?, ?, ?, ?, ?)");
        alta.Append(
            alta.CreateParameter(QStringLiteral("ID"), platform::adtype::Integer, direction::Input, 4, 7));
        for (const char* nombre : {"B", "V", "I"})
            alta.Append(alta.CreateParameter(QLatin1String(nombre), platform::adtype::LongVarBinary,
                                             direction::Input, 6, kBytes));
        alta.Append(
            alta.CreateParameter(QStringLiteral("G"), platform::adtype::GUID, direction::Input, 16, kGuid));
        alta.Execute();
        EXPECT_EQ(archivo->filas(QStringLiteral("SELECT * FROM BYT"), true).toStdString(),
                  "7|X'00FFFE80C328'|X'00FFFE80C328'|X'00FFFE80C328'|X'00112233445566778899AABBCCDDEEFF'");

        Command cambio;
        cambio.ActiveConnection = c;
        cambio.CommandText = QStringLiteral("UPDATE BYT SET B = ? WHERE V = ? AND G = ?");
        cambio.Append(cambio.CreateParameter(QStringLiteral("B"), platform::adtype::LongVarBinary,
                                             direction::Input, 2, QByteArray::fromHex("FF00")));
        cambio.Append(cambio.CreateParameter(QStringLiteral("V"), platform::adtype::LongVarBinary,
                                             direction::Input, 6, kBytes));
        cambio.Append(
            cambio.CreateParameter(QStringLiteral("G"), platform::adtype::GUID, direction::Input, 16, kGuid));
        long cambiadas = 0;
        cambio.Execute(&cambiadas);
        EXPECT_EQ(cambiadas, 1);
        EXPECT_EQ(archivo->filas(QStringLiteral("SELECT * FROM BYT"), true).toStdString(),
                  "7|X'FF00'|X'00FFFE80C328'|X'00FFFE80C328'|X'00112233445566778899AABBCCDDEEFF'");
    }
}

} // namespace
