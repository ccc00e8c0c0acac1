// Translating a typical statement against SQLite's own preparation of the translated text: what
// the first sending of a text costs beyond the preparation (the engine keeps both for the
// sendings that follow). And a statement sent again through the engine against its floor, a raw
// prepared statement reset and stepped, both checked to give the same row. The ratios of the
// medians are printed at the end.
#include "medianas.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// About 300 characters, as the lookups and the voucher queries send them.
const QString kStatement = QStringLiteral(
    "SELECT TOP 1 V_MA_ARTICULOS.IDARTICULO, V_MA_ARTICULOS.Descripcion, ISNULL(V_MA_ARTICULOS.COSTO,0) AS "
    "Costo, "
    "CONVERT(NVARCHAR,V_MA_ARTICULOS.FECHA,103) AS Fecha FROM dbo.V_MA_ARTICULOS  with(nolock)  "
    "WHERE LTRIM(RTRIM(V_MA_ARTICULOS.IDARTICULO)) ='1' AND V_MA_ARTICULOS.FECHA >= '14/12/26' "
    "AND [MONEDA] = N'   1' ORDER BY V_MA_ARTICULOS.Descripcion");

const char* kSchema =
    "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE MSSQL PRIMARY KEY, "
    "Descripcion VARCHAR(60) COLLATE MSSQL, COSTO MONEY, FECHA DATETIME, MONEDA VARCHAR(4) "
    "COLLATE MSSQL);"
    "INSERT INTO V_MA_ARTICULOS VALUES ('   1', 'Articulo 1', 1.25, '2026-12-14 00:00:00', '   1');";

struct Fixture {
    QTemporaryDir dir;
    QString path;
    platform::db::Connection c;
    sqlite3* db = nullptr;
    sqlite3_stmt* traducida = nullptr;
    QByteArray texto;
    Fixture() {
        path = dir.filePath(QStringLiteral("bench.db"));
        if (!platform::db::createSqliteDatabaseFromText(path, {QString::fromUtf8(kSchema)}).isEmpty())
            std::abort();
        c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + QFileInfo(path).absolutePath() +
               QStringLiteral(";Database =bench;"));
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
        platform::sqlite::registerFunctions(db);
        const auto t = platform::sqlite::translate(kStatement);
        if (!t.error.isEmpty() || t.statements.size() != 1) std::abort();
        texto = t.statements.front().sql.toUtf8();
        if (sqlite3_prepare_v3(db, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT,
                               &traducida, nullptr) != SQLITE_OK)
            std::abort();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Translate(benchmark::State& state) {
    for (auto _ : state) {
        auto t = platform::sqlite::translate(kStatement);
        benchmark::DoNotOptimize(t);
    }
}

// What the engine does with the result the first time: UTF-8 and prepare.
void BM_SqlitePrepare(benchmark::State& state) {
    Fixture& f = fixture();
    const QString text = QString::fromUtf8(f.texto);
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(f.db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_finalize(st);
    }
}

QString porElMotor() {
    platform::db::Recordset rs;
    rs.Open(kStatement, &fixture().c);
    return rs.Eof() ? QString()
                    : rs.Fields(0).Value().toString() + QLatin1Char('|') + rs.Fields(3).Value().toString();
}

QString crudo() {
    sqlite3_stmt* st = fixture().traducida;
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
              QLatin1Char('|') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_reset(st);
    return out;
}

void BM_EnviadaOtraVez(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(porElMotor());
}

void BM_PreparadaCruda(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(crudo());
}

BENCHMARK(BM_Translate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqlitePrepare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnviadaOtraVez)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparadaCruda)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::inicializar(argc, argv);
    if (porElMotor() != crudo() || crudo().isEmpty()) {
        std::fprintf(stderr, "the engine and the prepared statement read different rows\n");
        std::abort();
    }
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("translate / prepare", "BM_Translate", "BM_SqlitePrepare");
    reporte.cociente("a statement sent again", "BM_EnviadaOtraVez", "BM_PreparadaCruda");
    benchmark::Shutdown();
    return 0;
}
