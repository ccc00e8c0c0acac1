// A silent total of a 1,000-line voucher (900 article lines, 50 tasks, 50 other concepts, on
// the demo company) against a plain loop that reads and sums the same cells: the run should
// stay within 5x of the loop. The ratio is printed after the two benchmarks.
#include "vouchers/totals/clstotales.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "vouchers/engine/grillas.h"

#include "platform/db/sqlitebuild.h"
#include "platform/environment.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using platform::Currency;
using platform::Grid;

struct Voucher {
    Grid tareas{51, ColTareas::NumColumnas};
    Grid articulos{901, ColArt::NumColumnas};
    Grid otros{51, ColOtros::NumColumnas};
    Voucher() {
        const char* tasas[] = {"21", "10,5", "27", ""};
        for (int f = 1; f < articulos.rows(); ++f) {
            auto set = [&](int col, const QString& t) { articulos.setTextMatrix(f, col, t); };
            set(ColArt::Codigo, QString::number(1000 + f));
            set(ColArt::Cantidad, QString::number(1 + f % 7));
            set(ColArt::PrecioSinIva,
                QStringLiteral("%1,%2").arg(10 + f % 90).arg(f % 100, 2, 10, QLatin1Char('0')));
            set(ColArt::Importe, articulos.textMatrix(f, ColArt::PrecioSinIva));
            set(ColArt::TasaIva, QString::fromLatin1(tasas[f % 4]));
            set(ColArt::PorcDtoArticulo, f % 5 == 0 ? QStringLiteral("5") : QString());
            set(ColArt::EsExento, f % 11 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            set(ColArt::Impuestos, f % 13 == 0 ? QStringLiteral("0,5") : QString());
            set(ColArt::RedondeoLinea, f % 17 == 0 ? QStringLiteral("0,01") : QString());
        }
        for (int f = 1; f < tareas.rows(); ++f) {
            tareas.setTextMatrix(f, ColTareas::Codigo, QStringLiteral("CORT"));
            tareas.setTextMatrix(f, ColTareas::Cantidad, QStringLiteral("1:%1").arg(f % 60));
            tareas.setTextMatrix(f, ColTareas::ImporteSinIva, QStringLiteral("100"));
        }
        for (int f = 1; f < otros.rows(); ++f) {
            otros.setTextMatrix(f, ColOtros::Detalle, QStringLiteral("Concepto"));
            otros.setTextMatrix(f, ColOtros::ImporteSinIva, QString::number(f));
            otros.setTextMatrix(f, ColOtros::Cuenta, QStringLiteral("41101"));
        }
    }
};

struct Empresa {
    QTemporaryDir dir;
    Empresa() {
        platform::setRegional(platform::RegionalSettings::argentina());
        qputenv("COTIZACIONES_HOME", dir.path().toUtf8());
        qputenv("TEMP", dir.path().toUtf8());
        const QString fuentes = QStringLiteral(COTIZ_SOURCE_DIR "/db/");
        if (!platform::db::createSqliteDatabase(
                 dir.filePath(QStringLiteral("EMPRESA.db")),
                 {fuentes + QStringLiteral("company.sql"), fuentes + QStringLiteral("demo.sql")})
                 .isEmpty())
            std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = QStringLiteral("sqlite:") + dir.path();
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
        db.OpenServerADODB(false, 3, QString(), true, false);
        if (!db.gOpenFlag) std::abort();
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
    }
};

Empresa& empresa() {
    static Empresa e;
    return e;
}
Voucher& voucher() {
    static Voucher v;
    return v;
}

std::map<std::string, double> tiempos;

void BM_TotalSilencioso(benchmark::State& state) {
    empresa();
    Voucher& v = voucher();
    clsTotales tot;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tot.ObtieneImporte(&v.tareas, &v.articulos, &v.otros, QStringLiteral("1"), QStringLiteral("A")));
    if (!tot.ObtieneImporte(&v.tareas, &v.articulos, &v.otros, QStringLiteral("1"), QStringLiteral("A")))
        state.SkipWithError("the run failed");
}

// The same cells read as amounts and summed, with nothing else done.
void BM_SumaDeCeldas(benchmark::State& state) {
    Voucher& v = voucher();
    const Utiles u;
    const int articulos[] = {
        ColArt::Cantidad,        ColArt::PrecioSinIva, ColArt::Importe,   ColArt::TasaIva,
        ColArt::PorcDtoArticulo, ColArt::EsExento,     ColArt::Impuestos, ColArt::Itc,
        ColArt::RedondeoLinea};
    const int tareas[] = {ColTareas::Cantidad, ColTareas::ImporteSinIva, ColTareas::TasaIva,
                          ColTareas::EsExento};
    const int otros[] = {ColOtros::ImporteSinIva, ColOtros::Cuenta, ColOtros::TipoRetencion,
                         ColOtros::Exento};
    auto sumar = [&u](const Grid& g, const auto& columnas) {
        Currency suma;
        for (int f = 1; f < g.rows(); ++f)
            for (int col : columnas)
                suma += u.TextoAMoneda(g.textMatrix(f, col));
        return suma;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(sumar(v.articulos, articulos) + sumar(v.tareas, tareas) +
                                 sumar(v.otros, otros));
}

class Registro : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            tiempos[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_TotalSilencioso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumaDeCeldas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    const double corrida = tiempos["BM_TotalSilencioso"], celdas = tiempos["BM_SumaDeCeldas"];
    if (corrida > 0 && celdas > 0)
        std::printf("silent total / plain sum of the same cells: %.2fx\n", corrida / celdas);
    return 0;
}
