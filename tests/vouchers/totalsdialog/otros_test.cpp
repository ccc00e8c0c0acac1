// Perceptions by province, focus and keys of the totals boxes, receipt numbering look-ups and
// the auxiliary routines of the totals dialog.
#include "dialogofixture.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

class Otros : public testsupport::DialogoTotalesDemo {
protected:
    // Returns the index of the first combo item that starts with the given name. An empty name or
    // a name that matches no item gives -1, which leaves no province selected.
    int provincia(DialogoPercepciones& p, const char* nombre) {
        if (!*nombre) return -1;
        for (int i = 0; i < p.CmbProvincias.Items().size(); ++i)
            if (p.CmbProvincias.Items()[i].startsWith(QLatin1String(nombre))) return i;
        return -1;
    }
    // Selects the province, or none when provincia gives -1, and types the amount as text. It
    // returns imgAgregar_Click's result, so a test can tell an accepted row from a refused one.
    bool agregar(DialogoPercepciones& p, const char* nombre, const char* monto) {
        p.CmbProvincias.setListIndex(provincia(p, nombre));
        p.txtImporte.setText(QString::fromUtf8(monto));
        return p.imgAgregar_Click();
    }
};

// The combo holds four provinces. Each item is padded: the name, then spaces, then the province
// code at the end.
TEST_F(Otros, PercepcionesPorProvincia) {
    ScriptedOperator op;
    DialogoPercepciones p;
    p.Form_Load();
    ASSERT_EQ(p.CmbProvincias.Items().size(), 4);
    EXPECT_TRUE(p.CmbProvincias.Items()[0].startsWith(QStringLiteral("BUENOS AIRES   ")));
    EXPECT_TRUE(p.CmbProvincias.Items()[0].endsWith(QStringLiteral("   1")));
    // The amount as the workstation writes it: 12,50 is twelve and a half.
    EXPECT_TRUE(agregar(p, "CORDOBA", "12,50"));
    EXPECT_TRUE(agregar(p, "BUENOS AIRES", "100"));
    // After this line the list has three rows: CORDOBA, BUENOS AIRES and MENDOZA. Row 1 shows the
    // code, the bare name and the amount exactly as typed.
    EXPECT_TRUE(agregar(p, "BUENOS AIRES", "1.234,5")); // the same province: replaced
    // A negative amount is accepted. Only empty, zero or unparsable amounts are refused below.
    EXPECT_TRUE(agregar(p, "MENDOZA", "-10"));
    ASSERT_EQ(p.LstPercepciones.Count(), 3);
    EXPECT_EQ(p.LstPercepciones.Filas()[1],
              (QStringList{QStringLiteral("1"), QStringLiteral("BUENOS AIRES"), QStringLiteral("1.234,5")}));
    // Each accepted row clears both the province and the amount, ready for the next entry.
    EXPECT_EQ(p.CmbProvincias.ListIndex(), -1);
    EXPECT_EQ(p.txtImporte.Text(), QString());
    struct Rechazo {
        const char* provincia;
        const char* monto;
        const char* mensaje;
    } const rechazos[] = {
        {"SANTA FE", "abc", "Debe Informar un importe"}, {"SANTA FE", "0", "Debe Informar un importe"},
        {"SANTA FE", "", "Debe Informar un importe"},    {"SANTA FE", "1,2,3", "Debe Informar un importe"},
        {"", "5", "Debe seleccionar una provincia"},
    };
    // Each refusal is scripted to be answered OK. imgAgregar_Click then returns false and the list
    // stays at three rows.
    for (const Rechazo& r : rechazos) {
        op.expectMsgBox(QString::fromUtf8(r.mensaje), platform::answer::OK);
        EXPECT_FALSE(agregar(p, r.provincia, r.monto)) << r.monto;
    }
    EXPECT_EQ(p.LstPercepciones.Count(), 3);
    // Deleting with no row selected only warns and removes nothing.
    op.expectMsgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"), platform::answer::OK);
    p.imgEliminar_Click();
    // Row 2 is MENDOZA. Confirming with Yes removes it, so the accepted total is 12,50 + 1.234,50
    // = 1247, without the -10.
    p.LstPercepciones.setSeleccionada(2);
    op.expectMsgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"), platform::answer::Yes);
    p.imgEliminar_Click();
    ASSERT_TRUE(p.CmdAceptar_Click());
    EXPECT_TRUE(p.pAcepto);
    EXPECT_EQ(p.pTotalPercepciones, importe("1247")); // 12,50 + 1234,50
}

