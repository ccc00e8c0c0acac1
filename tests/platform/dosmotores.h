#pragma once

// One database file read and written by both engines (the embedded engine and the SQLite ODBC
// driver), with another attached as "otra", and every table read back with SQLite itself.
#include "platform/db/connection.h"
#include "platform/db/connstring.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dosmotores {

using namespace platform::db;

const char* const kEsquema =
    "CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20), NOMBRE VARCHAR(20));"
    "CREATE TABLE U (ID INTEGER PRIMARY KEY, OTRO VARCHAR(20));"
    "CREATE TABLE H (ID INTEGER PRIMARY KEY, NOTA VARCHAR(20));"
    "CREATE TABLE C (A INT NOT NULL, B INT NOT NULL, NOTA VARCHAR(20), PRIMARY KEY (A, B));"
    "CREATE TABLE N (NOTA VARCHAR(20), NUM INT);"
    "CREATE TABLE M (NOTA VARCHAR(20) COLLATE MSSQL);"
    "CREATE TABLE D (NOTA VARCHAR(20), NUM INT DEFAULT 7);"
    "CREATE TABLE NK (ID INT, OTRO VARCHAR(20));"
    "CREATE TABLE NN (A INT, B VARCHAR(20));"
    "CREATE VIEW V AS SELECT ID, NOTA AS NOMBRE, NOMBRE AS NOTA FROM T;"
    "CREATE VIEW W AS SELECT * FROM T;";

const char* const kDatos =
    "DELETE FROM T; DELETE FROM U; DELETE FROM H; DELETE FROM C; DELETE FROM N; DELETE FROM M;"
    "DELETE FROM D; DELETE FROM otra.T; DELETE FROM NK; DELETE FROM NN; DELETE FROM FK; DELETE FROM FN;"
    "INSERT INTO T VALUES (1, 'nota', 'nombre'), (2, 'nota2', 'nombre2');"
    "INSERT INTO U VALUES (1, 'otro');"
    "INSERT INTO H VALUES (1, 'antes');"
    "INSERT INTO C VALUES (1, 1, 'c11'), (1, 2, 'c12');"
    "INSERT INTO N VALUES ('igual', 7), ('igual', 7), ('solo', 7);"
    "INSERT INTO M VALUES ('A'), ('a ');"
    "INSERT INTO D VALUES ('x', 7);"
    "INSERT INTO otra.T VALUES (1, 'lejos', 'nombre');"
    "INSERT INTO NK VALUES (1, 'n1'), (5, NULL);"
    "INSERT INTO NN VALUES (1, 'x'), (NULL, NULL);"
    // Dates as older files and other tools keep them: the day alone, a "T", milliseconds.
    "INSERT INTO FK VALUES ('2024-01-06', 'a'), ('2024-01-07T10:30:00', 'b'), ('2024-01-08 09:15:00.250', 'c');"
    "INSERT INTO FN VALUES ('2024-01-06', 'a'), ('2024-01-07T10:30:00', 'b'), ('2024-01-08 09:15:00.250', 'c');";

// Tables of dates made outside the program: the checks of its own files would refuse those
// texts.
const char* const kFechas = "CREATE TABLE FK (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20));"
                            "CREATE TABLE FN (FECHA DATETIME, NOTA VARCHAR(20));";

const char* const kTablas[] = {"T", "U", "H", "C", "N", "M", "D", "otra.T", "NK", "NN", "FK", "FN"};

// A double with its point and the digits that give it back; bytes as X'..'.
inline QString numeroReal(double d) {
    QString t = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'))) t += QStringLiteral(".0");
    return t;
}
inline QString bytes(const QByteArray& b) {
    return QStringLiteral("X'") + QString::fromLatin1(b.toHex().toUpper()) + QLatin1Char('\'');
}

// Every table, read with SQLite itself: "T=1|nota|nombre;2|..." joined by " / ", Null as "-".
class Archivo {
public:
    Archivo(const QString& path, const QString& otra) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        platform::sqlite::registerFunctions(db_);
        exec(QStringLiteral("ATTACH DATABASE '") + otra + QStringLiteral("' AS otra"));
    }
    ~Archivo() { sqlite3_close(db_); }
    void exec(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error << " in " << sql.toStdString();
            sqlite3_free(error);
        }
    }
    std::string tablas() {
        QStringList out;
        for (const char* tabla : kTablas)
            out << QString::fromLatin1(tabla) + QLatin1Char('=') + filas(tabla);
        return out.join(QStringLiteral(" / ")).toStdString();
    }

    // The rows of a query, read with SQLite itself: fields joined by "|", rows by ";", Null as "-".
    // `comoSeGuarda`: each value as the file stores it (a text quoted, a blob as X'..', a whole
    // number bare, a double with a point); otherwise as SQLite writes it as a text.
    QString filas(const QString& consulta, bool comoSeGuarda = false) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, consulta.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << consulta.toStdString();
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                f << valor(st, c, comoSeGuarda);
            rows << f.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return rows.join(QLatin1Char(';'));
    }

