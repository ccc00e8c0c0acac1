// The payment tab: cash with change, shortfall, cards with instalments and surcharge, cheques
// held in portfolio and own cheques of a purchase, the F5 lookups; the rows read back by column.
#include "dialogofixture.h"

#include "lookup/dialogos.h"

#include "platform/regional.h"

#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

class Pagos : public testsupport::DialogoTotalesDemo {
protected:
    // A purchase paid from the payment tab.
    void compra() {
        d->pEsProveedores = true;
        d->pCondicionIVA = QStringLiteral("1");
        d->pParcial = importe("20000");
        d->pNetoGravado = importe("20000");
        d->pNetoGravado1 = importe("20000");
        d->pAlicIVA = QStringLiteral("21");
        d->pImporteIVA = importe("4200");
        d->pCotizacion = Currency::fromInteger(1);
    }
    // Validates the payment cell of row 1 as the grid's editor does.
    void validarCelda(int columna, const QString& texto) {
        d->MSFlexGrid2.setRow(1);
        d->MSFlexGrid2.setCol(columna);
        d->TextPropiedades(d->txtEdit2, columna);
        d->txtEdit2.setText(texto);
        d->CampoValida(d->txtEdit2);
    }
};

TEST_F(Pagos, EfectivoConVuelto) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    entradaRapida("EF", "2000");
    ASSERT_FALSE(d->mErrorCampo);
    // The cash row, and the change of 498 given back as a negative row of the cash account.
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("  EF"));
    EXPECT_EQ(celda(1, ColPagos::Descripcion), QStringLiteral("CAJA PESOS"));
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("2000,00"));
    EXPECT_EQ(celda(1, ColPagos::MedioDePago), QStringLiteral("EF"));
    EXPECT_EQ(celda(1, ColPagos::Cotizacion), QStringLiteral("1"));
    EXPECT_EQ(celda(2, ColPagos::Cuenta), QStringLiteral("EF"));
    EXPECT_EQ(celda(2, ColPagos::Descripcion), QStringLiteral("CAJA PESOS"));
    EXPECT_EQ(celda(2, ColPagos::Importe), QStringLiteral("-498,00"));
    EXPECT_EQ(d->MSFlexGrid2.backColor(2, ColPagos::Importe), colores::Rojo);
    EXPECT_EQ(d->MSFlexGrid2.foreColor(2, ColPagos::Importe), colores::Blanco);
    EXPECT_EQ(d->MSFlexGrid2.backColor(1, ColPagos::Importe), colores::Blanco);
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Su vuelto: 498,00"));
    EXPECT_EQ(d->lblVuelto.BackColor(), colores::Rojo);
    EXPECT_EQ(d->TxtTot_Cobrado.Text(), QStringLiteral("1502,00"));
    EXPECT_EQ(d->TxtAnticipo.Text(), QStringLiteral("0,00"));
    // The quick entry is ready for the next payment, on a new empty row.
    EXPECT_EQ(d->MSFlexGrid2.rows(), 4);
    EXPECT_EQ(d->TxtAux1.Text(), QString());
    EXPECT_EQ(d->FocoPedido, QStringLiteral("TxtAux1"));
}

TEST_F(Pagos, Faltante) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    entradaRapida("EF", "1000");
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("1000,00"));
    EXPECT_EQ(celda(2, ColPagos::Cuenta), QString());
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Faltante: 502,00"));
    EXPECT_EQ(d->lblVuelto.BackColor(), colores::Negro);
    // Without the default payment, the banner reads the same from the rows.
    d->MuestraVuelto();
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Faltante: 502,00"));
    // Discounts granted at payment count once.
    d->TxtTot_Descuentos.setText(QStringLiteral("502"));
    d->MuestraVuelto();
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Su vuelto: 0"));
}

