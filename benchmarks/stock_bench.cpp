// Posting a 500-line voucher (ClsCmnCptes::ActualizaStock in run mode: the checks, the look-ups,
// the rows, the stock entry and its number, all written in one transaction) against its floor:
// raw prepared INSERTs of the same stock and entry rows in one transaction, on the same demo
// database, checked to write the same rows. Prints the ratio of their medians at the end.
#include "medianas.h"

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

#include <cstdio>
#include <cstdlib>

namespace {

// Lines per voucher; the grid gets one more row, and Crudo requires the posted voucher to have
// exactly this many stock rows.
constexpr int kLineas = 500;

struct Fixture {
    QTemporaryDir dir;
    Fixture() {
        // Points COTIZACIONES_HOME at the fixture's own temporary folder before the database is
        // created and opened.
        qputenv("COTIZACIONES_HOME", dir.path().toUtf8());
        QStringList scripts;
        for (const char* f : {"company.sql", "demo.sql"})
            scripts << QStringLiteral(COTIZ_SOURCE_DIR "/db/") + QString::fromLatin1(f);
        // The company schema and then the demo data, run in that order into EMPRESA.db; any error
        // text aborts.
        if (!platform::db::createSqliteDatabase(dir.filePath(QStringLiteral("EMPRESA.db")), scripts)
                 .isEmpty())
            std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = QStringLiteral("sqlite:") + dir.path();
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
        // Opens the global connection on that file; an open flag that stays false aborts.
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
    // Seven codes taken in turn by row number: row f uses articulos[f % 7], so row 1 gets 3002 and
    // row 7 gets 3001.
    static const char* articulos[] = {"3001", "3002", "3003", "3005", "3006", "3008", "3009"};
    // Rows 1 to kLineas hold the lines; row 0 is sized but never written.
    g.setRows(kLineas + 1);
    g.setCols(ColArt::NumColumnas);
    for (int f = 1; f <= kLineas; ++f) {
        g.setTextMatrix(f, ColArt::Codigo, QString::fromLatin1(articulos[f % 7]));
        g.setTextMatrix(f, ColArt::Descripcion, QStringLiteral("ARTICULO DE PRUEBA ") + QString::number(f));
        g.setTextMatrix(f, ColArt::Unidad, QStringLiteral("UN"));
        // Quantities cycle through 1 to 5: row 4 gets 5, row 5 gets 1.
        g.setTextMatrix(f, ColArt::Cantidad, QString::number(1 + f % 5));
        g.setTextMatrix(f, ColArt::Importe, QStringLiteral("1250,5"));
        g.setTextMatrix(f, ColArt::PrecioSinIva, QStringLiteral("1033,47"));
        g.setTextMatrix(f, ColArt::CostoUnitario, QStringLiteral("800"));
        g.setTextMatrix(f, ColArt::TasaIva, QStringLiteral("21"));
    }
}

// Shared voucher number, raised before each use, so every id in a run is new; the first is 0001
// followed by 00000101 and R.
int gNumero = 100;

QString siguienteId() {
    // Four characters, the number padded to eight digits, then R; characters 4 to 11 are the eight
    // digits that consultaAsiento and the entry rows use.
    return QStringLiteral("0001") + QString::number(++gNumero).rightJustified(8, QLatin1Char('0')) +
           QStringLiteral("R");
}

void BM_ActualizaStock(benchmark::State& state) {
    fixture();
    // The class and grid are built once outside the loop; each iteration posts the same grid under
    // a new id with fresh parameters, and an error aborts instead of being timed as a posting.
    ClsCmnCptes cls;
    platform::Grid g;
    llenaGrilla(g);
    for (auto _ : state) {
        ClsCmnCptes::ParametrosStock p;
        p.IdDeposito = QStringLiteral("1");
        cls.ActualizaStock(g, QStringLiteral("RM"), siguienteId(), QStringLiteral("0"),
                           QStringLiteral("14/12/26"), p);
        if (p.HayError) std::abort();
    }
}

// The rows of one posted voucher, to insert again under other ids.
struct Filas {
    QStringList columnas;
    QList<QVariantList> valores;
};

// Reads the column names once, then each row by its storage class: NULL as an empty QVariant,
// INTEGER as qlonglong, FLOAT as double, anything else as text, so inserta binds nulls, integers,
// reals and text back as they were read.
Filas leeFilas(sqlite3* db, const char* sql) {
    Filas f;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        f.columnas << QString::fromUtf8(sqlite3_column_name(st, c));
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                fila << QVariant();
                break;
            case SQLITE_INTEGER:
                fila << qlonglong(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                fila << sqlite3_column_double(st, c);
                break;
            default:
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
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
        // Names are double-quoted because some, such as NUMERO ASIENTO, contain a space; there is
        // one ? per column in the same order, so column c binds at c + 1.
        nombres << QLatin1Char('"') + c + QLatin1Char('"');
    }
    const QByteArray sql =
        (QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
         QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) std::abort();
    return st;
}

// Inserts the rows again, with column `columnaId` set to `id` (and `columnaNumero`, when there is
// one, to `numero`).
void inserta(sqlite3_stmt* st, const Filas& f, int columnaId, const QString& id, int columnaNumero = -1,
             qlonglong numero = 0) {
    // Reset before each row, which also readies the statement after the previous call's last step;
    // every column is bound on every row, so no earlier binding survives.
    for (const QVariantList& fila : f.valores) {
        sqlite3_reset(st);
        for (int c = 0; c < fila.size(); ++c) {
            // The id and the number replace the read values; columnaNumero's default of -1 matches
            // no column, so by default only the id is replaced.
            const QVariant v = c == columnaId       ? QVariant(id)
                               : c == columnaNumero ? QVariant(numero)
                                                    : fila[c];
            if (v.isNull())
                sqlite3_bind_null(st, c + 1);
            else if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, c + 1, v.toDouble());
            else {
                const QByteArray t = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because t is
                // destroyed at the end of this block, before the step.
                sqlite3_bind_text(st, c + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
    }
}

// One untimed posting of the standard grid, used to seed Crudo's rows and in comprobar.
void postear(const QString& id) {
    ClsCmnCptes cls;
    platform::Grid g;
    llenaGrilla(g);
    ClsCmnCptes::ParametrosStock p;
    p.IdDeposito = QStringLiteral("1");
    cls.ActualizaStock(g, QStringLiteral("RM"), id, QStringLiteral("0"), QStringLiteral("14/12/26"), p);
    if (p.HayError) std::abort();
}

QString consultaStock(const QString& id) {
    // Ordered by rowid so the rows of two vouchers line up when filasDe compares them.
    return QStringLiteral("SELECT * FROM V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '") + id +
           QStringLiteral("' ORDER BY rowid");
}
QString consultaAsiento(const QString& id) {
    // Entries are found by the eight-digit part of the id: for 000100000101R, mid(4, 8) gives
    // 00000101.
    return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE NUMERO = '") + id.mid(4, 8) +
           QStringLiteral("' ORDER BY rowid");
}

void quitar(Filas& f, const QString& columna) {
    // A missing column leaves f unchanged; otherwise the same index is removed from the names and
    // from every row, which keeps them aligned.
    const int c = int(f.columnas.indexOf(columna));
    if (c < 0) return;
    f.columnas.removeAt(c);
    for (QVariantList& fila : f.valores)
        fila.removeAt(c);
}

// The floor: its own connection, and the rows of one posting read back whole, to be inserted
// again under other ids with statements prepared once.
struct Crudo {
    sqlite3* db = nullptr;
    Filas stock, asiento;
    sqlite3_stmt* insStock = nullptr;
    sqlite3_stmt* insAsiento = nullptr;
    // The entry's number is reserved as the posting reserves it: the counter moved on and the
    // number recorded.
    sqlite3_stmt* mueveNumerador = nullptr;
    sqlite3_stmt* leeNumerador = nullptr;
    sqlite3_stmt* anotaNumero = nullptr;
    // Positions of the columns to overwrite in each list; numeroAsiento must exist or construction
    // aborts.
    int idStock = -1, idAsiento = -1, numeroAsiento = -1;
    Crudo() {
        // Builds the fixture, then posts one voucher through the program and reads its rows back;
        // it requires exactly kLineas stock rows and at least one entry row.
        fixture();
        const QString origen = siguienteId();
        postear(origen);
        if (sqlite3_open(fixture().dir.filePath(QStringLiteral("EMPRESA.db")).toUtf8().constData(), &db) !=
            SQLITE_OK)
            std::abort();
        platform::sqlite::registerFunctions(db);
        // This connection is separate from the global one, so the busy timeout lets it wait up to
        // five seconds for a lock the other holds instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        stock = leeFilas(db, consultaStock(origen).toUtf8().constData());
        asiento = leeFilas(db, consultaAsiento(origen).toUtf8().constData());
        if (stock.valores.size() != kLineas || asiento.valores.isEmpty()) std::abort();
        insStock = preparaInsert(db, QStringLiteral("V_MV_Stock"), stock.columnas);
        insAsiento = preparaInsert(db, QStringLiteral("MV_ASIENTOS"), asiento.columnas);
        idStock = int(stock.columnas.indexOf(QStringLiteral("IDCOMPROBANTE")));
        idAsiento = int(asiento.columnas.indexOf(QStringLiteral("NUMERO")));
        numeroAsiento = int(asiento.columnas.indexOf(QStringLiteral("NUMERO ASIENTO")));
        const auto preparar = [this](const char* sql) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
                std::abort();
            return st;
        };
        // The update and the read use the same WHERE, so the read returns the counter value this
        // transaction just moved.
        const char* donde = " WHERE PERIODO = 2026 AND MES_OPERATIVO = 12 AND TIPO_REG = 'RS'";
        mueveNumerador =
            preparar(QByteArray(QByteArray("UPDATE TA_NUMERADOR_ASIENTOS SET ULTIMO = ULTIMO + 1") + donde)
                         .constData());
        leeNumerador =
            preparar(QByteArray(QByteArray("SELECT ULTIMO FROM TA_NUMERADOR_ASIENTOS") + donde).constData());
        anotaNumero =
            preparar("INSERT INTO MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], "
                     "TC, IDCOMPROBANTE) VALUES (2026, 12, 'RS', ?, '  RM', ?)");
        if (numeroAsiento < 0) std::abort();
    }
    void insertar(const QString& id) {
        // BEGIN IMMEDIATE takes the write lock at the start, so the counter it moves and the
        // number it reads and records stay within this transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (sqlite3_step(mueveNumerador) != SQLITE_DONE || sqlite3_step(leeNumerador) != SQLITE_ROW)
            std::abort();
        // Read before the reset, which would discard the row; for example, ULTIMO going from 41 to
        // 42 gives 42 as the entry number.
        const qlonglong numero = sqlite3_column_int64(leeNumerador, 0);
        sqlite3_reset(mueveNumerador);
        sqlite3_reset(leeNumerador);
        sqlite3_bind_int64(anotaNumero, 1, numero);
        const QByteArray idTexto = id.toUtf8();
        sqlite3_bind_text(anotaNumero, 2, idTexto.constData(), int(idTexto.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(anotaNumero) != SQLITE_DONE) std::abort();
        sqlite3_reset(anotaNumero);
        inserta(insStock, stock, idStock, id);
        // Entry rows take the id's eight-digit part under NUMERO and the reserved number under
        // NUMERO ASIENTO, which is how consultaAsiento finds them.
        inserta(insAsiento, asiento, idAsiento, id.mid(4, 8), numeroAsiento, numero);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
};

Crudo& crudo() {
    static Crudo c;
    return c;
}

void BM_InsertsPreparados(benchmark::State& state) {
    // Fetched outside the loop, so the seeding posting and the preparing are not timed.
    Crudo& c = crudo();
    for (auto _ : state)
        c.insertar(siguienteId());
}

BENCHMARK(BM_ActualizaStock)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_InsertsPreparados)->Unit(benchmark::kMillisecond)->MinTime(1);

// A voucher's stock and entry rows as text, without the columns that name the voucher or
// number the rows and the entry.
QString filasDe(const QString& id) {
    QString texto;
    // Stock rows, then entry rows, each column written as name=value followed by a bar, with a
    // newline after each table.
    for (const QString& sql : {consultaStock(id), consultaAsiento(id)}) {
        Filas f = leeFilas(crudo().db, sql.toUtf8().constData());
        // Dropped because the two vouchers get different ids and numbers; every other column must
        // match.
        for (const char* fuera : {"ID", "IDCOMPROBANTE", "NUMERO", "NUMERO ASIENTO"})
            quitar(f, QString::fromLatin1(fuera));
        for (const QVariantList& fila : f.valores)
            for (int c = 0; c < fila.size(); ++c)
                texto += f.columnas[c] + QLatin1Char('=') + fila[c].toString() + QLatin1Char('|');
        texto += QLatin1Char('\n');
    }
    return texto;
}

// The posting and its floor write the same rows; checked before anything is timed.
void comprobar() {
    fixture();
    // Two fresh ids, so neither side collides with earlier postings or with each other.
    const QString programa = siguienteId(), piso = siguienteId();
    postear(programa);
    crudo().insertar(piso);
    // Each reserved its entry's number.
    const auto numeros = [](const QString& id) {
        // Counts the reservation rows recorded for an id; each side must have exactly one.
        return leeFilas(crudo().db,
                        (QStringLiteral("SELECT 1 FROM MV_ASIENTOS_NUMEROS WHERE IDCOMPROBANTE = '") + id +
                         QLatin1Char('\''))
                            .toUtf8()
                            .constData())
            .valores.size();
    };
    // The bar count needs at least one column per stock line, which stops two empty or short texts
    // from comparing equal.
    if (filasDe(programa) != filasDe(piso) || filasDe(piso).count(QLatin1Char('|')) < kLineas ||
        numeros(programa) != 1 || numeros(piso) != 1) {
        std::fprintf(stderr, "the posting and its floor wrote different rows\n");
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::inicializar(argc, argv);
    // Runs before timing, so a mismatch aborts first, and it builds the fixture and Crudo that the
    // benchmarks then reuse.
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("post 500 lines", "BM_ActualizaStock", "BM_InsertsPreparados");
    benchmark::Shutdown();
    return 0;
}
