// Translating a typical statement against SQLite's own preparation of the translated text:
// the dialect should cost well under half of what the engine spends before running anything.
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <sqlite3.h>

#include <cstdlib>

namespace {

// About 300 characters, as the lookups and the voucher queries send them.
const QString kStatement = QStringLiteral(
    "SELECT TOP 1 V_MA_ARTICULOS.IDARTICULO, V_MA_ARTICULOS.Descripcion, ISNULL(V_MA_ARTICULOS.COSTO,0) AS "
    "Costo, "
    "CONVERT(NVARCHAR,V_MA_ARTICULOS.FECHA,103) AS Fecha FROM dbo.V_MA_ARTICULOS  with(nolock)  "
    "WHERE LTRIM(RTRIM(V_MA_ARTICULOS.IDARTICULO)) ='   1' AND V_MA_ARTICULOS.FECHA >= '14/12/26' "
    "AND [MONEDA] = N'   1' ORDER BY V_MA_ARTICULOS.Descripcion");

sqlite3* openDatabase() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    platform::sqlite::registerFunctions(db);
    const char* schema =
        "CREATE TABLE V_MA_ARTICULOS (IDARTICULO TEXT COLLATE MSSQL PRIMARY KEY, "
        "Descripcion TEXT COLLATE MSSQL, COSTO REAL, FECHA DATETIME, MONEDA TEXT COLLATE MSSQL)";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    return db;
}

void BM_Translate(benchmark::State& state) {
    for (auto _ : state) {
        auto t = platform::sqlite::translate(kStatement);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_Translate);

// What the engine does with the result: UTF-8 and prepare.
void BM_SqlitePrepare(benchmark::State& state) {
    sqlite3* db = openDatabase();
    const auto t = platform::sqlite::translate(kStatement);
    if (!t.error.isEmpty() || t.statements.size() != 1) std::abort();
    const QString text = t.statements.front().sql;
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SqlitePrepare);

} // namespace

BENCHMARK_MAIN();
