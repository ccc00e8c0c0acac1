// The recordset against its floor, raw SQLite with statements prepared once, each pair checked to
// give the same rows:
// - opening a 10,000-row recordset against a step loop that reads every column by its type and
//   keeps the rows, as the recordset keeps them;
// - a one-row query sent again and again with the same text (as look-ups send them) against a
//   prepared statement reset and stepped.
// The ratios of the medians are printed at the end.
#include "medianas.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The row count the fill script writes (its recursive CTE stops at 10000); leerCrudo reserves this
// many and comprobar requires exactly this many.
constexpr int kFilas = 10000;

const QString kQuery = QStringLiteral("SELECT IDARTICULO, Descripcion, COSTO, FECHA, MONEDA FROM "
                                      "V_MA_ARTICULOS with(nolock) ORDER BY IDARTICULO");
// The same columns and order as kQuery without the with(nolock) hint, prepared straight on SQLite
// for the floor.
const char* kPlain =
    "SELECT IDARTICULO, Descripcion, COSTO, FECHA, MONEDA FROM V_MA_ARTICULOS ORDER BY IDARTICULO";
// The key is 5000 right-justified to 25 characters, as printf('%25d', i) writes it in the fill, so
// both one-row queries hit the same row; the text is identical on every call.
const QString kUna = QStringLiteral("SELECT Descripcion, COSTO FROM V_MA_ARTICULOS with(nolock) WHERE "
                                    "IDARTICULO = '                     5000'");
const char* kUnaPlana = "SELECT Descripcion, COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = ?";

// Built once on first use: the database file, the program's connection to it, and a separate raw
// connection whose two statements stay prepared for the whole run and are only reset between uses.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    platform::db::Connection c;
    sqlite3* db = nullptr;
    sqlite3_stmt* todas = nullptr;
    sqlite3_stmt* una = nullptr;
    Fixture() {
        path = dir.filePath(QStringLiteral("bench.db"));
        QString script =
            QStringLiteral("CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE MSSQL PRIMARY KEY, "
                           "Descripcion VARCHAR(60) "
                           "COLLATE MSSQL, COSTO MONEY, FECHA DATETIME, MONEDA VARCHAR(4) COLLATE MSSQL);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                           "INSERT INTO V_MA_ARTICULOS SELECT printf('%25d', i), 'Articulo ' || i, i * 1.25, "
                           "'2026-12-14 00:00:00', '   1' FROM n;");
        if (!platform::db::createSqliteDatabaseFromText(path, {script}).isEmpty()) std::abort();
        // The connection string names the folder after sqlite: and the database by its base name,
        // bench, which matches bench.db in that folder.
        c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + QFileInfo(path).absolutePath() +
               QStringLiteral(";Database =bench;"));
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
        // The schema declares COLLATE MSSQL columns, so the program's functions are registered on
        // the raw connection before either statement is prepared.
        platform::sqlite::registerFunctions(db);
        if (sqlite3_prepare_v3(db, kPlain, -1, SQLITE_PREPARE_PERSISTENT, &todas, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, kUnaPlana, -1, SQLITE_PREPARE_PERSISTENT, &una, nullptr) != SQLITE_OK)
            std::abort();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A row as a program written on raw SQLite keeps it.
struct Fila {
    QString id, descripcion;
    double costo = 0;
    QString fecha, moneda;
};

// The length comes from sqlite3_column_bytes, so the text is copied by its byte count rather than
// scanned for a terminator.
QString texto(sqlite3_stmt* st, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                             sqlite3_column_bytes(st, c));
}

std::vector<Fila> leerCrudo() {
    sqlite3_stmt* st = fixture().todas;
    std::vector<Fila> filas;
    filas.reserve(kFilas);
    // Steps to the end and keeps every row, reading COSTO as a double and the other columns as
    // text.
    while (sqlite3_step(st) == SQLITE_ROW)
        filas.push_back(
            {texto(st, 0), texto(st, 1), sqlite3_column_double(st, 2), texto(st, 3), texto(st, 4)});
    // Reset so the next call starts again from the first row; without it the statement would stay
    // done.
    sqlite3_reset(st);
    return filas;
}

void BM_OpenRecordset(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The recordset is built, opened and destroyed inside each iteration, so all three are
        // timed; RecordCount is kept from being optimized away.
        platform::db::Recordset rs;
        rs.Open(kQuery, &f.c);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void BM_SqliteStepLoop(benchmark::State& state) {
    // Called outside the loop so the fixture's construction is never timed.
    fixture();
    for (auto _ : state) {
        const std::vector<Fila> filas = leerCrudo();
        benchmark::DoNotOptimize(filas.data());
    }
}

QString leerUna() {
    platform::db::Recordset rs;
    rs.Open(kUna, &fixture().c);
    // Both fields joined with a bar, in the same form leerUnaCruda builds, so the two strings can
    // be compared.
    return rs.Fields(0).Value().toString() + QLatin1Char('|') +
           QString::number(rs.Fields(1).Value().toDouble());
}

QString leerUnaCruda() {
    sqlite3_stmt* st = fixture().una;
    // SQLITE_STATIC is enough because the literal lives for the whole program.
    sqlite3_bind_text(st, 1, "                     5000", -1, SQLITE_STATIC);
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = texto(st, 0) + QLatin1Char('|') + QString::number(sqlite3_column_double(st, 1));
    sqlite3_reset(st);
    return out;
}

void BM_ConsultaRepetida(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(leerUna());
}

void BM_ConsultaRepetidaCruda(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(leerUnaCruda());
}

BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStepLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaRepetida)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsultaRepetidaCruda)->Unit(benchmark::kMicrosecond);

// Both sides of each pair give the same rows; checked before anything is timed.
void comprobar() {
    platform::db::Recordset rs;
    rs.Open(kQuery, &fixture().c);
    const std::vector<Fila> crudas = leerCrudo();
    // Counts must agree and equal kFilas; the loop then walks the recordset with MoveNext in step
    // with the raw rows and stops at the first field that differs.
    bool iguales = rs.RecordCount() == long(crudas.size()) && crudas.size() == kFilas;
    for (size_t i = 0; iguales && i < crudas.size(); ++i, rs.MoveNext()) {
        const Fila& f = crudas[i];
        // FECHA comes back from the raw side as text, so it is parsed in the stored yyyy-MM-dd
        // HH:mm:ss form before comparing it with the recordset's date.
        iguales = rs.Fields(0).Value().toString() == f.id &&
                  rs.Fields(1).Value().toString() == f.descripcion &&
                  rs.Fields(2).Value().toDouble() == f.costo &&
                  rs.Fields(3).Value().toDateTime() ==
                      QDateTime::fromString(f.fecha, QStringLiteral("yyyy-MM-dd HH:mm:ss")) &&
                  rs.Fields(4).Value().toString() == f.moneda;
    }
    // The empty check rules out both sides agreeing only because the row was not found.
    if (!iguales || leerUna() != leerUnaCruda() || leerUnaCruda().isEmpty()) {
        std::fprintf(stderr, "the recordset and its floor read different rows\n");
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::inicializar(argc, argv);
    // Runs first, so a mismatch aborts before any timing and the fixture is already built when the
    // benchmarks start.
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("open 10,000 rows", "BM_OpenRecordset", "BM_SqliteStepLoop");
    reporte.cociente("one row, same text", "BM_ConsultaRepetida", "BM_ConsultaRepetidaCruda");
    benchmark::Shutdown();
    return 0;
}