private:
    static QString valor(sqlite3_stmt* st, int c, bool comoSeGuarda) {
        const auto texto = [&] {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        };
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            return QStringLiteral("-");
        case SQLITE_FLOAT:
            return comoSeGuarda ? numeroReal(sqlite3_column_double(st, c)) : texto();
        case SQLITE_BLOB:
            return comoSeGuarda ? bytes(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                                   sqlite3_column_bytes(st, c)))
                                : texto();
        case SQLITE_TEXT:
            return comoSeGuarda ? QLatin1Char('\'') + texto() + QLatin1Char('\'') : texto();
        default:
            return texto();
        }
    }
    QString filas(const char* tabla) {
        return filas(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla) +
                     QStringLiteral(" ORDER BY rowid"));
    }
    sqlite3* db_ = nullptr;
};

// The whole dump with some tables as they should be after the write: "T=...", " / " between.
inline std::string conCambios(const std::string& inicial, const char* cambios) {
    QStringList tablas = QString::fromStdString(inicial).split(QStringLiteral(" / "));
    for (const QString& cambio : QString::fromUtf8(cambios).split(QStringLiteral(" / "))) {
        const QString nombre = cambio.section(QLatin1Char('='), 0, 0);
        for (QString& t : tablas)
            if (t.section(QLatin1Char('='), 0, 0) == nombre) t = cambio;
    }
    return tablas.join(QStringLiteral(" / ")).toStdString();
}

// The steps of a recordset, as a table of cases names them.
constexpr int kBorrada = code::DeletedRow;

// A field's value as a table of cases writes it: "-" for Null, a date as "yyyy-MM-dd HH:mm:ss.zzz"
// whatever time zone the engine gives it, anything else as its text.
inline QString comoSeLee(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("-");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toString();
}

// The current row as the recordset shows it: its fields, each as `campo` writes it, after
// "editando:" or "agregando:" while pending; "borrada", "EOF" or "BOF".
inline std::string actual(Recordset& rs, QString (*campo)(const QVariant&) = comoSeLee) {
    if (rs.Eof()) return "EOF";
    if (rs.Bof()) return "BOF";
    QStringList campos;
    try {
        for (int i = 0; i < rs.FieldCount(); ++i)
            campos << campo(rs.Fields(i).Value());
    } catch (const platform::Error& e) {
        return e.number() == kBorrada ? "borrada" : "error " + std::to_string(e.number());
    }
    const char* modo = rs.EditMode() == 1 ? "editando:" : rs.EditMode() == 2 ? "agregando:" : "";
    return modo + campos.join(QLatin1Char('|')).toStdString();
}

inline std::function<void(Recordset&)> poner(int campo, const QVariant& valor) {
    return [=](Recordset& rs) { rs.Fields(campo).setValue(valor); };
}
inline void siguiente(Recordset& rs) {
    rs.MoveNext();
}
inline void anterior(Recordset& rs) {
    rs.MovePrevious();
}
inline void primera(Recordset& rs) {
    rs.MoveFirst();
}
inline void ultima(Recordset& rs) {
    rs.MoveLast();
}
inline void alta(Recordset& rs) {
    rs.AddNew();
}
inline void grabar(Recordset& rs) {
    rs.Update();
}
inline void baja(Recordset& rs) {
    rs.Delete();
}
inline void cancelar(Recordset& rs) {
    rs.CancelUpdate();
}

// ---- A table of cases: steps taken on a recordset, each checked on both engines over one file.

enum class Motor { Ambos, SoloEmbebido, SoloOdbc };

using Hacer = std::function<void(Recordset&, Connection&)>;

constexpr int kFilaNoHallada = -2147217864;
// A key written twice: the save's own error, which the SQLite ODBC driver gives as a general failure.
constexpr int kClaveRepetida = 1;

