// The lookup list dialog on a 100,000-row result: how long until its first rows are painted, what
// one scroll step costs at the top, the middle and the end, and how long the incremental search
// takes to find the last row. Each figure stands beside a baseline doing the same work without
// the dialog: a plain SQLite loop reading every row of the query, a table view over a model that
// answers constant texts, and a loop comparing the column's texts.
#include "lookup/forms/lib_frmcons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/sqlitebuild.h"
#include "platform/regional.h"
#include "platform/sqlite/sqlitefunctions.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 100000;

const QString kConsulta = QStringLiteral(
    "SELECT TOP 100000 RAZON_SOCIAL, CODIGO, CONTACTO, SALDO, FECHAALTA FROM VT_CLIENTES with(nolock) "
    "ORDER BY RAZON_SOCIAL");
const char* kConsultaPlana =
    "SELECT RAZON_SOCIAL, CODIGO, CONTACTO, SALDO, FECHAALTA FROM VT_CLIENTES ORDER BY RAZON_SOCIAL";

struct Base {
    QTemporaryDir dir;
    Base() {
        qputenv("COTIZACIONES_HOME", dir.path().toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("datos"));
        const QString script = QStringLiteral(
            "CREATE TABLE VT_CLIENTES (CODIGO VARCHAR(10) COLLATE MSSQL PRIMARY KEY, RAZON_SOCIAL VARCHAR(60) "
            "COLLATE MSSQL, CONTACTO VARCHAR(40) COLLATE MSSQL, SALDO MONEY, FECHAALTA DATETIME);"
            "CREATE INDEX IX_RAZON ON VT_CLIENTES (RAZON_SOCIAL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO VT_CLIENTES SELECT printf('%10d', i), printf('CLIENTE %06d SA', i), "
            "'Contacto ' || i, i * 1.25, '2026-12-14 00:00:00' FROM n;");
        if (!platform::db::createSqliteDatabaseFromText(archivo(), {script}).isEmpty()) std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = QStringLiteral("sqlite:") + dir.path() + QStringLiteral("/datos");
        db.gDBName = QStringLiteral("BENCH");
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.OpenServerADODB(false, 3, QString(), true, true);
        if (!db.gOpenFlag) std::abort();
    }
    QString archivo() const { return dir.path() + QStringLiteral("/datos/BENCH.db"); }
};

Base& base() {
    static Base b;
    return b;
}

// Paints the list's visible rows, as the screen would show them.
void pintar(QAbstractItemView* vista) {
    static QPixmap lienzo;
    if (lienzo.size() != vista->viewport()->size()) lienzo = QPixmap(vista->viewport()->size());
    vista->viewport()->render(&lienzo);
}

// A dialog loaded with the query and shown, as the operator meets it.
std::unique_ptr<Lib_FrmCons3> abrir() {
    base();
    auto f = std::make_unique<Lib_FrmCons3>();
    f->sql = kConsulta;
    f->Form_Load();
    f->show();
    QApplication::processEvents();
    pintar(f->ListView1);
    return f;
}

void BM_AbrirLista(benchmark::State& state) {
    base();
    for (auto _ : state) {
        auto f = abrir();
        benchmark::DoNotOptimize(f.get());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

void BM_AbrirBaseSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open(base().archivo().toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    platform::sqlite::registerFunctions(db);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kConsultaPlana, -1, &st, nullptr);
        long filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_finalize(st);
        if (filas != kFilas) std::abort();
    }
    sqlite3_close(db);
}

// One step of the list's scroll bar at a fraction of its range, with the page painted.
void pasos(benchmark::State& state, QAbstractItemView* vista) {
    QScrollBar* barra = vista->verticalScrollBar();
    const int destino = int(qint64(barra->maximum()) * state.range(0) / 100);
    barra->setValue(destino);
    pintar(vista);
    int i = 0;
    for (auto _ : state) {
        barra->setValue(destino - (++i % 2));
        pintar(vista);
    }
}

void BM_PasoDeScroll(benchmark::State& state) {
    auto f = abrir();
    // The end of the list is reached as the operator reaches it: by moving there.
    f->seleccionar(kFilas);
    QApplication::processEvents();
    pasos(state, f->ListView1);
}

double msDeCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Pages down `vista` to its last row and records what each step cost.
void paginar(benchmark::State& state, QAbstractItemView* vista) {
    QScrollBar* barra = vista->verticalScrollBar();
    long pasosDados = 0;
    // Each step's cost in the processor time of this thread (a busy machine's waits do not
    // count), and the costliest in time on the clock.
    std::vector<double> cpuPorPaso;
    double peorReloj = 0;
    // Between two key presses the window handles its pending events, as it does for a person.
    while (barra->value() < barra->maximum() || vista->model()->canFetchMore(QModelIndex())) {
        const double cpu = msDeCpu();
        const auto reloj = std::chrono::steady_clock::now();
        barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // The window paints the new page itself while it handles its events.
        QApplication::processEvents();
        cpuPorPaso.push_back(msDeCpu() - cpu);
        peorReloj =
            std::max(peorReloj,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reloj).count());
        ++pasosDados;
    }
    if (vista->model()->rowCount() != kFilas) std::abort();
    std::sort(cpuPorPaso.begin(), cpuPorPaso.end());
    const auto percentil = [&](double p) { return cpuPorPaso[size_t(p * double(cpuPorPaso.size() - 1))]; };
    state.counters["pasos"] = double(pasosDados);
    state.counters["ms_por_paso"] =
        benchmark::Counter(double(pasosDados), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ms_cpu_p99"] = percentil(0.99);
    state.counters["ms_cpu_p999"] = percentil(0.999);
    state.counters["ms_cpu_peor"] = cpuPorPaso.back();
    state.counters["ms_peor_reloj"] = peorReloj;
}

// Page Down from the first row to the last, on a freshly opened dialog: what the operator pays
// to see the whole list, step by step.
void BM_PaginarHastaElFinal(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = abrir();
        state.ResumeTiming();
        paginar(state, f->ListView1);
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

class ModeloFijo : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return kFilas; }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return i.column() == 0 ? QStringLiteral("CLIENTE 000001 SA") : QStringLiteral("  1.25");
    }
};

void BM_PasoDeScrollBaseQt(benchmark::State& state) {
    base();
    ModeloFijo modelo;
    QTableView vista;
    vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista.setModel(&modelo);
    vista.resize(480, 260);
    vista.show();
    QApplication::processEvents();
    pasos(state, &vista);
}

// Typing the whole name of the last row into the first search box.
void BM_BuscarUltimaFila(benchmark::State& state) {
    auto f = abrir();
    const QString ultima = QStringLiteral("cliente %1 sa").arg(kFilas, 6, 10, QLatin1Char('0'));
    for (auto _ : state) {
        f->CmbSearch[0]->setEditText(ultima);
        pintar(f->ListView1);
        state.PauseTiming();
        if (f->lista().seleccionada != kFilas) std::abort();
        f->CmbSearch[0]->setEditText(QString());
        state.ResumeTiming();
    }
}

void BM_BuscarBaseBucle(benchmark::State& state) {
    std::vector<QString> textos;
    textos.reserve(kFilas);
    for (int i = 1; i <= kFilas; ++i)
        textos.push_back(QStringLiteral("CLIENTE %1 SA").arg(i, 6, 10, QLatin1Char('0')));
    const QString ultima = QStringLiteral("cliente %1 sa").arg(kFilas, 6, 10, QLatin1Char('0'));
    for (auto _ : state) {
        int encontrada = 0;
        for (int i = 0; i < kFilas && !encontrada; ++i)
            if (textos[size_t(i)].trimmed().startsWith(ultima, Qt::CaseInsensitive)) encontrada = i + 1;
        if (encontrada != kFilas) std::abort();
        benchmark::DoNotOptimize(encontrada);
    }
}

BENCHMARK(BM_AbrirLista)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AbrirBaseSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasoDeScroll)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginarHastaElFinal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasoDeScrollBaseQt)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
// The same paging on a table view over constant texts, as large as the dialog's list.
void BM_PaginarBaseQt(benchmark::State& state) {
    const QSize tam = abrir()->ListView1->size();
    for (auto _ : state) {
        ModeloFijo modelo;
        QTableView vista;
        vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        vista.setModel(&modelo);
        vista.resize(tam);
        vista.show();
        QApplication::processEvents();
        paginar(state, &vista);
    }
}

BENCHMARK(BM_PaginarBaseQt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuscarUltimaFila)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuscarBaseBucle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notices would only clutter the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    platform::setRegional(platform::RegionalSettings::argentina());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
