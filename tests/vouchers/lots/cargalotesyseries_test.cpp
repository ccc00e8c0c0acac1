// The lot and serial dialog without its window: entry of lots and serials per unit, and the
// choice among the stock of the demo deposit, typed through the cell editor's controller.
#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/lots/editorlotes.h"

#include "lotestest.h"

#include "platform/operator.h"

using namespace Qt::StringLiterals;

using lotestest::ff;
using lotestest::filas;
using platform::answer::No;
using platform::answer::OK;
using platform::answer::Yes;

namespace {

// Key code 13 is the carriage return, the Enter key.
constexpr int kEnter = 13;

// d must be declared before e, because members are built in declaration order and e is built on d.
class LotesySeries : public lotestest::Demo {
protected:
    // Entry mode for `cantidad` units.
    void ingreso(double cantidad, bool serie, bool lote) {
        d.Cantidad = cantidad;
        d.EsSerie = serie;
        d.EsLote = lote;
        // Deposit codes are padded to four characters. The caption shows the deposit as just "1".
        d.Deposito = QStringLiteral("   1");
        // CargaDatos builds the grid from the fields, so it must run after they are set.
        d.CargaDatos();
    }
    // Choice mode for a demo article in deposit 1.
    void eleccion(const char* articulo, double cantidad, bool lote, bool serie) {
        // This flag turns the dialog into choice among the deposit's stock instead of free entry.
        d.EsConsultaDeSerieLote = true;
        d.Articulo = QString::fromLatin1(articulo);
        d.Cantidad = cantidad;
        d.EsLote = lote;
        d.EsSerie = serie;
        d.Deposito = QStringLiteral("   1");
        d.CargaDatos();
    }
    // Types `texto` into the current cell through the editor and confirms it with `tecla`.
    EditorLotes::Foco teclea(const QString& texto, int tecla = kEnter) {
        // The first character opens the editor as a key press would, and empty text opens it with
        // Enter. EditKeyCode then confirms the whole text. It returns Grilla when the value is
        // taken and Editor when it is refused.
        e.MsflexGridEdt(texto.isEmpty() ? kEnter : texto.at(0).unicode());
        return e.EditKeyCode(tecla, texto);
    }
    void irA(int fila, int col) {
        d.MSFlexGrid1.setRow(fila);
        d.MSFlexGrid1.setCol(col);
    }
    // The result holds one item per unit or stock row.
    QStringList entrada(int col = CargaLotesySeries::ColEntrada) const {
        return lotestest::columna(d.MSFlexGrid1, col);
    }

    CargaLotesySeries d;
    EditorLotes e{d};
};

// ---- entry mode

TEST_F(LotesySeries, SerialsAreTypedOneByUnitAndTheFirstIsNeverCopiedDown) {
    ingreso(3, true, false);
    EXPECT_EQ(d.Caption, QStringLiteral("Números de Serie (Deposito: 1)"));
    EXPECT_EQ(d.MSFlexGrid1.textMatrix(0, 1), QStringLiteral("Número de Serie"));
    // Once taken, the serial is not copied to later units, and the cursor moves on to row 2.
    EXPECT_EQ(teclea(QStringLiteral("S1")), EditorLotes::Foco::Grilla);
    EXPECT_EQ(entrada(), (lotestest::lista({"S1", "", ""})));
    EXPECT_EQ(d.MSFlexGrid1.row(), 2);

    // The scripted operator must be told of the message before the click that shows it.
    op->expectMsgBox(QStringLiteral("Debe informar el Número de Serie de cada unidad"), OK);
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    // Nothing is written to Series while the dialog refuses.
    EXPECT_EQ(d.Series, QString());
    EXPECT_EQ(d.MSFlexGrid1.row(), 2) << "the first unit without serial is shown";

    teclea(QStringLiteral("S2"));
    teclea(QStringLiteral("S3"));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto());
    // A written list starts and ends with a bar, one item per unit.
    EXPECT_EQ(d.Series, QStringLiteral("|S1|S2|S3|"));
    EXPECT_EQ(d.Lotes, QString());
}

