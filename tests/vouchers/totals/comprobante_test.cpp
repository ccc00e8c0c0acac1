// A whole sale as a voucher program makes it: an order loaded into the grids as an invoice, its
// lots chosen in the lots dialog, its totals accepted in the totals dialog, its number taken, its
// header, stock and cost-of-goods entry saved in one transaction, and the invoice found in the picker.
#include "vouchers/totals/clstotales.h"

#include "cargado.h"
#include "grabar.h"
#include "pordialogo.h"

#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/query/consultas.h"
#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"
#include "vouchers/stock/stockdemo.h"

#include "rates/fallos.h"

#include "support/grillatexto.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace pruebas;
using platform::Currency;
using testsupport::ScriptedOperator;

const QString kPedido = QStringLiteral("000100000120X");

// An order of the registered customer C0001: 45 bottles of wine (held by lots) at 3000 and 21 %,
// 2 hammers at 5000 and 10,5 %, from deposit 1. Net 145000, VAT 28350 + 1050, total 174400.
class Venta : public PorDialogoDemo {
protected:
    void SetUp() override {
        PorDialogoDemo::SetUp();
        sesion_.emplace();
        sql(QStringLiteral(
                "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, "
                "ANULADA, APROBADO, CondicionIva, IdReparto, Cotizacion, EnComodato) VALUES ('  NP', '") +
            kPedido +
            QStringLiteral(
                "', 0, 'C0001', 'Cliente demo', '2026-12-13T00:00:00', 174400, 0, 1, '1', 0, 1, 0)"));
        sql(QStringLiteral("INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, idcomplemento, IdArticulo, "
                           "Secuencia, Descripcion, "
                           "IdUnidad, IdUnidadBase, Equiv_UDBase, CantidadUd, cantidad, cantidadafacturar, "
                           "CANT_BL, CANT_KG, "
                           "CANT_M3, Importe, Importe_S_IVA, Impuestos, iTC, Costo, Total, TotalFinal, "
                           "Exento, alicIva, PorcDto, "
                           "IdDeposito) VALUES "
                           "('  NP', '") +
            kPedido +
            QStringLiteral(
                "', 0, '                     3001', 1, 'VINO MALBEC', '  UN', '  UN', 1, 45, 45, 45, 0, 0, "
                "0, 3630, 3000, 0, 0, 1500, 135000, 163350, 0, 21, 0, '   1'), ('  NP', '") +
            kPedido +
            QStringLiteral(
                "', 0, '                     3006', 2, 'MARTILLO', '  UN', '  UN', 1, 2, 2, 2, 0, 0, 0, "
                "5525, 5000, 0, 0, 2500, 10000, 11050, 0, 10.5, 0, '   1')"));
    }
    void TearDown() override {
        sesion_.reset();
        PorDialogoDemo::TearDown();
    }

    // Lots of each line that asks for them, chosen in the lots dialog as the voucher program
    // asks for them: the line is the grid's current row, the dialog shows the stock of its
    // deposit and the operator accepts its proposal; the lists it gives go into the line.
    static void elegirLotes(ScriptedOperator& op, Cargado& c) {
        op.onModal(QStringLiteral("CargaLotesySeries"), [](QObject* f) {
            auto* d = qobject_cast<CargaLotesySeries*>(f);
            EXPECT_EQ(d->lblArticulo, QStringLiteral("3001 - VINO MALBEC"));
            // Lot, serial, stock and the request spread from the top.
            EXPECT_EQ(testsupport::filas(d->MSFlexGrid1),
                      testsupport::lista({"41||12|12", "L-2401||40|33", "L-2402||25|0", "|||0"}));
            d->CmdAceptar_Click();
            return 1;
        });
        platform::Grid& g = c.articulos;
        for (int f = 1; f < g.rows(); ++f) {
            const QString codigo = g.textMatrix(f, ColArt::Codigo).trimmed();
            const bool lote = DB_Dll::leadingNumber(g.textMatrix(f, ColArt::PideLote)) != 0;
            const bool serie = DB_Dll::leadingNumber(g.textMatrix(f, ColArt::PideSerie)) != 0;
            if (codigo.isEmpty() || (!lote && !serie)) continue;
            g.setRow(f);
            double cantidad = g.textMatrix(f, ColArt::Cantidad).toDouble();
            QString deposito = g.textMatrix(f, ColArt::Deposito), lotes, cantidades;
            c.cptes.PideSerieLote_Salidas(g, codigo, g.textMatrix(f, ColArt::Descripcion).trimmed(), cantidad,
                                          g.textMatrix(f, ColArt::NroLote), g.textMatrix(f, ColArt::NroSerie),
                                          lotes, cantidades, lote, serie, false, &deposito, true);
            g.setTextMatrix(f, ColArt::NroLote, lotes);
            g.setTextMatrix(f, ColArt::NroSerie, cantidades);
        }
    }

