// A whole purchase as a purchases program handles it: the stored invoice of the demo (two drills
// by serial number and five ledgers, entered without prices) loaded into the grids, its figures
// taken from the VAT purchase book in the totals dialog, where they were typed by hand, and its
// stock posted: one row per serial number, the ledgers in one row, no accounting entry.
#include "vouchers/totals/clstotales.h"

#include "cargado.h"
#include "pordialogo.h"

#include "vouchers/engine/clscmncptes.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;
using platform::Currency;
using testsupport::ScriptedOperator;

const QString kCompra = QStringLiteral("000300000120A");

// The session of user DEMO that a posting reads, put back afterwards.
class Sesion {
public:
    Sesion() : unegocio_(ModGlobal::gUNegocio), caja_(ModGlobal::gCaja), periodo_(ModGlobal::gPeriodo) {
        ModGlobal::gUNegocio = QStringLiteral("   1");
        ModGlobal::gCaja = QStringLiteral("1");
        ModGlobal::gPeriodo = 2026;
    }
    ~Sesion() {
        ModGlobal::gUNegocio = unegocio_;
        ModGlobal::gCaja = caja_;
        ModGlobal::gPeriodo = periodo_;
    }

private:
    QString unegocio_, caja_;
    qint16 periodo_;
};

// What the totals dialog was handed, noted while it is shown.
struct Entregado {
    int mostrado = 0;
    Currency netoGravado, netoNoGravado, iva, percIb, percIva, total;
    QString alicuota;
    bool totalManual = false;
};

class CompraConLibro : public PorDialogoDemo {
protected:
    QString filas(const QString& consulta) {
        return valor(QStringLiteral("SELECT group_concat(l, char(10)) FROM (") + consulta + QLatin1Char(')'))
            .toString();
    }
};

// The columns of an article row that the load fills from the line and the article: code,
// description, unit, quantity, coefficient, base unit, unit price, total, final total, serial and
// lot flags, lots, serials, quantity to apply, VAT rate, cost and the voucher it came from.
QString fila(const platform::Grid& g, int r) {
    QStringList c;
    for (int col :
         {ColArt::Codigo, ColArt::Descripcion, ColArt::Unidad, ColArt::Cantidad, ColArt::Coeficiente,
          ColArt::UnidadBase, ColArt::Importe, ColArt::Total, ColArt::TotalFinal, ColArt::PideSerie,
          ColArt::PideLote, ColArt::NroLote, ColArt::NroSerie, ColArt::RestoPorAplicar, ColArt::TasaIva,
          ColArt::CostoUnitario, ColArt::CpteOrigenLinea})
        c << g.textMatrix(r, col);
    return c.join(QLatin1Char('|'));
}