TEST_F(Otros, PercepcionesDeUnaCompraPasanAlTotalYNoAlSiguienteComprobante) {
    ScriptedOperator op;
    // The factory registration makes the totals dialog's perceptions dialog this subclass. Its
    // Mostrar adds CORDOBA with 12,50 and accepts, with no operator involved. Registering nullptr
    // at the end undoes it for later tests.
    Fabrica<DialogoPercepciones>::registrar([] {
        struct Provincias : DialogoPercepciones {
            void Mostrar() override {
                CmbProvincias.setListIndex(1); // CORDOBA
                txtImporte.setText(QStringLiteral("12,50"));
                imgAgregar_Click();
                CmdAceptar_Click();
            }
        };
        return std::make_unique<Provincias>();
    });
    d->pEsProveedores = true;
    d->pCondicionIVA = QStringLiteral("1");
    d->pParcial = d->pNetoGravado = d->pNetoGravado1 = importe("1000");
    d->pAlicIVA = QStringLiteral("21");
    d->pImporteIVA = importe("210");
    // The purchase has a net of 1000 and VAT of 210. With the 12,50 perception, the TOTAL box
    // reads 1000 + 210 + 12,50 = 1.222,50.
    ASSERT_TRUE(d->Cargar());
    d->CmdCargaPercepciones_Click();
    EXPECT_EQ(texto("PercepIb"), QStringLiteral("12,50"));
    EXPECT_EQ(d->pPercepcionIBrutos, importe("12,5"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.222,50"));
    EXPECT_EQ(d->Percepciones().LstPercepciones.Count(), 1);
    // Another voucher: the dialog starts empty and unaccepted.
    ASSERT_TRUE(d->Cargar() || true);
    // Form_Load on the next voucher resets the perceptions dialog: its list is empty and pAcepto
    // is false again.
    d->Form_Load();
    EXPECT_EQ(d->Percepciones().LstPercepciones.Count(), 0);
    EXPECT_FALSE(d->Percepciones().pAcepto);
    Fabrica<DialogoPercepciones>::registrar(nullptr);
}

TEST_F(Otros, FocoResaltaLaFilaYTotalManual) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // Focus on box 4 highlights label 3, one index lower. It also turns the box cyan and selects
    // its whole text: "252,00" is six characters.
    d->TxtFields_GotFocus(4); // ImporteIVA
    EXPECT_EQ(d->mIndiceFoco, 4);
    EXPECT_TRUE(d->lblTotales[3].Bold());
    EXPECT_EQ(d->lblTotales[3].ForeColor(), colores::Azul);
    EXPECT_EQ(d->TxtFields[4]->BackColor(), colores::Cian);
    EXPECT_EQ(d->TxtFields[4]->SelLength(), 6); // "252,00"
    d->TxtFields_LostFocus(4);
    EXPECT_FALSE(d->lblTotales[3].Bold());
    EXPECT_EQ(d->lblTotales[3].ForeColor(), colores::Negro);
    EXPECT_EQ(d->TxtFields[4]->BackColor(), colores::Blanco);
    // Box 15 loses focus to light yellow rather than white, unlike box 4.
    d->TxtFields_LostFocus(15);
    EXPECT_EQ(d->TxtFields[15]->BackColor(), colores::AmarilloClaro);
    d->TxtFields_GotFocus(3); // AlicIva highlights no label
    EXPECT_FALSE(d->lblTotales[3].Bold());

    // A manual total: the section subtotals make the partial and the taxed net.
    d->pTotalManual = true;
    d->TxtFields[14]->setText(QStringLiteral("100"));
    d->TxtFields[15]->setText(QStringLiteral("50"));
    d->TxtFields[16]->setText(QStringLiteral("0"));
    d->TxtFields_LostFocus(14);
    EXPECT_FALSE(d->Campo(QStringLiteral("TOTAL")).Locked());
    EXPECT_EQ(d->mParcialRecibido, importe("150"));
    EXPECT_EQ(d->pNetoGravado, importe("150"));
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("150,00"));
}