    // Saves the invoice as one transaction: its number, header, stock rows and the cost-of-goods
    // entry with their own numbers, all of them or none. The id of the invoice; empty when it
    // was not saved.
    static QString grabar(Cargado& c, const clsTotales& tot) {
        return pruebas::grabarComprobante(
            QStringLiteral("FC"), c.letra, [&](const QString& suc, const QString& nro, const QString& letra) {
                const QString id = suc + nro + letra;
                ClsCmnCptes::ParametrosStock p;
                p.IdDeposito = QStringLiteral("1");
                p.IdMotivoStock = QStringLiteral("1");
                p.TcOrigen = QStringLiteral("NP");
                p.ComprobanteOrigen = kPedido;
                p.GeneraSentenciaSQL = true;
                c.cptes.ActualizaStock(c.articulos, QStringLiteral("FC"), id, QStringLiteral("0"),
                                       QStringLiteral("14/12/26"), p);
                if (p.HayError) throw stockdb::YaAvisado{};
                QString motivo = QStringLiteral("1"), tc = QStringLiteral("FC"), s = suc, n = nro, l = letra;
                bool debito = false, fallo = false;
                const QString asiento = c.cptes.GeneraAsientoStock(
                    c.articulos, motivo, tc, s, n, l, QStringLiteral("14/12/26"), debito, 99, 0, nullptr, &fallo);
                if (fallo) throw stockdb::YaAvisado{};
                const QString cabecera =
                    QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, "
                                   "Importe, ANULADA, APROBADO, CondicionIva, IdReparto, Cotizacion, EnComodato, "
                                   "TCORIGEN, COMPROBANTEORIGEN) VALUES (") +
                    stockdb::texto(stockdb::tc4(QStringLiteral("FC"))) + QLatin1Char(',') + stockdb::texto(id) +
                    QStringLiteral(", 0, 'C0001', 'Cliente demo', '2026-12-14T00:00:00', ") +
                    stockdb::numero(tot.mTotal) + QStringLiteral(", 0, 1, '1', 0, 1, 0, ") +
                    stockdb::texto(stockdb::tc4(QStringLiteral("NP"))) + QLatin1Char(',') +
                    stockdb::texto(kPedido) + QLatin1Char(')');
                return QStringList{cabecera, p.SQLTemp, asiento};
            });
    }

    // What the picker lists of the invoices whose number holds `numero`: "id|amount" each.
    static QStringList enElSelector(const QString& numero) {
        QString tc = QStringLiteral("FC"), filtro;
        platform::db::Recordset rs;
        QStringList filas;
        if (Consultas::ConsultaCptes(tc, filtro, QString(), numero, rs).apertura ==
            Consultas::Apertura::ConFilas)
            for (; !rs.Eof(); rs.MoveNext())
                filas << rs.value(QStringLiteral("IDCOMPROBANTE")).toString().trimmed() + QLatin1Char('|') +
                             Currency::fromDouble(rs.value(QStringLiteral("Importe")).toDouble()).toSqlText();
        if (rs.State() == 1) ModGlobal::gDB.CierraRecordset(rs);
        return filas;
    }

    QString filas(const QString& consulta) {
        return valor(QStringLiteral("SELECT group_concat(l, char(10)) FROM (") + consulta + QLatin1Char(')'))
            .toString();
    }
    QString stockDe(const QString& id) {
        return filas(QStringLiteral(
                         "SELECT TC || '|' || SECUENCIA || '|' || trim(IDDEPOSITO) || '|' || "
                         "trim(IDARTICULO) || '|' || coalesce(trim(NROLOTE), '') || '|' || "
                         "printf('%.10g', CANTIDAD) || '|' || trim(IDMOTIVOSTOCK) || '|' || "
                         "coalesce(CUENTAPROVEEDOR, '') || '|' || coalesce(TC_ORIGEN, '') || '|' || "
                         "coalesce(IDCOMPROBANTE_ORIGEN, '') AS l FROM V_MV_Stock WHERE IDCOMPROBANTE = '") +
                     id + QStringLiteral("' ORDER BY SECUENCIA"));
    }
    QString asientoDe(const QString& id) {
        return filas(
            QStringLiteral("SELECT trim(TC) || '|' || SECUENCIA || '|' || CUENTA || '|' || [DEBE-HABER] || "
                           "'|' || printf('%.10g', Importe) || '|' || TIPO_REG || '|' || trim(TC_ORIGEN) || "
                           "'|' || CPTE_ORIGEN AS l FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '") +
            id + QStringLiteral("' ORDER BY SECUENCIA"));
    }
    QString saldosDelVino() {
        return filas(
            QStringLiteral("SELECT trim(NroLote) || '|' || printf('%.10g', SUM(CANTIDAD)) AS l FROM "
                           "STK_SERIES_Y_LOTES WHERE trim(IDARTICULO) = '3001' AND trim(IdDeposito) = '1' "
                           "GROUP BY NroLote ORDER BY NroLote"));
    }
    qint64 cuantos(const QString& tabla, const QString& donde) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + donde)
            .toLongLong();
    }

    // The order turned into an invoice, its lots chosen and its totals accepted in the dialog.
    void facturar(ScriptedOperator& op, Cargado& c, clsTotales& tot) {
        elegirLotes(op, c);
        DialogoDePrueba::operador() = aceptar;
        ASSERT_TRUE(tot.Totalizar(&c.tareas, &c.articulos, &c.otros, QStringLiteral("1"), c.letra));
        ASSERT_TRUE(tot.Aceptar);
    }