TEST_F(LotesySeries, TheFirstLotGoesToEveryUnitWithoutOne) {
    ingreso(3, false, true);
    EXPECT_EQ(d.Caption, QStringLiteral("Números de Lote (Deposito: 1)"));
    teclea(QStringLiteral("L1"));
    // The first lot fills every empty unit below it.
    EXPECT_EQ(entrada(), (lotestest::lista({"L1", "L1", "L1"})));
    teclea(QStringLiteral("L2"));
    d.CmdAceptar_Click();
    // L2 replaces only the second unit: "|L1|L2|L1|".
    EXPECT_EQ(d.Lotes, QStringLiteral("|L1|L2|L1|"));
    EXPECT_EQ(d.Series, QString());
}

TEST_F(LotesySeries, ALineWithLotsAndSerialsKeepsBothAndShowsItsEarlierLists) {
    d.LotesAnteriores = QStringLiteral("|L7|L8|");
    d.SeriesAnteriores = QStringLiteral("|A|B|");
    ingreso(2, true, true);
    EXPECT_EQ(d.Caption, QStringLiteral("Números de Lote y Serie (Deposito: 1)"));
    // Each row shows the earlier lot and serial of one unit.
    EXPECT_EQ(filas(d.MSFlexGrid1, 1), (lotestest::lista({"L7|A", "L8|B"})));

    teclea(QStringLiteral("L1"));
    EXPECT_EQ(d.MSFlexGrid1.col(), int(CargaLotesySeries::ColSerieEntrada)) << "Enter goes on to the serial";
    teclea(QStringLiteral("S1"));
    EXPECT_EQ(d.MSFlexGrid1.row(), 2);
    EXPECT_EQ(d.MSFlexGrid1.col(), int(CargaLotesySeries::ColEntrada)) << "and then to the next unit's lot";
    teclea(QStringLiteral("L1"));
    teclea(QStringLiteral("S2"));
    d.CmdAceptar_Click();
    EXPECT_EQ(d.Lotes, QStringLiteral("|L1|L1|"));
    EXPECT_EQ(d.Series, QStringLiteral("|S1|S2|"));
}

TEST_F(LotesySeries, ASerialTypedTwiceIsRefusedWhenTypedAndOnAcceptance) {
    ingreso(2, true, false);
    teclea(QStringLiteral("S1"));
    op->expectMsgBox(QStringLiteral("El Número de Serie ya fue informado en otra fila"), OK);
    // " s1 " is the same serial as "S1" regardless of case and spaces. The editor stays open and
    // the cell is left unchanged.
    EXPECT_EQ(teclea(QStringLiteral(" s1 ")), EditorLotes::Foco::Editor);
    EXPECT_TRUE(e.TxtEdit.Visible);
    EXPECT_EQ(entrada(), (lotestest::lista({"S1", ""})));

    // The copy-down button never repeats a serial.
    e.Cerrar();
    irA(1, CargaLotesySeries::ColEntrada);
    op->expectMsgBox(QStringLiteral("no puede repetirse"), OK);
    // Button 1 copies the current cell down, but a serial column is left as it was.
    d.Toolbar1_ButtonClick(1);
    EXPECT_EQ(entrada(), (lotestest::lista({"S1", ""})));
}

TEST_F(LotesySeries, WithTheSerialTimesQuantityFormEveryTypedSerialNeedsItsQuantity) {
    lotestest::ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                       "('ART_FORMATOSERIEASTERISCO', 'DATOS', 'SI')");
    ingreso(3, true, false);
    // Everything below depends on the setting being read.
    ASSERT_TRUE(d.FormatoSerieAsterisco);
    teclea(QStringLiteral("S1"));
    op->expectMsgBox(QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD "),
                     OK);
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    EXPECT_EQ(op->shown.back().title, QString());

    irA(1, CargaLotesySeries::ColEntrada);
    // "S1*3" covers all three units, and the units left blank are written as "-".
    teclea(QStringLiteral("S1*3"));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto());
    EXPECT_EQ(d.Series, QStringLiteral("|S1*3|-|-|"));
}

