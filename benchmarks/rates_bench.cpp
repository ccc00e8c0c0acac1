// The main job of the rate table against raw SQLite doing the same work, each pair measured in
// one run and checked to leave the same rows:
// - filling ten years of missing days (3,652 rows) against the same INSERTs in one transaction;
// - the cost recalculation of 10,000 articles with 5 inputs each against one set-based UPDATE;
// - replicating 1,000 changed rows against reading the target's and the company's rows and a
//   prepared UPDATE by key of each changed row in one transaction.
// The raw side keeps its connections open and its statements prepared, as the program keeps
// its connection. The ratios of the medians are printed at the end.
#include "medianas.h"

#include "rates/cotizaciones.h"
#include "rates/modgruposemp.h"
#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/db/sqlitebuild.h"
#include "platform/regional.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "shell/globales.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDias = 3652;

QString leer(const char* archivo) {
    QFile f(QStringLiteral(COTIZ_SOURCE_DIR "/db/") + QLatin1String(archivo));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return QString::fromUtf8(f.readAll());
}

// The company and group databases in a folder of their own, the company opened as gDB.
struct Bases {
    QTemporaryDir dir;
    QString servidor;

    Bases() {
        servidor = QStringLiteral("sqlite:") + dir.path();
        QString articulos =
            QStringLiteral("INSERT INTO TA_MONEDAS VALUES ('   1','PESO'),('   2','DOLAR');"
                           "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, ValorAux) VALUES "
                           "('GRP_DESHABILITADO','DATOS','0',NULL),"
                           "('GRP_TABLAS','DATOS','','|TA_COTIZACION|'),"
                           "('GRP_TIPOS','DATOS','111',NULL),"
                           "('GRP_SERVER','DATOS','") +
            servidor +
            QStringLiteral("',NULL),('GRP_BASE','DATOS','GRUPO',NULL),('GRP_USER','DATOS','GRUPO',NULL);");
        // Raw materials: every other one held in dollars, some counted in a unit with an
        // equivalence to their base unit (2 or 5 of it make one).
        articulos += QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, ActualizaCosto) "
            "SELECT printf('%25d', i), 'Insumo ' || i, '  KG', CASE i % 2 WHEN 0 THEN '   2' ELSE '   1' "
            "END, "
            "(i % 97) + 0.25, 0 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO S_TA_EQUIV SELECT printf('%25d', i), '  KG', '  GR', CASE i % 3 WHEN 0 THEN 5 ELSE "
            "2 END "
            "FROM n WHERE i % 4 = 0;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, ActualizaCosto) "
            "SELECT printf('%25d', 1000 + i), 'Articulo ' || i, '  UN', '   1', 0, 1 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000), "
            "k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 4) "
            "INSERT INTO V_MA_INSUMOS SELECT printf('%25d', 1000 + i), printf('%25d', 1 + (i * 7 + j * 31) % "
            "200), "
            "CASE WHEN (1 + (i * 7 + j * 31) % 200) % 4 = 0 THEN '  GR' ELSE '  KG' END, 1 + (i + j) % 3 "
            "FROM n, k;");
        const QString error = platform::db::createSqliteDatabaseFromText(
            dir.filePath(QStringLiteral("EMPRESA.db")), {leer("company.sql"), articulos});
        if (!error.isEmpty()) std::abort();
        if (!platform::db::createSqliteDatabaseFromText(dir.filePath(QStringLiteral("GRUPO.db")),
                                                        {leer("group.sql")})
                 .isEmpty())
            std::abort();
        DB_Dll& db = ModGlobal::gDB;
        db.gServidor = servidor;
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
        db.OpenServerADODB(false, 3, QString(), true, false);
        if (!db.gOpenFlag) std::abort();
        ModGlobal::gUsaMultiplesMonedas = true;
    }

    QString ruta(const char* base) const { return dir.filePath(QLatin1String(base) + QStringLiteral(".db")); }
};

Bases& bases() {
    static Bases b;
    return b;
}