struct Paso {
    const char* que;
    Hacer hacer;
    int error;           // the number it fails with; 0 when it goes through
    const char* tablas;  // the tables changed since the start, as the dump writes them; nullptr: none
    const char* actual;  // the current row, as the case's writer writes it
    const char* mensaje; // what the failure's message says, in part; nullptr: not checked
};

struct Caso {
    const char* nombre;
    const char* consulta;
    std::vector<Paso> pasos;
    Motor motor = Motor::Ambos;
};

inline void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

inline Hacer en(const std::function<void(Recordset&)>& f) {
    return [f](Recordset& rs, Connection&) { f(rs); };
}
inline Hacer empezar() {
    return [](Recordset&, Connection& c) { c.BeginTrans(); };
}
inline Hacer confirmar() {
    return [](Recordset&, Connection& c) { c.CommitTrans(); };
}
inline Hacer deshacer() {
    return [](Recordset&, Connection& c) { c.RollbackTrans(); };
}
// The caller's own statement, through the same connection.
inline Hacer ejecutar(const char* sql) {
    return [sql](Recordset&, Connection& c) { c.Execute(QString::fromUtf8(sql)); };
}

class UnArchivoDosMotores : public ::testing::Test {
protected:
    void SetUp() override {
        const QString otra = dir.filePath(QStringLiteral("otra.db"));
        ASSERT_TRUE(createSqliteDatabaseFromText(otra, {QStringLiteral(
                                                           "CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA "
                                                           "VARCHAR(20), NOMBRE VARCHAR(20));")})
                        .isEmpty());
        ASSERT_TRUE(createSqliteDatabaseFromText(path(), {QString::fromUtf8(kEsquema)}).isEmpty());
        archivo = std::make_unique<Archivo>(path(), otra);
        archivo->exec(QString::fromUtf8(kFechas));
        qputenv("COTIZACIONES_ODBC_DRIVER", "SQLite3");
        odbc.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=localhost;Database=") + quoteConnectionValue(path()) +
                  QLatin1Char(';'));
        qunsetenv("COTIZACIONES_ODBC_DRIVER");
        embebido.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + dir.path() +
                      QStringLiteral(";Database=base;"));
        for (Connection* c : {&odbc, &embebido})
            c->Execute(QStringLiteral("ATTACH DATABASE '") + otra + QStringLiteral("' AS otra"));
    }
    QString path() const { return dir.filePath(QStringLiteral("base.db")); }

    // Opens the case's query on each engine it names, the file's rows set anew by `datos`, and takes
    // its steps: after each, the error, every table (as `tablas` dumps them) and the current row (as
    // `fila` writes it).
    void correr(const Caso& caso, const char* datos, const std::function<std::string()>& tablas,
                QString (*campo)(const QVariant&) = comoSeLee) {
        for (Connection* c : {&embebido, &odbc}) {
            if ((c == &odbc && caso.motor == Motor::SoloEmbebido) ||
                (c == &embebido && caso.motor == Motor::SoloOdbc))
                continue;
            SCOPED_TRACE(c == &odbc ? "ODBC" : "embebido");
            archivo->exec(QString::fromUtf8(datos));
            const std::string inicial = tablas();
            Recordset rs;
            rs.Open(QString::fromUtf8(caso.consulta), c, cursor::Keyset, lock::Optimistic);
            for (const Paso& paso : caso.pasos) {
                SCOPED_TRACE(paso.que);
                int error = 0;
                try {
                    paso.hacer(rs, *c);
                } catch (const platform::Error& e) {
                    error = e.number();
                    if (paso.mensaje) {
                        EXPECT_TRUE(e.description().contains(QString::fromUtf8(paso.mensaje)))
                            << e.description().toStdString();
                    }
                }
                EXPECT_EQ(error, paso.error != kClaveRepetida ? paso.error
                                 : c == &odbc                 ? code::GeneralFailure
                                                              : code::IntegrityViolation);
                EXPECT_EQ(tablas(), paso.tablas ? conCambios(inicial, paso.tablas) : inicial);
                EXPECT_EQ(actual(rs, campo), paso.actual);
            }
            if (rs.EditMode() != 0) rs.CancelUpdate();
            // A case that left its transaction open would block the other engine.
            try {
                c->RollbackTrans();
            } catch (const platform::Error&) {
            }
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<Archivo> archivo;
    Connection odbc;
    Connection embebido;
};

} // namespace dosmotores
