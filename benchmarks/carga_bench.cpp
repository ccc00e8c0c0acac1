// Loading a stored voucher of 1,000 article lines into laid-out grids, against reading the same
// rows into a grid with a plain statement loop. The loader looks every article up and works out
// each row's quantities, prices and packaging; it should stay within 20 times the plain loop.
// The ratio of the two is printed at the end of the run.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/grid/grid.h"
#include "shell/globales.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

namespace {

constexpr int kLineas = 1000;

QString leer(const char* nombre) {
    QFile f(QStringLiteral(COTIZ_SOURCE_DIR "/db/") + QLatin1String(nombre));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return QString::fromUtf8(f.readAll());
}

// The demo company with one more invoice of 1,000 lines over the demo articles.
struct Empresa {
    QTemporaryDir dir;
    Empresa() {
        // Every line is another article, one in ten with a unit equivalence and one in three
        // with a price type, so that nothing is found twice.
        const QString voucher =
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, idTipo, Presentacion, "
                "TasaIVA, "
                "UsaLote) SELECT printf('%25d', 50000 + i), 'Articulo ' || i, '  UN', 60, printf('%4d', i % "
                "3 + 1), 'CAJA', "
                "21, i % 2 FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) "
                "SELECT printf('%25d', 50000 + i), '  CJ', '  UN', 12 FROM n WHERE i % 10 = 0;"
                "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, CondicionIva, IdReparto, Cotizacion) "
                "VALUES ('  FC', '000100000901A', 'C0001', '1', 0, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, Secuencia, Descripcion, "
                "IdUnidad, "
                "IdUnidadBase, CantidadUd, cantidad, Importe, Importe_S_IVA, Impuestos, Costo, Total, "
                "TotalFinal, Exento, "
                "alicIva, PorcDto, IdLista, Nro_Lote) "
                "SELECT '  FC', '000100000901A', printf('%25d', 50000 + i), i, 'Renglon ' || i, '  UN', '  "
                "UN', 2, 2, 121, "
                "100, 1, 60, 200, 242, 0, 21, 0, CASE WHEN i % 2 = 0 THEN '   1' END, "
                "CASE WHEN i % 3 = 0 THEN '|L' || i || '|' END FROM n;")
                .arg(kLineas);
        const QString path = dir.filePath(QStringLiteral("EMPRESA.db"));
        if (!platform::db::createSqliteDatabaseFromText(path,
                                                        {leer("company.sql"), leer("demo.sql"), voucher})
                 .isEmpty())
            std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = QStringLiteral("sqlite:") + dir.path();
        db.gDBName = QStringLiteral("EMPRESA");
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.OpenServerADODB(false, 3, QString(), true, false);
        if (!db.gOpenFlag) std::abort();
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gUnidadKG = QStringLiteral("KG");
        ModGlobal::gUnidadBL = QStringLiteral("BL");
        ModGlobal::gUnidadM3 = QStringLiteral("M3");
    }
};

Empresa& empresa() {
    static Empresa e;
    return e;
}

class Medidor : public MedidorTexto {
public:
    int TextWidth(const QString& texto) const override { return int(texto.size()) * 100; }
};

void BM_Loader(benchmark::State& state) {
    empresa();
    ClsCmnCptes c;
    for (auto _ : state) {
        platform::Grid tareas, articulos, otros;
        c.InicializaGrids(&tareas, &articulos, &otros, nullptr, nullptr, nullptr, Medidor(),
                          QStringLiteral("FC"));
        c.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000901A"), QStringLiteral("0"),
                                  &tareas, &articulos, &otros);
        if (articulos.rows() != kLineas + 2) std::abort();
    }
}

// The same rows read into a grid with a plain loop: one query, every field of a line copied.
void BM_PlainLoop(benchmark::State& state) {
    empresa();
    const QStringList campos = {
        QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("IdUnidad"),
        QStringLiteral("cantidad"),   QStringLiteral("Importe"),     QStringLiteral("Importe_S_IVA"),
        QStringLiteral("Impuestos"),  QStringLiteral("Costo"),       QStringLiteral("Total"),
        QStringLiteral("TotalFinal"), QStringLiteral("alicIva"),     QStringLiteral("IdLista"),
        QStringLiteral("Nro_Lote"),   QStringLiteral("Secuencia")};
    for (auto _ : state) {
        platform::Grid articulos(2, ColArt::NumColumnas);
        platform::db::Recordset rs;
        ModGlobal::gDB.AbrirRecordset(
            QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS  WHERE TC = '  FC' AND "
                           "IDCOMPROBANTE = '000100000901A' AND IdComplemento = 0 ORDER BY ID "),
            rs);
        int fila = 1;
        while (!rs.Eof()) {
            if (fila > 1) articulos.setRows(articulos.rows() + 1);
            for (int i = 0; i < campos.size(); ++i)
                articulos.setTextMatrix(fila, i, rs.value(campos.at(i)).toString().trimmed());
            rs.MoveNext();
            ++fila;
        }
        articulos.setRows(articulos.rows() + 1);
        if (articulos.rows() != kLineas + 2) std::abort();
    }
}

BENCHMARK(BM_Loader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each benchmark's time (the median when runs are repeated),
// for the ratio.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tiempos;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // On a shared machine the load changes during a run: by default the two benchmarks take turns,
    // ten times each, and the ratio is of their medians. Flags given on the command line come after
    // these and win.
    std::vector<char*> args{argv[0]};
    char repeticiones[] = "--benchmark_repetitions=10";
    char alternadas[] = "--benchmark_enable_random_interleaving=true";
    char resumen[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repeticiones, alternadas, resumen});
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto carga = reporter.tiempos.find("BM_Loader");
    const auto plano = reporter.tiempos.find("BM_PlainLoop");
    if (carga != reporter.tiempos.end() && plano != reporter.tiempos.end() && plano->second > 0)
        std::cout << "loader / plain loop: " << carga->second / plano->second << "x\n";
    benchmark::Shutdown();
    return 0;
}
