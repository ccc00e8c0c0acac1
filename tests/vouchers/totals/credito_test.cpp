// A delivery note turned into a credit note, from the stored voucher to the rows it leaves: the
// loader's sign inversion, the totals (silently and in the totals dialog), the number, the stock
// rows, the discharge of the inputs and the cost-of-goods entry, saved in one transaction. Every
// figure is worked out here from the voucher's lines, not taken from what the program printed.
#include "vouchers/totals/clstotales.h"

#include "grabar.h"
#include "pordialogo.h"

#include "vouchers/engine/cargasdemo.h"
#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "platform/utiles.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Currency;
using testsupport::ScriptedOperator;

// RM 0001-00000103 R as the loader turns it into a credit note (cargas/remito_a_credito): of 10
// coats 4 were invoiced, so -6 are credited; the 2 caps returned (-2) turn into +2. Prices
// without VAT at 21 %, for a customer of condition 1 (letter A).
struct Linea {
    const char* articulo;
    int cantidad;
    int precio; // without VAT
    int costo;
    const char* cuenta; // accounting account given to the article by this test
};
const Linea kLineas[] = {
    {"2001", -6, 42000, 18500, "1.1.05.10"},
    {"2004", 2, 4800, 1900, "1.1.05.11"},
};
// The inputs of each article (V_MA_INSUMOS of the demo), per unit, in the order they are read.
struct Insumo {
    const char* articulo;
    const char* insumo;
    double porUnidad;
};
const Insumo kInsumos[] = {
    {"2001", "1001", 1.8}, {"2001", "1002", 2},   {"2001", "1003", 1},
    {"2001", "1005", 1.5}, {"2004", "1001", 0.3},
};

Currency pesos(qint64 p) {
    return Currency::fromInteger(p);
}
QString numero(double v) {
    return QString::number(v, 'g', 10);
}

class NotaDeCredito : public PorDialogoDemo {
protected:
    void SetUp() override {
        PorDialogoDemo::SetUp();
        globales_.emplace();
        sesion_.emplace();
        // The coats and caps have no accounting account in the demo: without one there is no
        // cost-of-goods entry to look at.
        for (const Linea& l : kLineas)
            sql(QStringLiteral("UPDATE V_MA_ARTICULOS SET cuentacontableC = '") + QLatin1String(l.cuenta) +
                QStringLiteral("' WHERE trim(IDARTICULO) = '") + QLatin1String(l.articulo) +
                QLatin1Char('\''));
    }
    void TearDown() override {
        sesion_.reset();
        globales_.reset();
        PorDialogoDemo::TearDown();
    }

    // The rows of a query of one text column `l`, joined by line feeds.
    QString filas(const QString& consulta) {
        return valor(QStringLiteral("SELECT group_concat(l, char(10)) FROM (") + consulta + QLatin1Char(')'))
            .toString();
    }
    QVariant valor(const QString& consulta) { return stockdb::consultaDirecta(consulta).value(0); }
    double saldo(const char* articulo) {
        return valor(QStringLiteral("SELECT coalesce(SUM(STOCK), 0) FROM STK_SALDOS_UNIDADES WHERE "
                                    "trim(IDARTICULO) = '") +
                     QLatin1String(articulo) + QStringLiteral("' AND trim(IDDEPOSITO) = '1'"))
            .toDouble();
    }

    // The credit note as its program saves it: the number, then header, stock rows, inputs and
    // the cost-of-goods entry in one transaction. Its id; empty when it was not saved.
    QString grabar(cargasdemo::Cargado& c, const clsTotales& tot) {
        return pruebas::grabarComprobante(
            QStringLiteral("NC"), QStringLiteral("A"),
            [&](const QString& suc, const QString& nro, const QString& letra) {
                const QString id = suc + nro + letra;
                ClsCmnCptes::ParametrosStock p;
                p.IdDeposito = QStringLiteral("1");
                p.IdMotivoStock = QStringLiteral("1");
                p.TcOrigen = QStringLiteral("RM");
                p.ComprobanteOrigen = QStringLiteral("000100000103R");
                p.GeneraSentenciaSQL = true;
                c.cptes.ActualizaStock(c.grillas.articulos, QStringLiteral("NC"), id, QStringLiteral("0"),
                                       QStringLiteral("14/12/26"), p);
                if (p.HayError) throw stockdb::YaAvisado{};
                QString motivo = QStringLiteral("1"), tc = QStringLiteral("NC"), s = suc, n = nro, l = letra;
                bool debito = true, fallo = false;
                const QString asiento =
                    c.cptes.GeneraAsientoStock(c.grillas.articulos, motivo, tc, s, n, l,
                                               QStringLiteral("14/12/26"), debito, 99, 0, nullptr, &fallo);
                if (fallo) throw stockdb::YaAvisado{};
                EXPECT_FALSE(debito) << "a credit note credits the cost of goods sold";
                const QString cabecera =
                    QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, "
                                   "Importe, ANULADA, APROBADO, CondicionIva, IdReparto, Cotizacion, EnComodato, "
                                   "TCORIGEN, COMPROBANTEORIGEN) VALUES ('  NC', ") +
                    stockdb::texto(id) + QStringLiteral(", 0, 'C0001', 'Cliente demo', '2026-12-14T00:00:00', ") +
                    stockdb::numero(tot.mTotal) + QStringLiteral(", 0, 1, '1', 0, 1, 1, '  RM', '000100000103R')");
                return QStringList{cabecera, p.SQLTemp, asiento};
            });
    }