TEST_F(LotesySeries, AnEmptyListOnALotArticleIsRefusedAndNothingIsWritten) {
    // The preset value shows that a refused acceptance leaves Lotes untouched.
    d.Lotes = QStringLiteral("sin tocar");
    ingreso(2, false, true);
    op->expectMsgBox(QStringLiteral("Debe informar el Número de Lote de cada unidad"), OK);
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    EXPECT_EQ(d.Lotes, QStringLiteral("sin tocar"));
}

TEST_F(LotesySeries, EarlierListsComeBackOneItemPerUnit) {
    // An earlier list of two lots for three units leaves the third unit blank.
    d.LotesAnteriores = QStringLiteral("|L1|L1|");
    ingreso(3, false, true);
    EXPECT_EQ(entrada(), (lotestest::lista({"L1", "L1", ""})));

    CargaLotesySeries s;
    // A list without its outer bars is still split one item per unit.
    s.SeriesAnteriores = QStringLiteral("S1|-|S3");
    s.Cantidad = 3;
    s.EsSerie = true;
    s.CargaDatos();
    EXPECT_EQ(lotestest::columna(s.MSFlexGrid1, 1), (lotestest::lista({"S1", "", "S3"})))
        << "\"-\" is a unit left blank";
}

// ---- choice mode

TEST_F(LotesySeries, TheStockOfEachLotIsShownAndTheRequestProposedFromTheTop) {
    // A request of 50 is filled from the top: 45 from LA-100, then 5 of LA-200's 15, then 0 from
    // LA-300. The last row, with no lot, proposes 0.
    eleccion("5001", 50, true, false);
    EXPECT_EQ(d.Caption, QStringLiteral("Números de Lote (Deposito: 1)"));
    EXPECT_EQ(lotestest::fila(d.MSFlexGrid1, 0), QStringLiteral("LOTE|SERIE|CANT. STOCK|CANT. "));
    // A lot-only article hides the serial column.
    EXPECT_EQ(d.MSFlexGrid1.colWidth(CargaLotesySeries::ColSerie), 0);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"LA-100||45|45", "LA-200||15|5", "LA-300||8|0", "|||0"})));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto());
    // Lotes joins each row's lot and serial with ff, and in choice mode Series holds each row's
    // chosen quantity.
    EXPECT_EQ(d.Lotes, u"|LA-100"_s + ff + u"|LA-200"_s + ff + u"|LA-300"_s + ff + u"|"_s + ff + u"|"_s);
    EXPECT_EQ(d.Series, QStringLiteral("|45|5|0|0|"));
}

TEST_F(LotesySeries, CodesReachTheStockQueryQuoted) {
    // The quotes stay part of the codes, so no stock row matches and only the header row is left.
    d.Deposito = QStringLiteral("1' OR '1'='1");
    d.EsConsultaDeSerieLote = true;
    d.Articulo = QStringLiteral("5001' OR '1'='1");
    d.Cantidad = 1;
    d.EsLote = true;
    d.CargaDatos();
    EXPECT_EQ(d.MSFlexGrid1.rows(), 1) << "no stock, and no failing statement to tell";
}

// Other lines took 40 of LA-100 and 8 of LA-300, so their stock shows 5 and 0. The request of 10
// is then 5 from LA-100 and 5 from LA-200.
TEST_F(LotesySeries, WhatOtherLinesTakeIsDeductedBeforeTheProposal) {
    d.LotesExistentes = u"|LA-100"_s + ff + u"|LA-300"_s + ff + u"|"_s;
    d.SeriesExistentes = QStringLiteral("|40|8|");
    eleccion("5001", 10, true, false);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"LA-100||5|5", "LA-200||15|5", "LA-300||0|0", "|||0"})));
}

TEST_F(LotesySeries, SerialsShowTheirStockAndAreMatchedBySerial) {
    // Another line took TV-0001: it cannot be taken again.
    d.LotesExistentes = u"|"_s + ff + u"TV-0001|"_s;
    d.SeriesExistentes = QStringLiteral("|1|");
    eleccion("5002", 2, false, true);
    // A serial-only article hides the lot column.
    EXPECT_EQ(d.MSFlexGrid1.colWidth(CargaLotesySeries::ColLote), 0);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"|TV-0001|0|0", "|TV-0002|1|1", "|TV-0003|1|1", "|||0"})));

    irA(1, CargaLotesySeries::ColCantidad);
    op->expectMsgBox(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"), OK);
    // Row 1 has no stock left, so 1 is refused and the cell keeps 0.
    EXPECT_EQ(teclea(QStringLiteral("1")), EditorLotes::Foco::Editor);
    EXPECT_EQ(d.MSFlexGrid1.textMatrix(1, CargaLotesySeries::ColCantidad), QStringLiteral("0"));
}

