// Posting a 500-line voucher (ClsCmnCptes::ActualizaStock in run mode: the checks, the look-ups,
// the rows, the stock entry and its number, all written in one transaction) against plain
// prepared INSERTs of the same stock and entry rows in one transaction, on the same demo
// database. Prints the ratio of the two at the end (aim: at most 3).
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/sqlitebuild.h"
#include "platform/grid/grid.h"
#include "platform/sqlite/sqlitefunctions.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <iostream>
#include <map>

namespace {

constexpr int kLineas = 500;

struct Fixture {
    QTemporaryDir dir;
    Fixture() {
        qputenv("COTIZACIONES_HOME", dir.path().toUtf8());
        QStringList scripts;
        for (const char* f : {"company.sql", "demo.sql"})
            scripts << QStringLiteral(COTIZ_SOURCE_DIR "/db/") + QString::fromLatin1(f);
        if (!platform::db::createSqliteDatabase(dir.filePath(QStringLiteral("EMPRESA.db")), scripts).isEmpty()) std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = QStringLiteral("sqlite:") + dir.path();
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
        db.OpenServerADODB(false, 3, QString(), true, false);
        if (!db.gOpenFlag) std::abort();
        ModGlobal::gUNegocio = QStringLiteral("   1");
        ModGlobal::gCaja = QStringLiteral("1");
        ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
        ModGlobal::gPeriodo = 2026;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A delivery note of 500 lines over the demo articles with an accounting account.
void llenaGrilla(platform::Grid& g) {
    static const char* articulos[] = {"3001", "3002", "3003", "3005", "3006", "3008", "3009"};
    g.setRows(kLineas + 1);
    g.setCols(ColArt::NumColumnas);
    for (int f = 1; f <= kLineas; ++f) {
        g.setTextMatrix(f, ColArt::Codigo, QString::fromLatin1(articulos[f % 7]));
        g.setTextMatrix(f, ColArt::Descripcion, QStringLiteral("ARTICULO DE PRUEBA ") + QString::number(f));
        g.setTextMatrix(f, ColArt::Unidad, QStringLiteral("UN"));
        g.setTextMatrix(f, ColArt::Cantidad, QString::number(1 + f % 5));
        g.setTextMatrix(f, ColArt::Importe, QStringLiteral("1250,5"));
        g.setTextMatrix(f, ColArt::PrecioSinIva, QStringLiteral("1033,47"));
        g.setTextMatrix(f, ColArt::CostoUnitario, QStringLiteral("800"));
        g.setTextMatrix(f, ColArt::TasaIva, QStringLiteral("21"));
    }
}

int gNumero = 100;

QString siguienteId() {
    return QStringLiteral("0001") + QString::number(++gNumero).rightJustified(8, QLatin1Char('0')) + QStringLiteral("R");
}

void BM_ActualizaStock(benchmark::State& state) {
    fixture();
    ClsCmnCptes cls;
    platform::Grid g;
    llenaGrilla(g);
    for (auto _ : state) {
        ClsCmnCptes::ParametrosStock p;
        p.IdDeposito = QStringLiteral("1");
        cls.ActualizaStock(g, QStringLiteral("RM"), siguienteId(), QStringLiteral("0"), QStringLiteral("14/12/26"), p);
        if (p.HayError) std::abort();
    }
}

// The rows of one posted voucher, to insert again under other ids.
struct Filas {
    QStringList columnas;
    QList<QVariantList> valores;
};

Filas leeFilas(sqlite3* db, const char* sql) {
    Filas f;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    for (int c = 0; c < sqlite3_column_count(st); ++c) f.columnas << QString::fromUtf8(sqlite3_column_name(st, c));
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: fila << QVariant(); break;
            case SQLITE_INTEGER: fila << qlonglong(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: fila << sqlite3_column_double(st, c); break;
            default: fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            }
        }
        f.valores << fila;
    }
    sqlite3_finalize(st);
    return f;
}

sqlite3_stmt* preparaInsert(sqlite3* db, const QString& tabla, const QStringList& columnas) {
    QStringList marcas;
    QStringList nombres;
    for (const QString& c : columnas) {
        marcas << QStringLiteral("?");
        nombres << QLatin1Char('"') + c + QLatin1Char('"');
    }
    const QByteArray sql = (QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
                            QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) std::abort();
    return st;
}

void inserta(sqlite3_stmt* st, const Filas& f, int columnaId, const QString& id) {
    for (const QVariantList& fila : f.valores) {
        sqlite3_reset(st);
        for (int c = 0; c < fila.size(); ++c) {
            const QVariant v = c == columnaId ? QVariant(id) : fila[c];
            if (v.isNull())
                sqlite3_bind_null(st, c + 1);
            else if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, c + 1, v.toDouble());
            else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st, c + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
    }
}

void BM_InsertsPreparados(benchmark::State& state) {
    fixture();
    // One posting gives the rows, read back whole.
    const QString origen = siguienteId();
    {
        ClsCmnCptes cls;
        platform::Grid g;
        llenaGrilla(g);
        ClsCmnCptes::ParametrosStock p;
        p.IdDeposito = QStringLiteral("1");
        cls.ActualizaStock(g, QStringLiteral("RM"), origen, QStringLiteral("0"), QStringLiteral("14/12/26"), p);
        if (p.HayError) std::abort();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(fixture().dir.filePath(QStringLiteral("EMPRESA.db")).toUtf8().constData(), &db) != SQLITE_OK)
        std::abort();
    platform::sqlite::registerFunctions(db);
    sqlite3_busy_timeout(db, 5000);
    const Filas stock = leeFilas(
        db, (QStringLiteral("SELECT * FROM V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '") + origen + QLatin1Char('\''))
                .toUtf8()
                .constData());
    const Filas asiento =
        leeFilas(db, (QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE NUMERO = '") + origen.mid(4, 8) + QLatin1Char('\''))
                         .toUtf8()
                         .constData());
    if (stock.valores.size() != kLineas || asiento.valores.isEmpty()) std::abort();
    sqlite3_stmt* insStock = preparaInsert(db, QStringLiteral("V_MV_Stock"), stock.columnas);
    sqlite3_stmt* insAsiento = preparaInsert(db, QStringLiteral("MV_ASIENTOS"), asiento.columnas);
    const int idStock = int(stock.columnas.indexOf(QStringLiteral("IDCOMPROBANTE")));
    const int idAsiento = int(asiento.columnas.indexOf(QStringLiteral("NUMERO")));
    for (auto _ : state) {
        const QString id = siguienteId();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        inserta(insStock, stock, idStock, id);
        inserta(insAsiento, asiento, idAsiento, id.mid(4, 8));
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_finalize(insStock);
    sqlite3_finalize(insAsiento);
    sqlite3_close(db);
}

BENCHMARK(BM_ActualizaStock)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_InsertsPreparados)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps the time per iteration of each benchmark to print their ratio.
class Reporte : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) tiempos[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tiempos;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporte reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    const double posteo = reporte.tiempos["BM_ActualizaStock/min_time:2.000"];
    const double base = reporte.tiempos["BM_InsertsPreparados/min_time:2.000"];
    if (posteo > 0 && base > 0)
        std::cout << "ActualizaStock / prepared INSERTs of the same rows: " << posteo / base << "x" << std::endl;
    return 0;
}