private:
    std::optional<vouchertest::GlobalesDeLaDemo> globales_;
    std::optional<pruebas::SesionDeVenta> sesion_;
};

TEST_F(NotaDeCredito, DelRemitoALosAsientos) {
    // ---- the figures, by hand
    Currency neto, iva, costo;
    for (const Linea& l : kLineas) {
        neto += pesos(qint64(l.cantidad) * l.precio);
        iva += pesos(qint64(l.cantidad) * l.precio * 21 / 100); // whole pesos here
        costo += pesos(qint64(l.cantidad) * l.costo);
    }
    const Currency total = neto + iva;
    ASSERT_EQ(neto, pesos(-242400));  // -252000 + 9600
    ASSERT_EQ(iva, pesos(-50904));    // -52920 + 2016
    ASSERT_EQ(costo, pesos(-107200)); // -111000 + 3800

    ScriptedOperator op;
    const double coatsAntes = saldo("2001"), capsAntes = saldo("2004");

    // ---- loaded: the grids of the case, cell by cell
    const cargasdemo::Caso k = cargasdemo::leeCaso(QStringLiteral("remito_a_credito"));
    ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
    cargasdemo::Cargado c(k);
    cargasdemo::comparaGrillas(k, c.grillas);
    platform::Grid& art = c.grillas.articulos;

    // ---- totalled silently
    {
        clsTotales tot;
        const auto silencioso = tot.ObtieneImporte(&c.grillas.tareas, &art, &c.grillas.otros,
                                                   QStringLiteral("1"), QStringLiteral("A"));
        ASSERT_TRUE(silencioso);
        EXPECT_EQ(*silencioso, total);
        EXPECT_EQ(tot.mNetoGravado, neto);
        EXPECT_EQ(tot.mTotalDebitos, total);
    }

    // ---- totalled in the dialog: what the operator sees, then accepted. A negative total is
    // money given back: the payment tab offers it in cash as change.
    clsTotales tot;
    DialogoDePrueba::operador() = [&](DialogoDePrueba& d) {
        EXPECT_EQ(d.Campo(QStringLiteral("NetoGravado")).Text(), QStringLiteral("-242400,00"));
        EXPECT_EQ(d.Campo(QStringLiteral("ImporteIVA")).Text(), QStringLiteral("-50904,00"));
        EXPECT_EQ(d.Campo(QStringLiteral("TOTAL")).Text(), QStringLiteral("-293.304,00"));
        EXPECT_EQ(d.TxtTot_Debitos.Text(), QStringLiteral("-293304,00"));
        EXPECT_EQ(d.MSFlexGrid2.textMatrix(1, ColPagos::Cuenta), QStringLiteral("EF"));
        EXPECT_EQ(Utiles().TextoAMoneda(d.MSFlexGrid2.textMatrix(1, ColPagos::Importe)), total);
        EXPECT_EQ(d.lblVuelto.Caption(), QStringLiteral("Su vuelto: 293304,00"));
        d.aceptar();
    };
    ASSERT_TRUE(
        tot.Totalizar(&c.grillas.tareas, &art, &c.grillas.otros, QStringLiteral("1"), QStringLiteral("A")));
    ASSERT_TRUE(tot.Aceptar);
    EXPECT_EQ(tot.mNetoGravado, neto);
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(tot.mImporteIVA, iva);
    EXPECT_EQ(tot.mTotal, total);
    EXPECT_EQ(tot.mTotalDebitos, total);
    EXPECT_EQ(tot.mTotalCobrado, total);
    EXPECT_TRUE(tot.mTienePagos);

    // ---- saved
    const QString id = grabar(c, tot);
    ASSERT_EQ(id, QStringLiteral("000100000008A"));
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(
        filas(QStringLiteral("SELECT trim(TC) || '|' || printf('%.10g', Importe) || '|' || trim(TCORIGEN) || "
                             "'|' || COMPROBANTEORIGEN AS l FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") +
              id + QLatin1Char('\'')),
        QStringLiteral("NC|") + numero(total.toDouble()) + QStringLiteral("|RM|000100000103R"));

    // A credit note enters stock (sign +1): each line moves by its own quantity, signed as the
    // loader left it, at its price and cost, from the delivery note.
    QStringList stock;
    int secuencia = 0;
    for (const Linea& l : kLineas)
        stock << QStringLiteral("NC|%1|1|%2|%3|%3|%4|%5|1|RM|000100000103R")
                     .arg(++secuencia)
                     .arg(QLatin1String(l.articulo))
                     .arg(l.cantidad)
                     .arg(l.precio)
                     .arg(l.costo);
    EXPECT_EQ(
        filas(QStringLiteral("SELECT TC || '|' || SECUENCIA || '|' || trim(IDDEPOSITO) || '|' || "
                             "trim(IDARTICULO) || '|' || printf('%.10g', CANTIDAD) || '|' || "
                             "printf('%.10g', CANTIDADUD) || '|' || printf('%.10g', PRECIOVENTA) || '|' || "
                             "printf('%.10g', COSTO) || '|' || ENCOMODATO || '|' || TC_ORIGEN || '|' || "
                             "IDCOMPROBANTE_ORIGEN AS l FROM V_MV_Stock WHERE TC = 'NC' AND "
                             "IDCOMPROBANTE = '") +
              id + QStringLiteral("' ORDER BY SECUENCIA")),
        stock.join(QLatin1Char('\n')));

    // The inputs of the articles move with them, in the same direction, under PE 0001-00000057 X.
    QStringList insumos;
    secuencia = 0;
    for (const Insumo& i : kInsumos)
        for (const Linea& l : kLineas)
            if (QLatin1String(l.articulo) == QLatin1String(i.articulo))
                insumos << QStringLiteral("%1|%2|%3|%4|NC|%5")
                               .arg(++secuencia)
                               .arg(QLatin1String(i.insumo))
                               .arg(numero(l.cantidad * i.porUnidad))
                               .arg(QLatin1String(i.articulo))
                               .arg(id);
    EXPECT_EQ(filas(QStringLiteral("SELECT SECUENCIA || '|' || trim(IDARTICULO) || '|' || "
                                   "printf('%.10g', CANTIDAD) || '|' || CONTROLADOPOR || '|' || TC_ORIGEN || "
                                   "'|' || IDCOMPROBANTE_ORIGEN AS l FROM V_MV_Stock WHERE TC = 'PE' AND "
                                   "IDCOMPROBANTE = '000100000057X' ORDER BY SECUENCIA")),
              insumos.join(QLatin1Char('\n')));
    EXPECT_EQ(saldo("2001") - coatsAntes, kLineas[0].cantidad);
    EXPECT_EQ(saldo("2004") - capsAntes, kLineas[1].cantidad);

    // The cost of goods sold, reversed: voucher CMV 0001-00000001 X of the credit note. The
    // coats' cost is negative and goes to the motive's side (credit); the caps' to the debit;
    // the total is negative, so the motive line (5.1.10, motive 1) stands on the debit side.
    const Currency coats = pesos(qint64(kLineas[0].cantidad) * kLineas[0].costo);
    const Currency caps = pesos(qint64(kLineas[1].cantidad) * kLineas[1].costo);
    EXPECT_EQ(filas(QStringLiteral("SELECT SECUENCIA || '|' || CUENTA || '|' || [DEBE-HABER] || '|' || "
                                   "printf('%.10g', Importe) || '|' || TIPO_REG || '|' || trim(TC_ORIGEN) || "
                                   "'|' || CPTE_ORIGEN AS l FROM MV_ASIENTOS WHERE trim(TC) = 'CMV' AND "
                                   "NUMERO = '00000001' ORDER BY SECUENCIA")),
              QStringLiteral("1|5.1.10|D|%1|RV|NC|%4\n2|1.1.05.10|H|%2|RV|NC|%4\n3|1.1.05.11|D|%3|RV|NC|%4")
                  .arg(numero(-costo.toDouble()))
                  .arg(numero(-coats.toDouble()))
                  .arg(numero(caps.toDouble()))
                  .arg(id));

    // The numbers taken: the credit note's, the inputs' and the entry's, each recorded once.
    for (const char* clave : {"  NC|0001|00000008|A", "  PE|0001|00000057|X", " CMV|0001|00000001|X"}) {
        const QStringList k4 = QString::fromLatin1(clave).split(QLatin1Char('|'));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '") + k4[0] +
                        QStringLiteral("' AND SUCURSAL = '") + k4[1] + QStringLiteral("' AND NUMERO = '") +
                        k4[2] + QStringLiteral("' AND LETRA = '") + k4[3] + QLatin1Char('\''))
                      .toInt(),
                  1)
            << clave;
    }
    EXPECT_TRUE(op.shown.empty());
}

} // namespace