// A raw connection to one of the files, with the collation the schema names.
sqlite3* crudo(const char* base) {
    sqlite3* db = nullptr;
    if (sqlite3_open(bases().ruta(base).toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    platform::sqlite::registerFunctions(db);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* preparar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
    return st;
}

void ejecutar(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
}

// A table's rows as one text, to check that both sides of a pair did the same work.
QString volcado(const char* base, const char* sql) {
    sqlite3* db = crudo(base);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QString texto;
    if (sqlite3_step(st) == SQLITE_ROW)
        texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return texto;
}

void igualesOAbortar(const char* que, const QString& nuestro, const QString& crudo) {
    if (nuestro == crudo && !nuestro.isEmpty()) return;
    std::fprintf(stderr, "%s: the program and the baseline left different rows\n", que);
    std::abort();
}

// ---- filling missing days

const char* kFilasCotizacion =
    "SELECT group_concat(FECHA_HORA || Moneda1 || Moneda2 || Moneda3 || Moneda4 || Moneda5, ';') FROM "
    "(SELECT * FROM TA_COTIZACION ORDER BY FECHA_HORA)";

QDateTime desdeDelRelleno() {
    return QDateTime(platform::clock::today().addDays(-kDias), QTime(0, 0));
}

void vaciarCotizaciones() {
    sqlite3* db = crudo("EMPRESA");
    ejecutar(db, "DELETE FROM TA_COTIZACION");
    sqlite3_close(db);
}

// The raw side's connections and statements, opened and prepared once.
struct Crudo {
    sqlite3* empresa = crudo("EMPRESA");
    sqlite3* grupo = crudo("GRUPO");
    sqlite3_stmt* ultimo = preparar(
        empresa, "SELECT * FROM TA_COTIZACION WHERE FECHA_HORA <= ? ORDER BY FECHA_HORA DESC LIMIT 1");
    sqlite3_stmt* alta =
        preparar(empresa, "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, "
                          "Moneda5) VALUES (?, 1.0, 1.0, 1.0, 1.0, 1.0)");
    sqlite3_stmt* dolar = preparar(
        empresa, "SELECT Moneda2 FROM TA_COTIZACION WHERE FECHA_HORA <= ? ORDER BY FECHA_HORA DESC LIMIT 1");
    sqlite3_stmt* costos = preparar(
        empresa,
        "UPDATE V_MA_ARTICULOS SET COSTO = (SELECT SUM(I.Cantidad * (CASE WHEN B.MONEDA = '   2' THEN "
        "B.COSTO * ?1 "
        "ELSE B.COSTO END) / IFNULL(E.Coeficiente, 1)) FROM V_MA_INSUMOS I JOIN V_MA_ARTICULOS B ON "
        "B.IDARTICULO = "
        "I.IdArticuloInsumo LEFT JOIN S_TA_EQUIV E ON E.IdArticulo = I.IdArticuloInsumo AND E.IDUNIDAD = "
        "B.IDUNIDAD "
        "AND E.IDUNIDAD_EQUIV = I.IdUnidadInsumo WHERE I.IDARTICULO = V_MA_ARTICULOS.IDARTICULO) "
        "WHERE ActualizaCosto = 1 AND MONEDA = '   1' AND EXISTS (SELECT 1 FROM V_MA_INSUMOS I2 WHERE "
        "I2.IDARTICULO = V_MA_ARTICULOS.IDARTICULO)");
    sqlite3_stmt* origen =
        preparar(empresa, "SELECT FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 FROM "
                          "TA_COTIZACION WHERE FECHA_HORA >= ?");
    sqlite3_stmt* destino =
        preparar(grupo, "SELECT FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 FROM "
                        "TA_COTIZACION WHERE FECHA_HORA >= ?");
    sqlite3_stmt* cambio =
        preparar(grupo, "UPDATE TA_COTIZACION SET Moneda1 = ?2, Moneda2 = ?3, Moneda3 = ?4, "
                        "Moneda4 = ?5, Moneda5 = ?6 WHERE FECHA_HORA = ?1");
};

Crudo& crudos() {
    static Crudo c;
    return c;
}

void rellenarCrudo() {
    Crudo& c = crudos();
    // What the program reads first: the newest day up to today.
    const QByteArray hoy = platform::clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    sqlite3_bind_text(c.ultimo, 1, hoy.constData(), -1, SQLITE_TRANSIENT);
    benchmark::DoNotOptimize(sqlite3_step(c.ultimo));
    sqlite3_reset(c.ultimo);
    ejecutar(c.empresa, "BEGIN");
    const QDate primero = desdeDelRelleno().date().addDays(1);
    for (int d = 0; d < kDias; ++d) {
        const QByteArray dia = primero.addDays(d).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(c.alta, 1, dia.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(c.alta) != SQLITE_DONE) std::abort();
        sqlite3_reset(c.alta);
    }
    ejecutar(c.empresa, "COMMIT");
}

void rellenarPrograma() {
    Cotizaciones::LlenarHuecos(desdeDelRelleno(), QDateTime(platform::clock::today(), QTime(0, 0)));
}

void BM_RellenoPrograma(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vaciarCotizaciones();
        state.ResumeTiming();
        rellenarPrograma();
    }
}

void BM_RellenoCrudo(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vaciarCotizaciones();
        state.ResumeTiming();
        rellenarCrudo();
    }
}