TEST_F(LotesySeries, AnEarlierChoiceOfLotsAndSerialsComesBackOnItsOwnSerial) {
    // The earlier quantities 0, 1, 0, 0 come back as they were, row by row, instead of being
    // proposed from the top again.
    d.Lotes = u"|MT-01"_s + ff + u"M-1001|MT-01"_s + ff + u"M-1002|MT-02"_s + ff + u"M-2001|"_s + ff + u"|"_s;
    d.Series = QStringLiteral("|0|1|0|0|");
    eleccion("5003", 1, true, true);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"MT-01|M-1001|1|0", "MT-01|M-1002|1|1", "MT-02|M-2001|1|0", "|||0"})));
    d.CmdAceptar_Click();
    EXPECT_EQ(d.Series, QStringLiteral("|0|1|0|0|"));
    EXPECT_EQ(d.Lotes, u"|MT-01"_s + ff + u"M-1001|MT-01"_s + ff + u"M-1002|MT-02"_s + ff + u"M-2001|"_s +
                           ff + u"|"_s);
}

TEST_F(LotesySeries, AnEarlierLotNoLongerInStockComesBackWithItsQuantityAndNoStock) {
    // LA-999 is no longer in stock. It is added after the stock rows with stock 0 and its earlier
    // 2, and LA-100 keeps its 3.
    d.Lotes = u"|LA-999"_s + ff + u"|LA-100"_s + ff + u"|"_s;
    d.Series = QStringLiteral("|2|3|");
    eleccion("5001", 5, true, false);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"LA-100||45|3", "LA-200||15|0", "LA-300||8|0", "LA-999||0|2", "|||0"})));
}

TEST_F(LotesySeries, QuantitiesCopiedDownAreCheckedAgainOnAcceptance) {
    // Copying 45 down puts it in every row, even where the stock is smaller. Acceptance then
    // refuses row 2, where LA-200 holds 15.
    eleccion("5001", 45, true, false);
    irA(1, CargaLotesySeries::ColCantidad);
    d.Toolbar1_ButtonClick(1);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, CargaLotesySeries::ColCantidad),
              (lotestest::lista({"45", "45", "45", "45"})));
    op->expectMsgBox(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"), OK);
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    EXPECT_EQ(d.MSFlexGrid1.row(), 2) << "the refused row is shown";

    // With row 2 current, button 2 blanks the rows below it and leaves rows 1 and 2.
    d.Toolbar1_ButtonClick(2);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, CargaLotesySeries::ColCantidad),
              (lotestest::lista({"45", "45", "", ""})));
}

class CantidadElegida : public LotesySeries, public ::testing::WithParamInterface<lotestest::CasoCantidad> {};

TEST_P(CantidadElegida, IsCheckedWhenTyped) {
    const lotestest::CasoCantidad& c = GetParam();
    eleccion("5001", 10, true, false);
    irA(c.fila, CargaLotesySeries::ColCantidad);
    // The earlier text is kept to show that a refused value leaves the cell unchanged.
    const QString antes = d.MSFlexGrid1.text();
    // Only refused values expect a message.
    if (c.mensaje) op->expectMsgBox(QString::fromUtf8(c.mensaje), OK);
    const EditorLotes::Foco foco = teclea(QString::fromUtf8(c.texto));
    if (c.mensaje) {
        EXPECT_EQ(foco, EditorLotes::Foco::Editor);
        EXPECT_EQ(d.MSFlexGrid1.textMatrix(c.fila, CargaLotesySeries::ColCantidad), antes);
        EXPECT_EQ(op->shown.back().title, QStringLiteral("Aviso al Operador"));
    } else {
        EXPECT_EQ(foco, EditorLotes::Foco::Grilla);
        EXPECT_EQ(d.MSFlexGrid1.textMatrix(c.fila, CargaLotesySeries::ColCantidad),
                  QString::fromUtf8(c.texto));
    }
}