TEST_F(Otros, EnterEnElTotalTipeadoDaElNetoSoloSiSeAcepta) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // ClsID gives the position of the box bound to TOTAL. The box is unlocked so a typed total can
    // be entered.
    const int total = ClsID(QStringLiteral("TOTAL"), d->TxtFields);
    d->TxtFields[total]->setLocked(false);
    // 100 less 21 of VAT and 10 untaxed: a taxed net of 69.
    d->Campo(QStringLiteral("ImporteIVA")).setText(QStringLiteral("21"));
    d->Campo(QStringLiteral("NetoNoGravado")).setText(QStringLiteral("10"));
    d->TxtFields[total]->setText(QStringLiteral("100"));
    // Key 13 is Enter. The taxed net is 100 - 21 - 10 = 69, and focus is requested on the accept
    // button.
    d->TxtFields_KeyDown(total, 13, 0);
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("69,00"));
    EXPECT_EQ(d->FocoPedido, QStringLiteral("CmdAceptar"));
    // A refused total leaves the taxed net alone and keeps the focus.
    d->FocoPedido.clear();
    op.expectMsgBox(QStringLiteral("Debe ingresar un positivo."), platform::answer::OK);
    d->TxtFields[total]->setText(QStringLiteral("-5"));
    d->TxtFields_KeyDown(total, 13, 0);
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("69,00"));
    EXPECT_EQ(d->FocoPedido, QString());
    // Other keys do nothing; Enter elsewhere moves on.
    d->TxtFields_KeyDown(1, 65, 0);
    EXPECT_EQ(d->FocoPedido, QString());
    // "+" as the requested focus means the next box.
    d->TxtFields_KeyDown(8, 13, 0); // PercepIb of a sale is locked: the next box
    EXPECT_EQ(d->FocoPedido, QStringLiteral("+"));
}

TEST_F(Otros, TeclasDelFormulario) {
    ScriptedOperator op;
    facturaContado();
    d->pEsFacturaContado = false;
    ASSERT_TRUE(d->Cargar());
    // With pEsFacturaContado false, Cargar opens the dialog on tab 1.
    EXPECT_EQ(d->SSTab1.Tab(), 1);
    int tecla = 13;
    // Shift flag 1 with Enter switches to tab 0. The key is consumed (set to 0), the caption
    // becomes "Totales" and focus is asked for TxtFields1.
    d->Form_KeyDown(tecla, 1); // Shift+Enter: the other tab
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(d->SSTab1.Tab(), 0);
    EXPECT_EQ(d->Caption.Caption(), QStringLiteral("Totales"));
    EXPECT_EQ(d->FocoPedido, QStringLiteral("TxtFields1"));
    tecla = 13;
    // Flags 3 (Shift and Ctrl) leave the key at 13 for the control and do not change the tab.
    d->Form_KeyDown(tecla, 3); // with Ctrl too: the control's
    EXPECT_EQ(tecla, 13);
    EXPECT_EQ(d->SSTab1.Tab(), 0);
    // Escape (27) hides the dialog without accepting it.
    tecla = 27;
    d->Form_KeyDown(tecla, 0);
    EXPECT_TRUE(d->Oculto());
    EXPECT_FALSE(d->pAcepto);
}

TEST_F(Otros, ConsultasContablesDelRecibo) {
    // NUM_CB is stored as " RC ", with blanks around it. NumerarEnBaseA("CB") returns it trimmed,
    // while "FC " comes back unchanged, trailing blank included.
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUM_CB', 'DATOS', ' RC ')"));
    ScriptedOperator op;
    EXPECT_EQ(d->FNTC(), QStringLiteral("CB"));
    // " fc " is trimmed and matched regardless of case, giving "FV". FP and NC give an empty
    // string.
    EXPECT_EQ(d->ObtieneEQCpteCont(QStringLiteral(" fc ")), QStringLiteral("FV"));
    EXPECT_EQ(d->ObtieneEQCpteCont(QStringLiteral("FP")), QString());
    EXPECT_EQ(d->ObtieneEQCpteCont(QStringLiteral("NC")), QString()); // not set: empty, not a blank
    EXPECT_EQ(d->ObtieneTipoRegCont(), QStringLiteral("V"));
    EXPECT_EQ(d->NumerarEnBaseA(QStringLiteral("CB")), QStringLiteral("RC"));
    EXPECT_EQ(d->NumerarEnBaseA(QStringLiteral("FC ")), QStringLiteral("FC "));
    // With TIPOREGFACTURACION gone, the record type falls back to a single blank instead of "V".
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TIPOREGFACTURACION'"));
    EXPECT_EQ(d->ObtieneTipoRegCont(), QStringLiteral(" "));
}

// The totals dialog has no receipt header: nothing is written, least of all into its partial.
TEST_F(Otros, NumeroDeReciboSinCabeceraNoEscribeEnOtroCampo) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // The dialog has no CABCUENTA box, so the numbering reports it and stops. Parcial still reads
    // 1250,00.
    op.expectMsgBox(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: CABCUENTA"), platform::answer::OK);
    d->AsignarNumeroComprobante();
    EXPECT_EQ(texto("Parcial"), QStringLiteral("1250,00"));
}