TEST_F(Pagos, TarjetaConCuotasYRecargo) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    operador().cuotas = QStringLiteral("3"); // the VISA plan of 3 adds 10 %
    entradaRapida("VI");
    ASSERT_FALSE(d->mErrorCampo);
    EXPECT_EQ(operador().cuotasMostradas, 1);
    // 1502 plus 10 %: the row carries the card amount and, after "@", the surcharge; the card's
    // row was committed at once, with no amount to wait for.
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("  VI"));
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("1652,20"));
    EXPECT_EQ(celda(1, ColPagos::Observaciones), QStringLiteral("@150,2"));
    EXPECT_EQ(celda(1, ColPagos::Cuotas), QStringLiteral("3"));
    EXPECT_EQ(celda(1, ColPagos::SocioNro), QStringLiteral("1"));
    EXPECT_EQ(celda(1, ColPagos::MedioDePago), QStringLiteral("TJ"));
    EXPECT_EQ(d->TxtImporteRecargo.Text(), QStringLiteral("150,20"));
    EXPECT_EQ(d->LBLTOTAL.Caption(), QStringLiteral("Total :   1652,20"));
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Su vuelto: 0,00"));
    EXPECT_EQ(d->TxtAux1.Text(), QString());

    // A debit card next: no plan, so no surcharge of its own, whatever the VISA row had; its
    // empty amount is 0 and takes the balance, which counts the surcharge and the discounts once.
    d->TxtTot_Descuentos.setText(QStringLiteral("100"));
    entradaRapida("TD");
    ASSERT_FALSE(d->mErrorCampo);
    EXPECT_EQ(operador().cuotasMostradas, 1);
    EXPECT_EQ(celda(2, ColPagos::Cuenta), QStringLiteral("  TD"));
    EXPECT_EQ(celda(2, ColPagos::Observaciones), QStringLiteral("1"));
    // 1502 + 150,20 of surcharge - (1652,20 collected + 100 of discounts): -100.
    EXPECT_EQ(celda(2, ColPagos::Importe), QStringLiteral("-100"));
}

// A card number typed with any separators reaches the payment row, and so what is stored from
// it, with its last four digits only; one swiped or typed into the quick entry's code box is
// dropped there.
TEST_F(Pagos, NumeroDeTarjetaEnLaFilaSoloSusUltimosCuatroDigitos) {
    for (const char* tipeado : {"4111.1111.1111.1111", "4111/1111/1111/1111", "4509950000003704"}) {
        SCOPED_TRACE(tipeado);
        ScriptedOperator op;
        d = std::make_unique<TotalesDialogo>();
        facturaContado();
        ASSERT_TRUE(d->Cargar());
        operador().tarjeta = QString::fromLatin1(tipeado);
        entradaRapida("VI");
        ASSERT_FALSE(d->mErrorCampo);
        const QString ultimos = QString::fromLatin1(tipeado).right(4);
        EXPECT_EQ(celda(1, ColPagos::SocioNro), QString(12, QLatin1Char('*')) + ultimos);

        entradaRapida(tipeado);
        EXPECT_EQ(d->TxtAux1.Text(), QString());
        // No cell holds the number's first digits, whatever separates them.
        QString digitos = QString::fromLatin1(tipeado);
        digitos.remove(QRegularExpression(QStringLiteral("\\D")));
        for (int fila = 0; fila < d->MSFlexGrid2.rows(); ++fila)
            for (int col = 0; col < d->MSFlexGrid2.cols(); ++col)
                EXPECT_FALSE(d->MSFlexGrid2.textMatrix(fila, col)
                                 .remove(QRegularExpression(QStringLiteral("\\D")))
                                 .contains(digitos.left(8)))
                    << fila << "," << col;
    }
}

TEST_F(Pagos, CuotasTipeadasSeConservan) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    struct Caso {
        const char* cuotas;
        const char* despues;
    } const casos[] = {{"6", "6"}, {"", "1"}};
    for (const Caso& c : casos) {
        d->MSFlexGrid2.setTextMatrix(1, ColPagos::Cuenta, QStringLiteral("MC"));
        d->MSFlexGrid2.setTextMatrix(1, ColPagos::Cuotas, QString::fromUtf8(c.cuotas));
        d->MSFlexGrid2.setTextMatrix(1, ColPagos::Observaciones, QString());
        validarCelda(ColPagos::Importe, QStringLiteral("100"));
        ASSERT_FALSE(d->mErrorCampo);
        EXPECT_EQ(celda(1, ColPagos::Cuotas), QString::fromUtf8(c.despues)) << c.cuotas;
        EXPECT_EQ(celda(1, ColPagos::CuponNro), QStringLiteral("1"));
    }
}

TEST_F(Pagos, CancelarLaCotizacionNoDejaFilaEnMoneda) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    operador().aceptarCotizacion = false;
    QStringList antes;
    for (int c = 0; c < ColPagos::NumColumnas; ++c)
        antes << celda(1, c);
    entradaRapida("US");
    EXPECT_TRUE(d->mErrorCampo);
    EXPECT_EQ(operador().cotizacionesMostradas, 1);
    for (int c = 0; c < ColPagos::NumColumnas; ++c)
        EXPECT_EQ(celda(1, c), antes[c]) << c;
    EXPECT_EQ(celda(1, ColPagos::Moneda), QString());
    EXPECT_TRUE(op.shown.empty());
}

