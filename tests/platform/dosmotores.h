#pragma once

// One database file read and written by both engines (the embedded engine and the SQLite ODBC
// driver), with another attached as "otra", and every table read back with SQLite itself.
#include "platform/db/connection.h"
#include "platform/db/connstring.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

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
    QString filas(const QString& consulta) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, consulta.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << consulta.toStdString();
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                f << (sqlite3_column_type(st, c) == SQLITE_NULL
                          ? QStringLiteral("-")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            rows << f.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return rows.join(QLatin1Char(';'));
    }

private:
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

// The current row as the recordset shows it: its fields ("-" for Null) after "editando:" or
// "agregando:" while pending, "borrada", "EOF" or "BOF". Dates as "yyyy-MM-dd HH:mm:ss.zzz".
inline std::string actual(Recordset& rs) {
    if (rs.Eof()) return "EOF";
    if (rs.Bof()) return "BOF";
    QStringList campos;
    try {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            // A date as it reads, whatever time zone the engine gives it.
            campos << (v.isNull() ? QStringLiteral("-")
                       : v.typeId() == QMetaType::QDateTime
                           ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                           : v.toString());
        }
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

    QTemporaryDir dir;
    std::unique_ptr<Archivo> archivo;
    Connection odbc;
    Connection embebido;
};

} // namespace dosmotores
