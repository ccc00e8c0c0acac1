// Opening a 10,000-row recordset through our layer against SQLite's own preparation of the same
// query and a plain sqlite3 step loop over it: the recordset should stay within 3x of the loop.
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

namespace {

const QString kQuery = QStringLiteral(
    "SELECT IDARTICULO, Descripcion, COSTO, FECHA, MONEDA FROM V_MA_ARTICULOS with(nolock) ORDER BY IDARTICULO");

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        path = dir.filePath(QStringLiteral("bench.db"));
        QString script = QStringLiteral(
            "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE MSSQL PRIMARY KEY, Descripcion VARCHAR(60) "
            "COLLATE MSSQL, COSTO MONEY, FECHA DATETIME, MONEDA VARCHAR(4) COLLATE MSSQL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO V_MA_ARTICULOS SELECT printf('%25d', i), 'Articulo ' || i, i * 1.25, "
            "'2026-12-14 00:00:00', '   1' FROM n;");
        if (!platform::db::createSqliteDatabaseFromText(path, {script}).isEmpty()) std::abort();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OpenRecordset(benchmark::State& state) {
    platform::db::Connection c;
    c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + QFileInfo(fixture().path).absolutePath() +
           QStringLiteral(";Database =bench;"));
    for (auto _ : state) {
        platform::db::Recordset rs;
        rs.Open(kQuery, &c);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

sqlite3* openRaw() {
    sqlite3* db = nullptr;
    if (sqlite3_open(fixture().path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    platform::sqlite::registerFunctions(db);
    return db;
}

const char* kPlain = "SELECT IDARTICULO, Descripcion, COSTO, FECHA, MONEDA FROM V_MA_ARTICULOS ORDER BY IDARTICULO";

void BM_SqlitePrepare(benchmark::State& state) {
    sqlite3* db = openRaw();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kPlain, -1, &st, nullptr);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void BM_SqliteStepLoop(benchmark::State& state) {
    sqlite3* db = openRaw();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kPlain, -1, &st, nullptr);
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePrepare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStepLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