// The rate proposed for a payment in dollars is the day's (03/12), or the last before it (11/12
// for 14/12), whatever order the workstation writes dates in: the day handed to the rate lookup
// is the workstation's own text.
TEST_F(Pagos, LaCotizacionPropuestaEsLaDelDiaEnCadaOrdenDeFecha) {
    testsupport::enCadaOrdenYDia(QTime(10, 30), [&](const QDate& dia) {
        ScriptedOperator op;
        d = std::make_unique<TotalesDialogo>();
        facturaContado();
        ASSERT_TRUE(d->Cargar());
        entradaRapida("US");
        EXPECT_FALSE(d->mErrorCampo);
        EXPECT_EQ(operador().cotizacionPropuesta,
                  platform::formatNumber(dia == QDate(2026, 12, 14) ? 1043.5 : 1035.5));
        EXPECT_EQ(celda(1, ColPagos::Moneda), QStringLiteral("2"));
        EXPECT_TRUE(op.shown.empty());
    });
}

TEST_F(Pagos, ChequesDeCarteraEnUnaCompra) {
    ScriptedOperator op;
    compra();
    ASSERT_TRUE(d->Cargar());
    d->MSFlexGrid2.setTextMatrix(1, ColPagos::Cuenta, QStringLiteral("CH"));
    d->MSFlexGrid2.setTextMatrix(1, ColPagos::CodBanco, QStringLiteral("11"));
    d->MSFlexGrid2.setTextMatrix(1, ColPagos::Serie, QStringLiteral("A"));
    op.expectMsgBox(QStringLiteral("El Cheque Informado es Inexistente!!"), platform::answer::OK);
    validarCelda(ColPagos::Numero, QStringLiteral("99999"));
    EXPECT_TRUE(d->mErrorCampo);
    validarCelda(ColPagos::Numero, QStringLiteral("00012345"));
    ASSERT_FALSE(d->mErrorCampo);
    // The row as the portfolio holds the cheque.
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("CH"));
    EXPECT_EQ(celda(1, ColPagos::CodBanco), QStringLiteral("11"));
    EXPECT_EQ(celda(1, ColPagos::Banco), QStringLiteral("BANCO DE LA PROVINCIA DE BUENOS AIRES"));
    EXPECT_EQ(celda(1, ColPagos::Serie), QStringLiteral("A"));
    EXPECT_EQ(celda(1, ColPagos::Numero), QStringLiteral("00012345"));
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("15000"));
    EXPECT_EQ(celda(1, ColPagos::Vencimiento), QStringLiteral("20/12/2026"));
    EXPECT_EQ(celda(1, ColPagos::Clearing), QStringLiteral("48"));
    EXPECT_EQ(celda(1, ColPagos::CuentaOrigen), QStringLiteral("C0001"));
    EXPECT_EQ(d->MSFlexGrid2.rows(), 3);
    // In a portfolio cheque row of a purchase the amount is not the operator's to change.
    d->MSFlexGrid2.setRow(1);
    d->MSFlexGrid2.setCol(ColPagos::Importe);
    d->MsflexGridEdt('5');
    EXPECT_FALSE(d->txtEdit2.Visible());
}