// ---- cost recalculation

const char* kCostos = "SELECT group_concat(IDARTICULO || '=' || COSTO, ';') FROM "
                      "(SELECT * FROM V_MA_ARTICULOS WHERE ActualizaCosto = 1 ORDER BY IDARTICULO)";

void borrarCostos() {
    sqlite3* db = crudo("EMPRESA");
    ejecutar(db, "UPDATE V_MA_ARTICULOS SET COSTO = 0 WHERE ActualizaCosto = 1");
    sqlite3_close(db);
}

void recalcularCrudo() {
    Crudo& c = crudos();
    // Today's dollar, then the costs of every article with inputs in one statement.
    const QByteArray hoy = platform::clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    sqlite3_bind_text(c.dolar, 1, hoy.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(c.dolar) != SQLITE_ROW) std::abort();
    const double dolar = sqlite3_column_double(c.dolar, 0);
    sqlite3_reset(c.dolar);
    sqlite3_bind_double(c.costos, 1, dolar);
    if (sqlite3_step(c.costos) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(c.empresa));
        std::abort();
    }
    sqlite3_reset(c.costos);
}

void recalcularPrograma() {
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    if (!RT_ARTICULOS::ActualizaCostosArticulos(nullptr)) std::abort();
}

void BM_RecalculoPrograma(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        borrarCostos();
        RT_ARTICULOS::LiberarTotales(); // each run reads its pricing settings, as a first run does
        state.ResumeTiming();
        recalcularPrograma();
    }
}

void BM_RecalculoCrudo(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        borrarCostos();
        state.ResumeTiming();
        recalcularCrudo();
    }
}

// ---- replication

// The first of the days replicated, worked out before the clock runs.
QString gDesdeReplica;

QString desdeReplica() {
    return volcado("EMPRESA", "SELECT min(FECHA_HORA) FROM (SELECT FECHA_HORA FROM TA_COTIZACION ORDER BY "
                              "FECHA_HORA DESC LIMIT 1000)");
}

// The company's last 1,000 days, and the group's same days with other rates.
void prepararReplica() {
    sqlite3* grupo = crudo("GRUPO");
    ejecutar(grupo, "DELETE FROM TA_COTIZACION");
    const QByteArray adjuntar =
        QByteArray("ATTACH DATABASE '") + bases().ruta("EMPRESA").toUtf8() + "' AS empresa";
    ejecutar(grupo, adjuntar.constData());
    ejecutar(
        grupo,
        "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
        "SELECT FECHA_HORA, 1, 9, 9, 9, 9 FROM empresa.TA_COTIZACION ORDER BY FECHA_HORA DESC LIMIT 1000");
    ejecutar(grupo, "DETACH DATABASE empresa");
    sqlite3_close(grupo);
    gDesdeReplica = desdeReplica();
}

void replicarPrograma() {
    const QDate desde = QDate::fromString(gDesdeReplica.left(10), QStringLiteral("yyyy-MM-dd"));
    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 2, QString(), QString(), QString(),
                                     QString(), QString(), QString(),
                                     QStringLiteral("FECHA_HORA >= ") + Cotizaciones::FechaSql(desde));
}

