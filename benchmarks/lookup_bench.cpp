// The lookup list dialog on a 100,000-row result against its floor: raw SQLite reading the same
// rows with a prepared statement into a plain table view of the same size, which shows the same
// texts. Each pair is checked to show or find the same rows before anything is timed:
// - opening the list until its first rows are painted, against reading the rows the list read at
//   its opening and painting them;
// - one scroll step at the top, the middle and the end, and paging down to the last row, against
//   the same steps on the plain view over the rows read raw;
// - the incremental search that finds the last row: on a list just opened (its rows read as the
//   walk reaches them) against the raw read of the rows and a loop over their texts, and on a list
//   whose rows are read against the loop alone.
// The ratios of the medians are printed at the end.
#include "medianas.h"

#include "lookup/forms/lib_frmcons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/sqlitebuild.h"
#include "platform/regional.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/utiles.h"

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
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 100000;
constexpr int kColumnas = 5;

const QString kConsulta = QStringLiteral(
    "SELECT TOP 100000 RAZON_SOCIAL, CODIGO, CONTACTO, SALDO, FECHAALTA FROM VT_CLIENTES with(nolock) "
    "ORDER BY RAZON_SOCIAL");
const char* kConsultaPlana =
    "SELECT RAZON_SOCIAL, CODIGO, CONTACTO, SALDO, FECHAALTA FROM VT_CLIENTES ORDER BY RAZON_SOCIAL";

// What the operator types to find the last row.
QString ultima() {
    return QStringLiteral("cliente %1 sa").arg(kFilas, 6, 10, QLatin1Char('0'));
}

[[noreturn]] void distintos(const char* que) {
    std::fprintf(stderr, "%s: the dialog and its floor differ\n", que);
    std::abort();
}