TEST_F(Pagos, ChequesPropiosEnUnaCompra) {
    ScriptedOperator op;
    compra();
    ASSERT_TRUE(d->Cargar());
    d->MSFlexGrid2.setRows(3);
    for (int fila : {1, 2}) {
        d->MSFlexGrid2.setTextMatrix(fila, ColPagos::Cuenta, QStringLiteral("BN"));
        d->MSFlexGrid2.setTextMatrix(fila, ColPagos::CodBanco, QStringLiteral("7"));
        d->MSFlexGrid2.setTextMatrix(fila, ColPagos::Serie, QStringLiteral("A"));
    }
    d->MSFlexGrid2.setTextMatrix(2, ColPagos::Numero, QStringLiteral("1002"));
    struct Caso {
        const char* numero;
        QStringList mensajes;
    } const casos[] = {
        {"1051", {QStringLiteral("Rangos Habilitados"), QStringLiteral("verifique el control de Chequeras")}},
        {"1001", {QStringLiteral("El Numero de Cheque ya se encuentra registrado")}},
        {"1002", {QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila 2")}},
        {"1003", {}},
    };
    for (const Caso& c : casos) {
        for (const QString& m : c.mensajes)
            op.expectMsgBox(m, platform::answer::OK);
        validarCelda(ColPagos::Numero, QString::fromUtf8(c.numero));
        EXPECT_EQ(d->mErrorCampo, !c.mensajes.isEmpty()) << c.numero;
    }
    // The own bank must have its account in the chart of accounts.
    validarCelda(ColPagos::CodBanco, QStringLiteral("7"));
    EXPECT_FALSE(d->mErrorCampo);
    op.expectMsgBox(QStringLiteral("El Banco Informado no es correcto!!"), platform::answer::OK);
    validarCelda(ColPagos::CodBanco, QStringLiteral("11"));
    EXPECT_TRUE(d->mErrorCampo);
}

TEST_F(Pagos, F5ConsultaLaCarteraYElCalendario) {
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO MV_CHEQUES (IdBanco, NroComprobanteBancario, Importe, Vencimiento, "
                       "Clearing, Cuenta, Estado) "
                       "VALUES ('  15', '777', 1234.5, '2026-12-22T00:00:00', 24, '1110301', 'C')"));
    ScriptedOperator op;
    compra();
    ASSERT_TRUE(d->Cargar());
    // Nothing is being edited yet: F5 does nothing.
    d->EditorActivo = nullptr;
    d->CmdConsultar();
    EXPECT_TRUE(op.modalsShown.isEmpty());

    // On the series column of a purchase: the cheques held, by due date. One without "-" has
    // no series.
    QString consulta;
    op.onModal(QStringLiteral("SolicitudConsulta"), [&](QObject* o) {
        auto* s = dynamic_cast<SolicitudConsulta*>(o);
        consulta = s->sql;
        s->ValorDevuelto = QStringLiteral("777");
        s->Valores = QVariantList{QStringLiteral("  15"), false};
        return 1;
    });
    d->MSFlexGrid2.setRow(1);
    d->MSFlexGrid2.setCol(ColPagos::Serie);
    d->MSFlexGrid2_EnterCell();
    d->CmdConsultar();
    EXPECT_TRUE(consulta.contains(QStringLiteral("ORDER BY V_ChequesEnCartera.VENCIMIENTO")));
    EXPECT_EQ(celda(1, ColPagos::Serie), QString());
    EXPECT_EQ(celda(1, ColPagos::Numero), QStringLiteral("777"));
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("1234,5"));
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("CH"));

    // On the due date: the date picker, and the date goes into the cell.
    op.expectDate(QDate(2026, 12, 20));
    d->MSFlexGrid2.setRow(1);
    d->MSFlexGrid2.setCol(ColPagos::Vencimiento);
    d->MSFlexGrid2_EnterCell();
    d->CmdConsultar();
    EXPECT_EQ(celda(1, ColPagos::Vencimiento), QStringLiteral("20/12/2026"));
}

TEST_F(Pagos, EdicionDeLaGrilla) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    platform::Grid& g = d->MSFlexGrid2;
    g.setRow(1);
    g.setCol(ColPagos::Descripcion);
    d->MsflexGridEdt('A');
    EXPECT_FALSE(d->txtEdit2.Visible()); // the description is read-only
    g.setCol(ColPagos::Cuenta);
    int tecla = 'C';
    d->MSFlexGrid2_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_TRUE(d->txtEdit2.Visible());
    EXPECT_EQ(d->txtEdit2.Text(), QStringLiteral("C"));
    d->txtEdit2.setText(QStringLiteral("CH"));
    d->txtEdit2_KeyDown(13, 0);
    ASSERT_FALSE(d->mErrorCampo);
    // A cheque row goes on to the bank code; column 3 is passed over.
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("CH"));
    EXPECT_EQ(celda(1, ColPagos::Descripcion), QStringLiteral("VALORES A DEPOSITAR"));
    EXPECT_EQ(g.col(), ColPagos::CodBanco);
    d->MsflexGridEdt('7');
    d->txtEdit2_KeyDown(13, 0);
    EXPECT_EQ(g.col(), ColPagos::Serie);
    EXPECT_EQ(celda(1, ColPagos::Banco), QStringLiteral("BANCO DE LA NACION ARGENTINA"));
    // Insert adds a row below; Delete takes the row away again.
    d->MsflexKey(45);
    EXPECT_EQ(g.rows(), 3);
    g.setRow(2);
    d->MsflexKey(46);
    EXPECT_EQ(g.rows(), 2);
    g.setRow(1);
    d->MsflexKey(46);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QString()); // the only row is emptied, not removed
}

} // namespace