TEST_F(CompraConLibro, CargadaTotalizadaConElLibroYPosteada) {
    Sesion sesion;
    ScriptedOperator op;

    // ---- loaded: the lines as stored, each article's current cost; the ledger has no rate
    // of its own and takes the general one; one empty row to type into.
    Cargado c(Cargado::DeCompra{}, "FCC", "000300000120A", "P0002");
    ASSERT_EQ(c.articulos.rows(), 4);
    EXPECT_EQ(fila(c.articulos, 1), QStringLiteral("1203|TALADRO PERCUTOR|UN|2|1|UN|0|0|0|-1|0||"
                                                   "|TP-201|TP-202||2|10,5|52000|000300000120A"));
    EXPECT_EQ(fila(c.articulos, 2),
              QStringLiteral("1205|LIBRO CONTABLE|UN|5|1|UN|0|0|0|0|0|||5|21|3000|000300000120A"));
    EXPECT_TRUE(c.articulos.textMatrix(3, ColArt::Codigo).isEmpty());

    // ---- totalled: the lines total nothing, so the dialog opens with what the book holds,
    // the total typed by hand; accepted, it gives 100000 + 10500 + 2500 + 3000.
    clsTotales tot;
    tot.mEsProveedores = true;
    tot.mEsModificacion = true;
    tot.mProveedor = QStringLiteral("P0002");
    tot.mTc = QStringLiteral("FCC");
    tot.mSucursal = kCompra.left(4);
    tot.mNumero = kCompra.mid(4, 8);
    tot.mLetra = kCompra.right(1);
    Entregado visto;
    DialogoDePrueba::operador() = [&visto](DialogoDePrueba& d) {
        ++visto.mostrado;
        visto.netoGravado = d.pNetoGravado;
        visto.netoNoGravado = d.pNetoNoGravado;
        visto.iva = d.pImporteIVA;
        visto.percIb = d.pPercepcionIBrutos;
        visto.percIva = d.pPercepcionIVA;
        visto.alicuota = d.pAlicIVA;
        visto.totalManual = d.pTotalManual;
        d.aceptar();
        visto.total = d.pTotal;
    };
    bool manual = false;
    ASSERT_TRUE(tot.Totalizar(&c.tareas, &c.articulos, &c.otros, QStringLiteral("1"), c.letra, false, false,
                              false, true, QStringLiteral("P0002"), QString(), false, QString(), QString(),
                              &manual));
    ASSERT_TRUE(tot.Aceptar);
    EXPECT_EQ(visto.mostrado, 1);
    EXPECT_EQ(visto.netoGravado, importe("100000"));
    EXPECT_EQ(visto.netoNoGravado, Currency());
    EXPECT_EQ(visto.iva, importe("10500"));
    EXPECT_EQ(visto.percIb, importe("2500"));
    EXPECT_EQ(visto.percIva, importe("3000"));
    EXPECT_EQ(visto.alicuota, QStringLiteral("10,5"));
    EXPECT_TRUE(visto.totalManual);
    EXPECT_TRUE(manual) << "the book's hand-typed total reaches the caller";
    EXPECT_EQ(visto.total, importe("116000"));
    EXPECT_EQ(tot.mTotal, importe("116000"));
    EXPECT_EQ(tot.mNetoGravado, importe("100000"));
    EXPECT_EQ(tot.mImporteIVA, importe("10500"));
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("10,50"));
    EXPECT_EQ(tot.mPercepcionIBrutos, importe("2500"));
    EXPECT_EQ(tot.mPercepcionIVA, importe("3000"));
    EXPECT_DOUBLE_EQ(tot.mTotal.toDouble(),
                     valor(QStringLiteral("SELECT Importe FROM C_MV_CPTE WHERE IDCOMPROBANTE = '") + kCompra +
                           QLatin1Char('\''))
                         .toDouble())
        << "the total the header was stored with";

    // ---- posted: drills and ledgers enter deposit 1 under the purchases motive, on the
    // supplier's account; one row per serial number, the ledgers whole; the position blank as
    // the lines hold it; no complement (a purchase has none: the column keeps its default). A
    // purchase invoice makes no stock entry.
    ClsCmnCptes::ParametrosStock p;
    p.IdDeposito = QStringLiteral("1");
    p.IdMotivoStock = QStringLiteral("2");
    p.Cuenta = QStringLiteral("P0002");
    c.cptes.ActualizaStock(c.articulos, QStringLiteral("FCC"), kCompra, QStringLiteral("0"),
                           QStringLiteral("13/12/26"), p);
    ASSERT_FALSE(p.HayError);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(filas(QStringLiteral(
                        "SELECT trim(TC) || '|' || SECUENCIA || '|' || coalesce(IDCOMPLEMENTO, 'null') || "
                        "'|' || IDDEPOSITO || '|' || '''' || IDPOSICION || '''|' || trim(IDARTICULO) || "
                        "'|' || coalesce(NROLOTE, 'null') || '|' || coalesce(NROSERIE, 'null') || '|' || "
                        "printf('%.10g|%.10g', CANTIDAD, CANTIDADUD) || '|' || IDUNIDADBASE || '|' || "
                        "CUENTAPROVEEDOR || '|' || IDMOTIVOSTOCK || '|' || printf('%.10g|%.10g|%.10g', "
                        "PRECIOVENTA, COSTO, IVARI) AS l FROM V_MV_Stock WHERE IDCOMPROBANTE = '") +
                    kCompra + QStringLiteral("' ORDER BY SECUENCIA"))
                  .toStdString(),
              "FCC|1|0|   1|''|1203|null|                   TP-201|1|1|  UN|P0002|   2|0|52000|10.5\n"
              "FCC|2|0|   1|''|1203|null|                   TP-202|1|1|  UN|P0002|   2|0|52000|10.5\n"
              "FCC|3|0|   1|''|1205|null|null|5|5|  UN|P0002|   2|0|3000|21");
    QString deposito = QStringLiteral("1"), unidad = QStringLiteral("Ignorar");
    for (const char* serie : {"TP-201", "TP-202"})
        EXPECT_DOUBLE_EQ(c.cptes.ObtieneStock(QStringLiteral("1203"), deposito, QStringLiteral("Ignorar"),
                                              QString::fromLatin1(serie), QStringLiteral("Ignorar"), unidad),
                         1)
            << serie;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE SUCURSAL || NUMERO || LETRA = '") +
                    kCompra + QLatin1Char('\''))
                  .toInt(),
              0);
    EXPECT_TRUE(op.shown.empty());
}

} // namespace