private:
    std::optional<SesionDeVenta> sesion_;
};

TEST_F(Venta, DelPedidoALaFacturaEncontradaEnElSelector) {
    ScriptedOperator op;
    const QString saldos = saldosDelVino();
    Cargado c("NP", "000100000120X", "FC");
    ASSERT_EQ(c.letra, QStringLiteral("A"));
    clsTotales tot;
    facturar(op, c, tot);
    // The dialog's lists: 12 from lot 41, the rest from L-2401, nothing from L-2402.
    const QChar ff(0xFF);
    EXPECT_EQ(c.articulos.textMatrix(1, ColArt::NroLote),
              QStringLiteral("|41") + ff + QStringLiteral("|L-2401") + ff + QStringLiteral("|L-2402") + ff +
                  QLatin1Char('|') + ff + QLatin1Char('|'));
    EXPECT_EQ(c.articulos.textMatrix(1, ColArt::NroSerie), QStringLiteral("|12|33|0|0|"));
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("CargaLotesySeries")})
        << "only the wine asks for lots";
    EXPECT_EQ(tot.mNetoGravado, importe("145000"));
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(tot.mImporteIVA, importe("28350"));
    EXPECT_EQ(tot.mAlicIVA2, QStringLiteral("10,50"));
    EXPECT_EQ(tot.mImporteIVA2, importe("1050"));
    EXPECT_EQ(tot.mTotal, importe("174400"));
    EXPECT_EQ(tot.mTotalCobrado, importe("174400"));

    const QString id = grabar(c, tot);
    ASSERT_EQ(id, QStringLiteral("000100000121A"));
    EXPECT_TRUE(op.shown.empty());

    // Header, number, stock rows, the cost-of-goods entry and the lots left.
    EXPECT_EQ(
        filas(QStringLiteral("SELECT trim(TC) || '|' || CUENTA || '|' || printf('%.10g', Importe) || '|' || "
                             "trim(TCORIGEN) || '|' || COMPROBANTEORIGEN AS l FROM V_MV_CPTE WHERE "
                             "IDCOMPROBANTE = '000100000121A'")),
        QStringLiteral("FC|C0001|174400|NP|000100000120X"));
    EXPECT_EQ(cuantos(QStringLiteral("V_MV_CTROL_CPTE"),
                      QStringLiteral(
                          "trim(TC) = 'FC' AND SUCURSAL = '0001' AND NUMERO = '00000121' AND LETRA = 'A'")),
              1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  FC' AND TALONARIO = 1"))
            .toInt(),
        122)
        << "the next number to give";
    EXPECT_EQ(stockDe(id), QStringLiteral("FC|1|1|3001|41|-12|1|P0001|NP|000100000120X\n"
                                          "FC|2|1|3001|L-2401|-33|1|P0001|NP|000100000120X\n"
                                          "FC|3|1|3006||-2|1|P0002|NP|000100000120X"));
    // 45 x 1500 of wine and 2 x 2500 of hammers.
    EXPECT_EQ(asientoDe(id), QStringLiteral("CMV|1|5.1.10|D|72500|RV|FC|000100000121A\n"
                                            "CMV|2|1.1.05.01|H|67500|RV|FC|000100000121A\n"
                                            "CMV|3|1.1.05.04|H|5000|RV|FC|000100000121A"));
    EXPECT_NE(saldosDelVino(), saldos);
    EXPECT_EQ(saldosDelVino(), QStringLiteral("41|0\nL-2401|7\nL-2402|25"));

    EXPECT_EQ(enElSelector(QStringLiteral("121")), QStringList{QStringLiteral("000100000121A|174400")});
    EXPECT_TRUE(op.shown.empty());
}

