// A silent total of a 1,000-line voucher (900 article lines, 50 tasks, 50 other concepts, on
// the demo company) against its floor: a plain loop over the same cells that works out the
// same figures, each line's net and VAT rounded as the totals are (checked equal: the net, the
// articles' VAT and the other concepts' VAT). The ratio of the medians is printed at the end.
#include "medianas.h"

#include "vouchers/totals/clstotales.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "vouchers/engine/grillas.h"

#include "platform/db/sqlitebuild.h"
#include "platform/environment.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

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

// The figures of a voucher as a plain loop works them out from the grids' cells.
struct Cifras {
    Currency neto, ivaArticulos, ivaOtros;
    bool operator==(const Cifras&) const = default;
};

Currency A(double x) {
    return Currency::fromDouble(x);
}

bool usada(const Grid& g, int f) {
    return !g.textMatrix(f, 0).trimmed().isEmpty();
}

// Tasks: hours and minutes at a price an hour; articles: price less its discount, times the
// quantity, VAT at the line's rate (the general one when blank) unless exempt, plus the rounding
// adjustments; other concepts: their amounts, VAT at the general rate.
Cifras plano(const Voucher& v, double general) {
    const Utiles u;
    const auto numero = [](const QString& t) {
        return t.trimmed().isEmpty() ? 0.0 : *platform::parseNumber(t);
    };
    Cifras c;
    for (int f = 1; f < v.tareas.rows(); ++f) {
        if (!usada(v.tareas, f)) continue;
        const QStringList hm = v.tareas.textMatrix(f, ColTareas::Cantidad).split(QLatin1Char(':'));
        const double minutos = hm.value(0).toDouble() * 60 + hm.value(1).toDouble();
        c.neto +=
            A(u.TextoAMoneda(v.tareas.textMatrix(f, ColTareas::ImporteSinIva)).toDouble() * minutos / 60);
    }
    Currency redondeo;
    for (int f = 1; f < v.articulos.rows(); ++f) {
        if (!usada(v.articulos, f)) continue;
        const auto celda = [&](int col) { return v.articulos.textMatrix(f, col); };
        const double q = u.TextoAMoneda(celda(ColArt::Cantidad)).toDouble();
        const Currency precio = u.TextoAMoneda(celda(ColArt::PrecioSinIva));
        const double dto = numero(celda(ColArt::PorcDtoArticulo));
        const Currency neto = dto == 0 ? precio : precio - A(precio.toDouble() * dto / 100);
        const double tasa = numero(celda(ColArt::TasaIva));
        if (numero(celda(ColArt::EsExento)) == 0)
            c.ivaArticulos += A(neto.toDouble() * (tasa != 0 ? tasa : general) / 100 * q);
        redondeo += u.TextoAMoneda(celda(ColArt::RedondeoLinea));
        c.neto += A(neto.toDouble() * q);
    }
    c.neto += redondeo;
    for (int f = 1; f < v.otros.rows(); ++f) {
        if (!usada(v.otros, f)) continue;
        const Currency importe = u.TextoAMoneda(v.otros.textMatrix(f, ColOtros::ImporteSinIva));
        c.neto += importe;
        c.ivaOtros += A(importe.toDouble() * general / 100);
    }
    return c;
}

// The program's figures for the same voucher, from one silent run.
Cifras delPrograma(clsTotales& tot) {
    Voucher& v = voucher();
    const auto neto =
        tot.ObtieneImporteNeto(&v.tareas, &v.articulos, &v.otros, QStringLiteral("1"), QStringLiteral("A"));
    if (!neto) std::abort();
    return {*neto, tot.mImporteIVAInsumos, tot.mImporteIVAOtros};
}

double tasaGeneral() {
    static const double t = [] {
        empresa();
        clsTotales tot;
        delPrograma(tot);
        return tot.gAlicIVA;
    }();
    return t;
}

void BM_Plano(benchmark::State& state) {
    Voucher& v = voucher();
    const double general = tasaGeneral();
    for (auto _ : state)
        benchmark::DoNotOptimize(plano(v, general));
}

BENCHMARK(BM_TotalSilencioso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plano)->Unit(benchmark::kMillisecond);

// Both work out the same figures; checked before anything is timed.
void comprobar() {
    empresa();
    clsTotales tot;
    if (delPrograma(tot) != plano(voucher(), tasaGeneral()) ||
        plano(voucher(), tasaGeneral()).ivaOtros == Currency()) {
        std::fprintf(stderr, "the totals and their floor worked out different figures\n");
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::inicializar(argc, argv);
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("silent total", "BM_TotalSilencioso", "BM_Plano");
    benchmark::Shutdown();
    return 0;
}