struct Base {
    QTemporaryDir dir;
    Base() {
        qputenv("COTIZACIONES_HOME", dir.path().toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("datos"));
        const QString script = QStringLiteral(
            "CREATE TABLE VT_CLIENTES (CODIGO VARCHAR(10) COLLATE MSSQL PRIMARY KEY, RAZON_SOCIAL "
            "VARCHAR(60) "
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

// The floor's connection and its statement, opened and prepared once.
struct Crudo {
    sqlite3* db = nullptr;
    sqlite3_stmt* consulta = nullptr;
    Crudo() {
        if (sqlite3_open(base().archivo().toUtf8().constData(), &db) != SQLITE_OK) std::abort();
        platform::sqlite::registerFunctions(db);
        if (sqlite3_prepare_v3(db, kConsultaPlana, -1, SQLITE_PREPARE_PERSISTENT, &consulta, nullptr) !=
            SQLITE_OK)
            std::abort();
    }
};

Crudo& crudo() {
    static Crudo c;
    return c;
}

// A row of the query as a program written on raw SQLite would keep it.
struct FilaCruda {
    QString razonSocial, codigo, contacto;
    double saldo = 0;
    QString fechaAlta; // as stored
};

QString textoDe(sqlite3_stmt* st, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                             sqlite3_column_bytes(st, c));
}

// The first `cuantas` rows of the query read raw (all with -1) and kept for the grid.
std::vector<FilaCruda> leerCrudo(int cuantas = -1) {
    sqlite3_stmt* st = crudo().consulta;
    std::vector<FilaCruda> filas;
    filas.reserve(size_t(cuantas < 0 ? kFilas : cuantas));
    while ((cuantas < 0 || int(filas.size()) < cuantas) && sqlite3_step(st) == SQLITE_ROW)
        filas.push_back(
            {textoDe(st, 0), textoDe(st, 1), textoDe(st, 2), sqlite3_column_double(st, 3), textoDe(st, 4)});
    sqlite3_reset(st);
    return filas;
}

// The texts the list shows for the rows read raw: the first column trimmed, the others right
// aligned, dates and amounts in the workstation's form.
class ModeloCrudo : public QAbstractTableModel {
public:
    explicit ModeloCrudo(std::vector<FilaCruda> filas) : filas_(std::move(filas)) {}
    // Rows read later take the place of the ones shown.
    void poner(std::vector<FilaCruda> filas) {
        beginResetModel();
        filas_ = std::move(filas);
        endResetModel();
    }
    // The first column's text as read.
    const QString& texto(int fila) const { return filas_[size_t(fila)].razonSocial; }
    int rowCount(const QModelIndex& = {}) const override { return int(filas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return kColumnas; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const FilaCruda& f = filas_[size_t(i.row())];
        switch (i.column()) {
        case 0:
            return f.razonSocial.trimmed();
        case 1:
            return Utiles().AlineaDerecha(f.codigo);
        case 2:
            return Utiles().AlineaDerecha(f.contacto);
        case 3:
            return Utiles().AlineaDerecha(platform::formatNumber(f.saldo));
        default:
            return Utiles().AlineaDerecha(platform::formatDateTime(
                QDateTime::fromString(f.fechaAlta, QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        }
    }

private:
    std::vector<FilaCruda> filas_;
};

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

// How the dialog's list looks: its size, font, row height and column widths.
struct Forma {
    QSize tam;
    QFont letra;
    int alto = 0;
    QList<int> anchos;
};

const Forma& forma() {
    static const Forma f = [] {
        auto d = abrir();
        Forma out{d->ListView1->size(),
                  d->ListView1->font(),
                  d->ListView1->verticalHeader()->defaultSectionSize(),
                  {}};
        for (int c = 0; c < kColumnas; ++c)
            out.anchos << d->ListView1->horizontalHeader()->sectionSize(c);
        return out;
    }();
    return f;
}

// A plain view shaped as the dialog's list over the rows read raw, shown and painted.
struct VistaCruda {
    ModeloCrudo modelo;
    QTableView vista;
    explicit VistaCruda(std::vector<FilaCruda> filas) : modelo(std::move(filas)) {
        const Forma& f = forma();
        vista.setFont(f.letra);
        vista.setSelectionBehavior(QAbstractItemView::SelectRows);
        vista.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        vista.setWordWrap(false);
        vista.verticalHeader()->hide();
        vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        vista.verticalHeader()->setDefaultSectionSize(f.alto);
        vista.setModel(&modelo);
        for (int c = 0; c < kColumnas; ++c)
            vista.horizontalHeader()->resizeSection(c, f.anchos[c]);
        vista.resize(f.tam);
        vista.show();
        QApplication::processEvents();
        pintar(&vista);
    }
};

int filasAlAbrir() {
    static const int n = abrir()->lista().cantidadFilas();
    return n;
}

// The texts of the rows a view shows at its top.
QStringList arriba(QAbstractItemView* vista) {
    QStringList out;
    const int primera = vista->indexAt(QPoint(1, 1)).row();
    for (int r = primera; r >= 0 && r < primera + 3 && r < vista->model()->rowCount(); ++r)
        for (int c = 0; c < kColumnas; ++c)
            out << vista->model()->index(r, c).data().toString();
    return out;
}

// ---- opening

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

void BM_AbrirCrudo(benchmark::State& state) {
    const int filas = filasAlAbrir();
    for (auto _ : state) {
        auto v = std::make_unique<VistaCruda>(leerCrudo(filas));
        benchmark::DoNotOptimize(v.get());
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

// ---- scrolling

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

void BM_PasoDeScrollCrudo(benchmark::State& state) {
    VistaCruda v(leerCrudo());
    pasos(state, &v.vista);
}

double msDeCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Pages down `vista` to its last row and records what each step cost; the iteration's time is
// the time of one step (the two views may take a different number of steps).
void paginar(benchmark::State& state, QAbstractItemView* vista) {
    const auto inicio = std::chrono::steady_clock::now();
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
        peorReloj = std::max(
            peorReloj,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reloj).count());
        ++pasosDados;
    }
    if (vista->model()->rowCount() != kFilas) std::abort();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
                           double(pasosDados));
    std::sort(cpuPorPaso.begin(), cpuPorPaso.end());
    const auto percentil = [&](double p) { return cpuPorPaso[size_t(p * double(cpuPorPaso.size() - 1))]; };
    state.counters["pasos"] = double(pasosDados);
    state.counters["ms_cpu_p99"] = percentil(0.99);
    state.counters["ms_cpu_peor"] = cpuPorPaso.back();
    state.counters["ms_peor_reloj"] = peorReloj;
}

// Each iteration pages a view that `crear` makes (before the clock runs) and `vista` gives.
template <typename Crear, typename Vista>
void paginarCada(benchmark::State& state, Crear crear, Vista vista) {
    for (auto _ : state) {
        state.PauseTiming();
        auto v = crear();
        state.ResumeTiming();
        paginar(state, vista(*v));
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

// Page Down from the first row to the last, on a freshly opened dialog: what the operator pays
// to see the whole list, step by step.
void BM_PaginarHastaElFinal(benchmark::State& state) {
    paginarCada(state, abrir, [](Lib_FrmCons3& f) { return f.ListView1; });
}

// The same paging on the plain view over the rows read raw (read before the clock runs).
void BM_PaginarCrudo(benchmark::State& state) {
    paginarCada(
        state, [] { return std::make_unique<VistaCruda>(leerCrudo()); },
        [](VistaCruda& v) { return &v.vista; });
}

// ---- searching

// Typing the whole name of the last row into the first search box of a dialog just opened: the
// walk reads the rows as it reaches them.
void BM_BuscarAlAbrir(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = abrir();
        state.ResumeTiming();
        f->CmbSearch[0]->setEditText(ultima());
        pintar(f->ListView1);
        state.PauseTiming();
        if (f->lista().seleccionada != kFilas) std::abort();
        f.reset();
        state.ResumeTiming();
    }
}

// The first row (1-based) whose first column, trimmed, starts with `buscado`, any case.
int buscar(const std::vector<QString>& textos, const QString& buscado) {
    for (size_t i = 0; i < textos.size(); ++i)
        if (textos[i].trimmed().startsWith(buscado, Qt::CaseInsensitive)) return int(i) + 1;
    return 0;
}

// The row found selected and scrolled to on the plain view, and the page painted, as the dialog
// shows it.
void mostrar(QTableView& vista, int fila) {
    const QModelIndex i = vista.model()->index(fila - 1, 0);
    vista.setCurrentIndex(i);
    vista.scrollTo(i);
    pintar(&vista);
}

// Its floor: the rows read raw, their values kept, a loop over the first column's texts, and the
// row found shown on the plain view.
void BM_BuscarAlAbrirCrudo(benchmark::State& state) {
    const QString buscado = ultima();
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<VistaCruda>(leerCrudo(filasAlAbrir()));
        state.ResumeTiming();
        std::vector<FilaCruda> filas = leerCrudo();
        std::vector<QString> textos;
        textos.reserve(filas.size());
        for (const FilaCruda& f : filas)
            textos.push_back(f.razonSocial);
        const int encontrada = buscar(textos, buscado);
        if (encontrada != kFilas) std::abort();
        v->modelo.poner(std::move(filas));
        mostrar(v->vista, encontrada);
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

// The same search on a dialog whose rows are read already.
void BM_BuscarLeidas(benchmark::State& state) {
    auto f = abrir();
    f->lista().filas.leerTodas();
    for (auto _ : state) {
        f->CmbSearch[0]->setEditText(ultima());
        pintar(f->ListView1);
        state.PauseTiming();
        if (f->lista().seleccionada != kFilas) std::abort();
        f->CmbSearch[0]->setEditText(QString());
        state.ResumeTiming();
    }
}

// Its floor: the loop over the texts in memory, and the row found shown on the plain view.
void BM_BuscarLeidasCrudo(benchmark::State& state) {
    VistaCruda v(leerCrudo());
    std::vector<QString> textos;
    for (int r = 0; r < v.modelo.rowCount(); ++r)
        textos.push_back(v.modelo.texto(r));
    const QString buscado = ultima();
    for (auto _ : state) {
        const int encontrada = buscar(textos, buscado);
        if (encontrada != kFilas) std::abort();
        mostrar(v.vista, encontrada);
        state.PauseTiming();
        mostrar(v.vista, 1);
        state.ResumeTiming();
    }
}

// Both sides of every pair show or find the same rows; checked once before anything is timed.
void comprobar() {
    auto f = abrir();
    if (f->lista().cantidadFilas() != filasAlAbrir()) distintos("opening");
    {
        VistaCruda v(leerCrudo(filasAlAbrir()));
        if (v.vista.viewport()->size() != f->ListView1->viewport()->size()) distintos("the list's shape");
        if (arriba(f->ListView1) != arriba(&v.vista) || arriba(&v.vista).isEmpty()) distintos("opening");
    }
    f->seleccionar(kFilas);
    QApplication::processEvents();
    pintar(f->ListView1);
    VistaCruda todas(leerCrudo());
    todas.vista.scrollToBottom();
    QApplication::processEvents();
    if (arriba(f->ListView1) != arriba(&todas.vista)) distintos("the end of the list");
    f->CmbSearch[0]->setEditText(QString());
    f->CmbSearch[0]->setEditText(ultima());
    std::vector<QString> textos;
    for (int r = 0; r < todas.modelo.rowCount(); ++r)
        textos.push_back(todas.modelo.index(r, 0).data().toString());
    if (f->lista().seleccionada != buscar(textos, ultima())) distintos("search");
}

BENCHMARK(BM_AbrirLista)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AbrirCrudo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasoDeScroll)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoDeScrollCrudo)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginarHastaElFinal)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PaginarCrudo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_BuscarAlAbrir)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuscarAlAbrirCrudo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuscarLeidas)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BuscarLeidasCrudo)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notices would only clutter the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    platform::setRegional(platform::RegionalSettings::argentina());
    bench::inicializar(argc, argv);
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("open the list", "BM_AbrirLista", "BM_AbrirCrudo");
    for (const char* donde : {"0", "50", "100"})
        reporte.cociente((std::string("scroll step at ") + donde + "%").c_str(),
                         std::string("BM_PasoDeScroll/") + donde,
                         std::string("BM_PasoDeScrollCrudo/") + donde);
    reporte.cociente("page to the end, a step", "BM_PaginarHastaElFinal", "BM_PaginarCrudo", false);
    reporte.cociente("search, list just opened", "BM_BuscarAlAbrir", "BM_BuscarAlAbrirCrudo");
    reporte.cociente("search, rows read", "BM_BuscarLeidas", "BM_BuscarLeidasCrudo");
    benchmark::Shutdown();
    return 0;
}