// A failure before the stock rows, among them or in the entry rolls back the whole save: no
// header, no movement, no entry, the lots as they were, and the number goes back with them: the
// save tried again takes the same one.
struct Falla {
    const char* nombre;
    const char* sentencia;
};
void PrintTo(const Falla& c, std::ostream* os) {
    *os << c.nombre;
}

class FallaAlGrabar : public Venta, public ::testing::WithParamInterface<Falla> {};

TEST_P(FallaAlGrabar, NoDejaRastro) {
    const QString saldos = saldosDelVino();
    Cargado c("NP", "000100000120X", "FC");
    clsTotales tot;
    {
        ScriptedOperator op;
        facturar(op, c, tot);
    }
    {
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), platform::answer::Cancel);
        stocktest::fallaEn(t(GetParam().sentencia));
        EXPECT_EQ(grabar(c, tot), QString());
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        EXPECT_EQ(op.shown.size(), 1u);
    }
    EXPECT_EQ(cuantos(QStringLiteral("V_MV_CPTE"),
                      QStringLiteral("trim(TC) = 'FC' AND IDCOMPROBANTE = '000100000121A'")),
              0);
    EXPECT_EQ(cuantos(QStringLiteral("V_MV_Stock"),
                      QStringLiteral("TC = 'FC' AND IDCOMPROBANTE_ORIGEN = '") + kPedido + QLatin1Char('\'')),
              0);
    EXPECT_EQ(cuantos(QStringLiteral("MV_ASIENTOS"), QStringLiteral("trim(TC_ORIGEN) = 'FC'")), 0);
    EXPECT_EQ(saldosDelVino(), saldos);
    EXPECT_TRUE(enElSelector(QStringLiteral("121")).isEmpty());

    EXPECT_EQ(cuantos(QStringLiteral("V_MV_CTROL_CPTE"), QStringLiteral("trim(TC) IN ('FC', 'CMV')")), 0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  FC' AND TALONARIO = 1"))
            .toInt(),
        121);

    ScriptedOperator op;
    EXPECT_EQ(grabar(c, tot), QStringLiteral("000100000121A"));
    EXPECT_EQ(enElSelector(QStringLiteral("121")), QStringList{QStringLiteral("000100000121A|174400")});
    EXPECT_EQ(stockDe(QStringLiteral("000100000121A")).count(QLatin1Char('\n')), 2);
}

INSTANTIATE_TEST_SUITE_P(Venta, FallaAlGrabar,
                         ::testing::Values(Falla{"EnLaCabecera", "INSERT INTO V_MV_CPTE"},
                                           Falla{"EnElStock", "INSERT INTO V_MV_STOCK"},
                                           Falla{"EnElAsiento", "INSERT INTO MV_ASIENTOS ("}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// The same with a failure at every database operation of the save (the reservation of its
// numbers, the posting's reads, header, stock rows, entry, commit): each run leaves no row and
// no spent number, and tells the failure once.
TEST_F(Venta, UnaFallaEnCualquierOperacionDelGrabadoNoDejaNadaNiGastaNumeros) {
    Cargado c("NP", "000100000120X", "FC");
    clsTotales tot;
    {
        ScriptedOperator op;
        facturar(op, c, tot);
    }
    guardaBase();
    const std::string antes = huella();
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        SCOPED_TRACE(fallo.description.toStdString());
        QString id;
        testsupport::Inyeccion prueba{
            [&] { restauraBase(); }, []() -> platform::db::Connection& { return ModGlobal::gDB.gCnn(); },
            [&](ScriptedOperator&) { id = grabar(c, tot); },
            [&](int k, const ScriptedOperator& op) {
                if (k == 0 || (!id.isEmpty() && fallo.nativeError == platform::db::code::NativeLockTimeout)) {
                    EXPECT_EQ(id, QStringLiteral("000100000121A"));
                    EXPECT_TRUE(op.shown.empty());
                    EXPECT_NE(huella(), antes);
                    return;
                }
                EXPECT_EQ(id, QString()) << "saved";
                EXPECT_EQ(huella(), antes) << "something was written or a number was spent";
                EXPECT_EQ(op.shown.size(), 1u) << "told " << op.shown.size() << " times";
            }};
        const int operaciones = prueba.recorrer(fallo);
        RecordProperty("operaciones", operaciones);
        EXPECT_GE(operaciones, 30);
    }
}

} // namespace