// The same reads and writes as the program: the target's rows and the company's, each company
// row that differs from the target's row of its day written with a prepared UPDATE by key, all in
// one transaction.
void replicarCrudo() {
    Crudo& c = crudos();
    const QByteArray desde = gDesdeReplica.toUtf8();
    struct Tasas {
        double m[5];
    };
    QHash<QByteArray, Tasas> enDestino;
    sqlite3_bind_text(c.destino, 1, desde.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(c.destino) == SQLITE_ROW) {
        Tasas t;
        for (int k = 0; k < 5; ++k)
            t.m[k] = sqlite3_column_double(c.destino, k + 1);
        enDestino.insert(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(c.destino, 0))), t);
    }
    sqlite3_reset(c.destino);
    sqlite3_bind_text(c.origen, 1, desde.constData(), -1, SQLITE_TRANSIENT);
    ejecutar(c.grupo, "BEGIN");
    while (sqlite3_step(c.origen) == SQLITE_ROW) {
        const auto t =
            enDestino.constFind(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(c.origen, 0))));
        bool igual = t != enDestino.constEnd();
        for (int k = 0; igual && k < 5; ++k)
            igual = t->m[k] == sqlite3_column_double(c.origen, k + 1);
        if (igual) continue;
        for (int k = 0; k < 6; ++k)
            sqlite3_bind_value(c.cambio, k + 1, sqlite3_column_value(c.origen, k));
        if (sqlite3_step(c.cambio) != SQLITE_DONE) std::abort();
        sqlite3_reset(c.cambio);
    }
    sqlite3_reset(c.origen);
    ejecutar(c.grupo, "COMMIT");
}

void BM_ReplicaPrograma(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepararReplica();
        state.ResumeTiming();
        replicarPrograma();
    }
}

void BM_ReplicaCrudo(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepararReplica();
        state.ResumeTiming();
        replicarCrudo();
    }
}

const char* kFilasGrupo =
    "SELECT group_concat(FECHA_HORA || Moneda1 || Moneda2 || Moneda3 || Moneda4 || Moneda5, ';') "
    "FROM (SELECT * FROM TA_COTIZACION ORDER BY FECHA_HORA)";

// Both sides of every pair leave the same rows; checked once before anything is timed.
void comprobar() {
    vaciarCotizaciones();
    rellenarPrograma();
    const QString nuestro = volcado("EMPRESA", kFilasCotizacion);
    vaciarCotizaciones();
    rellenarCrudo();
    igualesOAbortar("relleno", nuestro, volcado("EMPRESA", kFilasCotizacion));
    // Rates of the last 1,000 days that differ day by day, for the replication and the dollar.
    sqlite3* db = crudo("EMPRESA");
    ejecutar(db, "UPDATE TA_COTIZACION SET Moneda2 = 1000 + ID % 100, Moneda3 = 1100 + ID % 50");
    sqlite3_close(db);

    borrarCostos();
    recalcularPrograma();
    const QString costos = volcado("EMPRESA", kCostos);
    borrarCostos();
    recalcularCrudo();
    igualesOAbortar("recalculo", costos, volcado("EMPRESA", kCostos));

    prepararReplica();
    replicarPrograma();
    const QString replica = volcado("GRUPO", kFilasGrupo);
    prepararReplica();
    replicarCrudo();
    igualesOAbortar("replica", replica, volcado("GRUPO", kFilasGrupo));
}

BENCHMARK(BM_RellenoPrograma)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_RellenoCrudo)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_RecalculoPrograma)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_RecalculoCrudo)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ReplicaPrograma)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ReplicaCrudo)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setRegional(platform::RegionalSettings::argentina());
    bench::inicializar(argc, argv);
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("fill (3,652 days)", "BM_RellenoPrograma", "BM_RellenoCrudo");
    reporte.cociente("cost recalculation", "BM_RecalculoPrograma", "BM_RecalculoCrudo");
    reporte.cociente("replicate 1,000 rows", "BM_ReplicaPrograma", "BM_ReplicaCrudo");
    benchmark::Shutdown();
    return 0;
}
