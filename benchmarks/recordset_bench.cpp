// Opening a 10,000-row recordset through our layer against SQLite's own preparation of the same
// query and a plain sqlite3 step loop over it that reads every column by its type: the recordset
// should stay within 3x of the loop. The ratio is printed at the end of the run.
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

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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
        // Each column read by its type, as the recordset reads it: a fair loop, not one that
        // turns every number into text.
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                }
            }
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

// Keeps the times of the run, to print the recordset's ratio to the loop.
class Cociente : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tiempos;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Cociente reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    const double recordset = reporte.tiempos["BM_OpenRecordset"];
    const double bucle = reporte.tiempos["BM_SqliteStepLoop"];
    if (recordset > 0 && bucle > 0) std::printf("ratio recordset/loop %.2fx\n", recordset / bucle);
    benchmark::Shutdown();
    return 0;
}
