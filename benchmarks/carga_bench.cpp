// Loading a stored voucher of 1,000 article lines into laid-out grids, against its floor: one raw
// SQLite join of the lines with their articles, article types and whether they have unit
// equivalences, named columns, prepared once, the same rows copied into a grid of the same
// layout. The loader looks every article up and works out each row's quantities, prices and
// packaging. Both are checked to put the same articles in the same rows; the ratio of their
// medians is printed at the end, with the program's own plain recordset loop as a second figure.
#include "medianas.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitebuild.h"
#include "platform/grid/grid.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "shell/globales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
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
    QString path;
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
        path = dir.filePath(QStringLiteral("EMPRESA.db"));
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

// The article codes of the grid's rows, to check that both sides filled the same rows.
QStringList codigos(const platform::Grid& g) {
    QStringList out;
    for (int f = 1; f < g.rows(); ++f)
        out << platform::trimBlanks(g.textMatrix(f, ColArt::Codigo));
    return out;
}

void cargar(ClsCmnCptes& c, platform::Grid& tareas, platform::Grid& articulos, platform::Grid& otros) {
    c.InicializaGrids(&tareas, &articulos, &otros, nullptr, nullptr, nullptr, Medidor(),
                      QStringLiteral("FC"));
    c.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000901A"), QStringLiteral("0"),
                              &tareas, &articulos, &otros);
    if (articulos.rows() != kLineas + 2) std::abort();
}

void BM_Loader(benchmark::State& state) {
    empresa();
    ClsCmnCptes c;
    for (auto _ : state) {
        platform::Grid tareas, articulos, otros;
        cargar(c, tareas, articulos, otros);
    }
}

// The floor's connection and its join, opened and prepared once.
struct Crudo {
    sqlite3* db = nullptr;
    sqlite3_stmt* lineas = nullptr;
    Crudo() {
        if (sqlite3_open(empresa().path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
        platform::sqlite::registerFunctions(db);
        const char* sql =
            "SELECT L.IdArticulo, L.Descripcion, L.IdUnidad, L.cantidad, L.Importe, L.Importe_S_IVA, "
            "L.Impuestos, "
            "L.Costo, L.Total, L.TotalFinal, L.alicIva, L.IdLista, L.Nro_Lote, L.Secuencia, A.DESCRIPCION, "
            "A.IDUNIDAD, A.Presentacion, A.UsaLote, A.TasaIVA, A.COSTO, T.Descripcion, "
            "EXISTS (SELECT 1 FROM S_TA_EQUIV E WHERE E.IdArticulo = L.IdArticulo) "
            "FROM V_MV_CPTEINSUMOS L LEFT JOIN V_MA_ARTICULOS A ON A.IDARTICULO = L.IdArticulo "
            "LEFT JOIN V_TA_TipoArticulo T ON T.IdTipo = A.idTipo "
            "WHERE L.TC = ?1 AND L.IDCOMPROBANTE = ?2 AND L.IdComplemento = 0 ORDER BY L.ID";
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &lineas, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
    }
};

Crudo& crudo() {
    static Crudo c;
    return c;
}

// The rows of the join copied into a grid of the articles layout, one cell per column read.
void cargarCrudo(platform::Grid& articulos) {
    sqlite3_stmt* st = crudo().lineas;
    sqlite3_bind_text(st, 1, "  FC", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "000100000901A", -1, SQLITE_STATIC);
    int fila = 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (fila > 1) articulos.setRows(articulos.rows() + 1);
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            articulos.setTextMatrix(
                fila, c,
                platform::trimBlanks(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c))));
        ++fila;
    }
    sqlite3_reset(st);
    articulos.setRows(articulos.rows() + 1);
    if (articulos.rows() != kLineas + 2) std::abort();
}

void BM_JoinCrudo(benchmark::State& state) {
    empresa();
    for (auto _ : state) {
        platform::Grid articulos(2, ColArt::NumColumnas);
        cargarCrudo(articulos);
    }
}

// The same rows read into a grid with the program's own recordset: one query, every field of a
// line copied.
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

// Both sides put the same articles in the same rows; checked before anything is timed.
void comprobar() {
    empresa();
    ClsCmnCptes c;
    platform::Grid tareas, articulos, otros;
    cargar(c, tareas, articulos, otros);
    platform::Grid crudos(2, ColArt::NumColumnas);
    cargarCrudo(crudos);
    if (codigos(articulos) != codigos(crudos) || codigos(crudos).count(QString()) != 1) {
        std::fprintf(stderr, "the loader and its floor filled different rows\n");
        std::abort();
    }
}

BENCHMARK(BM_Loader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCrudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::inicializar(argc, argv, 10);
    comprobar();
    bench::Medianas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    reporte.cociente("load 1,000 lines", "BM_Loader", "BM_JoinCrudo");
    reporte.cociente("load / recordset loop", "BM_Loader", "BM_PlainLoop");
    benchmark::Shutdown();
    return 0;
}