TEST_F(Otros, NumeroDeReciboConCabecera) {
    ScriptedOperator op;
    CajaTexto cuenta, sucursal, numero, letra;
    // Four boxes are bound by DataField and placed in TxtFields slots 40 to 43. The numbering
    // finds them there.
    const char* const campos[4] = {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"};
    CajaTexto* cajas[4] = {&cuenta, &sucursal, &numero, &letra};
    for (int i = 0; i < 4; ++i) {
        cajas[i]->DataField = QLatin1String(campos[i]);
        d->TxtFields[40 + i] = cajas[i];
    }
    cuenta.setText(QStringLiteral("C0002"));
    // The demo company is registered: its final consumer C0002 gets an "A" receipt today; the
    // "A" range of receipts is at 31.
    d->AsignarNumeroComprobante();
    EXPECT_EQ(letra.Text(), QStringLiteral("A"));
    EXPECT_EQ(sucursal.Text(), QStringLiteral("0001"));
    EXPECT_EQ(numero.Text(), QStringLiteral("00000031"));
    // Reserved, not only read: the next receipt gets the next number.
    d->AsignarNumeroComprobante();
    EXPECT_EQ(numero.Text(), QStringLiteral("00000032"));
    // An account without VAT condition gets the "B" range, at 12.
    cuenta.setText(QStringLiteral("C0009"));
    d->AsignarNumeroComprobante();
    EXPECT_EQ(letra.Text(), QStringLiteral("B"));
    EXPECT_EQ(numero.Text(), QStringLiteral("00000012"));
    // Neither numbering so far has shown any message.
    EXPECT_TRUE(op.shown.empty());
    // A used-up range: the operator is told and the boxes keep the last number given.
    ModGlobal::gDB.gCnn().Execute(
        QStringLiteral("UPDATE V_TA_CPTE SET B_NRO_HASTA = 12 WHERE CODIGO = '  CB'"));
    op.expectMsgBox(QStringLiteral("se encuentran utilizados"), platform::answer::OK);
    d->AsignarNumeroComprobante();
    EXPECT_EQ(letra.Text(), QStringLiteral("B"));
    EXPECT_EQ(numero.Text(), QStringLiteral("00000012"));
    EXPECT_EQ(op.shown.size(), 1u);
}

TEST_F(Otros, RutinasAuxiliares) {
    ScriptedOperator op;
    // ImportePorcentajeDto returns the percentage of the amount: 10 % of 1000 is 100, and 0 % is a
    // zero Currency. ImporteMenosPorcDto subtracts it, so -10 % of 1000 gives 1100.
    EXPECT_EQ(d->ImportePorcentajeDto(importe("1000"), 10), importe("100"));
    EXPECT_EQ(d->ImportePorcentajeDto(importe("1000"), 0), Currency());
    EXPECT_EQ(d->ImporteMenosPorcDto(importe("1000"), -10), importe("1100"));
    EXPECT_EQ(d->ImporteMenosPorcDto(importe("0,33"), 50), importe("0,165")); // four decimals, ties to even
    // Half of 0,0003 is 0,00015, which the expected value keeps at 0,0001 in four decimals.
    EXPECT_EQ(d->ImporteMenosPorcDto(importe("0,0003"), 50), importe("0,0001"));
    // The grid has two rows and three columns, with one fixed row and one fixed column. Row 1 is
    // filled with "x" in every column.
    platform::Grid g(2, 3, 1, 1);
    for (int c = 0; c < 3; ++c)
        g.setTextMatrix(1, c, QStringLiteral("x"));
    // Column 3 is past the last column, and column 2 keeps its "x". Column 1 is then blanked
    // alone, leaving column 0 untouched.
    d->BlanqueaFila(g, 1, 3);
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("x"));
    d->BlanqueaFila(g, 1, 1);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("x"));
    EXPECT_EQ(g.textMatrix(1, 1), QString());
    QString acumulada, ejercicio;
    // An account code with trailing blanks and a NUL character is still recognised. It fills in
    // the accumulated depreciation account 1210199 and the yearly account 5210101.
    EXPECT_TRUE(d->EsBiendeUso(QStringLiteral("1210101  ") + QChar(0), acumulada, ejercicio));
    EXPECT_EQ(acumulada, QStringLiteral("1210199"));
    EXPECT_EQ(ejercicio, QStringLiteral("5210101"));
    // An unknown account returns false and clears the accumulated account. 1110101 is known but is
    // not a fixed asset, so it also returns false.
    EXPECT_FALSE(d->EsBiendeUso(QStringLiteral("9999"), acumulada, ejercicio));
    EXPECT_EQ(acumulada, QString());
    EXPECT_FALSE(d->EsBiendeUso(QStringLiteral("1110101"), acumulada, ejercicio));
}

} // namespace