// The request is 10 on article 5001, where row 2 is LA-200 with 15 in stock. 16 is refused, while
// 15 and "15,0" are taken as whole numbers. "2,00001" is not whole. Row 4 has no lot and so no
// stock limit.
INSTANTIATE_TEST_SUITE_P(
    Casos, CantidadElegida,
    ::testing::Values(
        lotestest::CasoCantidad{"letras", 1, "abc", "La Cantidad informada no es un número válido"},
        lotestest::CasoCantidad{"negativa", 1, "-1", "La Cantidad no puede ser Menor a Cero"},
        lotestest::CasoCantidad{"fraccion", 1, "2,5", "No Puede Informase Cantidades que no Sean Enteras"},
        lotestest::CasoCantidad{"decimales_de_mas", 1, "2,00001",
                                "No Puede Informase Cantidades que no Sean Enteras"},
        lotestest::CasoCantidad{"sobre_el_stock", 2, "16",
                                "La Cantidad supera a la cantidad disponible en Stock"},
        lotestest::CasoCantidad{"igual_al_stock", 2, "15", nullptr},
        lotestest::CasoCantidad{"entera_con_coma", 2, "15,0", nullptr},
        lotestest::CasoCantidad{"fila_sin_lote_no_tiene_tope", 4, "100", nullptr}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

class AceptacionEleccion : public LotesySeries,
                           public ::testing::WithParamInterface<lotestest::CasoAceptacion> {};

// The typed quantity, when given, goes into row 2, the LA-200 row.
TEST_P(AceptacionEleccion, FollowsTheOperatorsAnswers) {
    const lotestest::CasoAceptacion& c = GetParam();
    eleccion("5001", c.pedido, true, false);
    // MostrarForm is set after loading, before the click.
    d.MostrarForm = c.mostrar;
    if (c.tecleado) {
        irA(2, CargaLotesySeries::ColCantidad);
        teclea(QString::fromLatin1(c.tecleado));
    }
    for (const auto& [mensaje, respuesta] : c.mensajes)
        op->expectMsgBox(QString::fromUtf8(mensaje), respuesta);
    d.CmdAceptar_Click();
    EXPECT_EQ(d.oculto(), c.oculta);
    EXPECT_EQ(d.Cantidad, c.cantidadFinal);
    // The lists are non-empty exactly when the dialog accepted and hid itself.
    EXPECT_EQ(d.Lotes.isEmpty(), !c.oculta) << "the lists are written only on acceptance";
}

// Raising row 2 from 5 to 15 makes the sum 60 against the 50 requested. Yes adjusts Cantidad to
// 60, while No asks for 50 and keeps the dialog open. A request of 100 meets only 45 + 15 + 8 = 68
// in stock. Unless the form is shown this is refused, and when it is shown a Yes sets Cantidad to
// 68.
INSTANTIATE_TEST_SUITE_P(
    Casos, AceptacionEleccion,
    ::testing::Values(
        lotestest::CasoAceptacion{"suma_igual", 50, false, nullptr, {}, true, 50},
        lotestest::CasoAceptacion{
            "suma_mayor_ajusta",
            50,
            true,
            "15",
            {{"supera a la solicitada en el Formulario de Carga de Datos\r\n¿Desea Ajustar", Yes}},
            true,
            60},
        lotestest::CasoAceptacion{
            "suma_mayor_no_ajusta",
            50,
            true,
            "15",
            {{"supera a la solicitada", No}, {"Debe Ajustar la suma de las cantidades a :50", OK}},
            false,
            50},
        lotestest::CasoAceptacion{"suma_menor_sin_mostrar",
                                  100,
                                  false,
                                  nullptr,
                                  {{"El Stock es Menor a la cantidad solicitada ", OK}},
                                  false,
                                  100},
        lotestest::CasoAceptacion{"suma_menor_mostrado_ajusta",
                                  100,
                                  true,
                                  nullptr,
                                  {{"Es Menor a la solicitada en el Formulario de Carga de Datos", Yes}},
                                  true,
                                  68}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
