// The position and lot dialog without its window, on the balances of the demo deposits.
#include "vouchers/lots/editorlotes.h"
#include "vouchers/lots/loteyposicion.h"

#include "lotestest.h"

#include "platform/operator.h"

using lotestest::filas;
using platform::answer::No;
using platform::answer::OK;
using platform::answer::Yes;

namespace {

// The key code passed to EditKeyCode to commit typed text, as the Enter key does.
constexpr int kEnter = 13;

// Each test gets a fresh dialog without its window and an editor bound to it, both on the demo
// company.
class Posiciones : public lotestest::Demo {
protected:
    // EsConsultaDePosicionLote is derived from the earlier lists, so a test must set
    // PosicionesAnteriores or LotesAnteriores before calling this. CargaDatos then fills the grid
    // and makes the proposal.
    void carga(const char* articulo, const char* unidad, double cantidad, bool lotes,
               const char* deposito = "1") {
        d.Articulo = QString::fromLatin1(articulo);
        d.IUNIDAD = QString::fromLatin1(unidad);
        d.Cantidad1 = cantidad;
        d.Deposito = QString::fromLatin1(deposito);
        d.EsPosicion = true;
        d.EsLote = lotes;
        d.EsConsultaDePosicionLote = !d.PosicionesAnteriores.isEmpty() || !d.LotesAnteriores.isEmpty();
        d.CargaDatos();
    }
    // Selects the row's quantity cell and opens the editor with the text's first character as its
    // first key, then commits the whole text with Enter. The text must not be empty, because its
    // first character is read.
    void teclea(int fila, const QString& texto) {
        d.MSFlexGrid1.setRow(fila);
        d.MSFlexGrid1.setCol(LoteyPosicion::ColCantidad);
        e.MsflexGridEdt(texto.at(0).unicode());
        e.EditKeyCode(kEnter, texto);
    }

    LoteyPosicion d;
    // Members are built in declaration order, so d exists before e binds to it. Declaring e first
    // would hand it an unbuilt dialog.
    EditorLotes e{d};
};

TEST_F(Posiciones, BalancesPerPositionAndLotWithTheDepositRowLastAndAProposal) {
    carga("5001", "  UN", 30, true);
    EXPECT_EQ(d.Caption, QStringLiteral("Posiciones y Lotes (Deposito: 1)"));
    EXPECT_EQ(lotestest::fila(d.MSFlexGrid1, 0), QStringLiteral("POSICION|LOTE|UNIDAD|DISPONIBLE|CANT."));
    // Lots in order, and within a lot the shelf filled first.
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"C-02-01|LA-100|  UN|20|20", "C-01-01|LA-100|  UN|25|10",
                                 "C-02-01|LA-200|  UN|15|0", "DEPOSITO 1||  UN|8|0"})));
    // The deposit row is the fourth and last data row. The cursor starts on it, in the quantity
    // column.
    EXPECT_EQ(d.filaDeposito(), 4);
    EXPECT_EQ(d.MSFlexGrid1.row(), 4);
    EXPECT_EQ(d.MSFlexGrid1.col(), int(LoteyPosicion::ColCantidad));

    // 2 on the deposit row and 8 replacing the proposed 10 on row 2 give 20 + 8 + 2 = 30, the
    // request. Only rows with a quantity are written, and the deposit row is written with an empty
    // position and an empty lot.
    teclea(4, QStringLiteral("2"));
    teclea(2, QStringLiteral("8"));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto());
    EXPECT_EQ(d.Posiciones, QStringLiteral("|C-02-01*20|C-01-01*8|*2|"));
    EXPECT_EQ(d.Lotes, QStringLiteral("|LA-100|LA-100||"));
}

TEST_F(Posiciones, WithoutLotsAPositionHoldingTwoLotsGivesTwoRows) {
    carga("5001", "  UN", 3, false);
    EXPECT_EQ(d.Caption, QStringLiteral("Posiciones (Deposito: 1)"));
    // Without lots the lot column is hidden by a zero width. C-02-01 still gives two rows, one for
    // each lot balance it holds.
    EXPECT_EQ(d.MSFlexGrid1.colWidth(LoteyPosicion::ColLote), 0);
    EXPECT_EQ(filas(d.MSFlexGrid1), (lotestest::lista({"C-02-01||  UN|20|3", "C-01-01||  UN|25|",
                                                       "C-02-01||  UN|15|", "DEPOSITO 1||  UN|8|0"})));
    // The whole request of 3 fits on row 1, so only that row is written.
    d.CmdAceptar_Click();
    EXPECT_EQ(d.Posiciones, QStringLiteral("|C-02-01*3|"));
    EXPECT_EQ(d.Lotes, QString()) << "no lot list without lots";
}

TEST_F(Posiciones, APositionIsFoundWhateverWidthItWasStoredIn) {
    // The wine's opening stock keeps its shelves right-aligned to 15, the shelves table does not;
    // five more bottles were put on the second shelf as typed, in small letters.
    lotestest::ejecuta(
        "INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, "
        "IDPOSICION, IDARTICULO, NROLOTE, IDUNIDAD, CANTIDAD, CANTIDADUD, IDUNIDADBASE) VALUES ('IR', "
        "'000100000002X', 0, 1, '2026-12-06 00:00:00', '   1', 'a-01-02', '                     3001', "
        "'                   L-2402', '  UN', 5, 5, '  UN')");
    // The inserted 5 bottles give a separate a-01-02 row beside the stored A-01-02 row. The
    // proposal of 20 takes 12 from row 1 and 8 from row 2.
    carga("3001", "  UN", 20, true);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"A-01-01|41|  UN|12|12", "A-01-01|L-2401|  UN|40|8",
                                 "A-01-02|L-2402|  UN|25|0", "a-01-02|L-2402|  UN|5|0"})));
    // With no deposit row, filaDeposito reports -1.
    EXPECT_EQ(d.filaDeposito(), -1) << "every bottle of deposit 1 is on a shelf";
}

TEST_F(Posiciones, ABlankPositionIsOutsidePositionsAsANullOneIs) {
    // Four bottles of LA-300 entered without a position, written as an empty text.
    lotestest::ejecuta(
        "INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, "
        "IDPOSICION, IDARTICULO, NROLOTE, IDUNIDAD, CANTIDAD, CANTIDADUD, IDUNIDADBASE) VALUES ('IR', "
        "'000500000002X', 0, 1, '2026-12-06 00:00:00', '   1', '', '                     5001', "
        "'                   LA-300', '  UN', 4, 4, '  UN')");
    carga("5001", "  UN", 1, false);
    // The deposit row's 12 is the 8 held outside positions plus the 4 with an empty position.
    EXPECT_EQ(lotestest::fila(d.MSFlexGrid1, d.filaDeposito()), QStringLiteral("DEPOSITO 1||  UN|12|0"));
}

TEST_F(Posiciones, BalancesAndTheDepositRowAreInTheLinesUnit) {
    // 500 and 250 kilograms on shelves and 100 outside them are 10, 5 and 2 bags of 50.
    carga("5004", "  BL", 12, false);
    // The proposal of 12 takes the 5 bags of the first row, then 7 of the 10 on the next.
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"C-02-01||  BL|5|5", "C-01-01||  BL|10|7", "DEPOSITO 1||  BL|2|0"})));
}

TEST_F(Posiciones, ADecimalCommaIsReadWhole) {
    // A proposal of 5,5 takes 5 from the first row and the remaining 0,5 from the second, written
    // with a decimal comma.
    carga("5004", "  BL", 5.5, false);
    EXPECT_EQ(filas(d.MSFlexGrid1),
              (lotestest::lista({"C-02-01||  BL|5|5", "C-01-01||  BL|10|0,5", "DEPOSITO 1||  BL|2|0"})));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto()) << "5 and 0,5 make the 5,5 asked for";
    EXPECT_EQ(d.Posiciones, QStringLiteral("|C-02-01*5|C-01-01*0,5|"));

    // A second dialog and editor on the same article. Row 1 holds 5 bags, so typing 5,5 there must
    // be refused as above the balance, which proves it was not read as 5.
    LoteyPosicion otro;
    EditorLotes e2{otro};
    otro.Articulo = QStringLiteral("5004");
    otro.IUNIDAD = QStringLiteral("  BL");
    otro.Cantidad1 = 1;
    otro.Deposito = QStringLiteral("1");
    otro.EsPosicion = true;
    otro.CargaDatos();
    otro.MSFlexGrid1.setRow(1);
    otro.MSFlexGrid1.setCol(LoteyPosicion::ColCantidad);
    // The message is announced before the key that raises it, since the operator fails on any
    // message it was not told about.
    op->expectMsgBox(QStringLiteral("No hay disponible para esa posicion"), OK);
    e2.MsflexGridEdt('5');
    // A refused entry keeps the focus in the editor.
    EXPECT_EQ(e2.EditKeyCode(kEnter, QStringLiteral("5,5")), EditorLotes::Foco::Editor) << "not read as 5";
}

// In doubles 0.1 + 0.2 is not exactly 0.3, so the sum only matches the request if the quantities
// are added exactly.
TEST_F(Posiciones, QuantitiesAreSummedExactly) {
    // 0,1 and 0,2 make 0,3: no question about a sum above or below the request.
    carga("5004", "  BL", 0.3, false);
    teclea(1, QStringLiteral("0,1"));
    teclea(2, QStringLiteral("0,2"));
    d.CmdAceptar_Click();
    EXPECT_TRUE(d.oculto());
    EXPECT_EQ(d.Posiciones, QStringLiteral("|C-02-01*0,1|C-01-01*0,2|"));
}

TEST_F(Posiciones, CodesReachTheQueriesQuoted) {
    // An apostrophe in a code is part of the value: no row, and no failing statement to tell.
    carga("5001' OR '1'='1", "  UN", 1, true, "1' OR '1'='1");
    // A single row means only the header: nothing matched the quoted codes.
    EXPECT_EQ(d.MSFlexGrid1.rows(), 1);
}

TEST_F(Posiciones, ASingleRowIsProposedNoMoreThanItsBalance) {
    // Deposit 2 keeps lot LA-100 outside positions only: the deposit row is the one row.
    carga("5001", "  UN", 10, true, "2");
    // The proposal is capped at the row's balance of 6, leaving 4 of the 10 unproposed.
    EXPECT_EQ(filas(d.MSFlexGrid1), (lotestest::lista({"DEPOSITO 2||  UN|6|6"})));
    op->expectMsgBox(QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada "),
                     OK);
    // Accepting with a sum below the request shows the notice, keeps the dialog visible and writes
    // no positions.
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    EXPECT_EQ(d.Posiciones, QString());
}

TEST_F(Posiciones, WithoutADepositRowTheLastPositionKeepsItsPosition) {
    // Set before carga so the earlier choice is loaded. The "*1" item has no position, and with no
    // deposit row it is dropped.
    d.PosicionesAnteriores = QStringLiteral("|B-02-01*2|*1|");
    carga("5005", "  UN", 3, false);
    EXPECT_EQ(d.filaDeposito(), -1);
    // The item without position has no deposit row to go back to; it is not put on the last shelf.
    EXPECT_EQ(filas(d.MSFlexGrid1), (lotestest::lista({"A-01-01||  UN|4|", "B-02-01||  UN|3|2"})));
    // 1 on A-01-01 plus the earlier 2 on B-02-01 makes the requested 3.
    teclea(1, QStringLiteral("1"));
    d.CmdAceptar_Click();
    EXPECT_EQ(d.Posiciones, QStringLiteral("|A-01-01*1|B-02-01*2|"));
}

TEST_F(Posiciones, AnEarlierChoiceIsMarkedByPositionAndLot) {
    // Four position items against three lot items: C-01-01*4 pairs with LA-100, *2 goes to the
    // deposit row, and A-09-09 no longer holds a balance. C-02-01*3 has no lot, so it matches
    // neither C-02-01 row, and both show 0.
    d.PosicionesAnteriores = QStringLiteral("|C-01-01*4|*2|A-09-09*1|C-02-01*3|");
    d.LotesAnteriores = QStringLiteral("|LA-100|||");
    carga("5001", "  UN", 9, true);
    // Stops here if carga did not see the earlier lists, because the rows below would then be a
    // fresh proposal.
    ASSERT_TRUE(d.EsConsultaDePosicionLote);
    // A shelf that holds no balance any more is dropped; an item past the lots has no lot.
    EXPECT_EQ(filas(d.MSFlexGrid1), (lotestest::lista({"C-02-01|LA-100|  UN|20|0", "C-01-01|LA-100|  UN|25|4",
                                                       "C-02-01|LA-200|  UN|15|0", "DEPOSITO 1||  UN|8|2"})));
}

TEST_F(Posiciones, ToolbarCopiesZeroesAndProposesAgain) {
    carga("5001", "  UN", 30, true);
    d.MSFlexGrid1.setRow(1);
    d.MSFlexGrid1.setCol(LoteyPosicion::ColCantidad);
    // Button 1 copies the current row's quantity down; from row 1 every row gets 20.
    d.Toolbar1_ButtonClick(1);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, LoteyPosicion::ColCantidad),
              (lotestest::lista({"20", "20", "20", "20"})));
    d.MSFlexGrid1.setRow(2);
    // Button 2 from row 2 zeroes that row and the rows below it, leaving row 1 as it was.
    d.Toolbar1_ButtonClick(2);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, LoteyPosicion::ColCantidad),
              (lotestest::lista({"20", "20", "0", "0"})));
    // Button 3 redoes the proposal (20 and 10 for the request of 30) and moves the cursor to the
    // deposit row.
    d.Toolbar1_ButtonClick(3);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, LoteyPosicion::ColCantidad),
              (lotestest::lista({"20", "10", "0", "0"})));
    EXPECT_EQ(d.MSFlexGrid1.row(), 4);

    // Nothing happens outside the quantity column.
    d.MSFlexGrid1.setRow(1);
    d.MSFlexGrid1.setCol(LoteyPosicion::ColDisponible);
    d.Toolbar1_ButtonClick(1);
    EXPECT_EQ(lotestest::columna(d.MSFlexGrid1, LoteyPosicion::ColCantidad),
              (lotestest::lista({"20", "10", "0", "0"})));
}

TEST_F(Posiciones, AQuantityAboveItsBalanceCopiedDownIsRefusedOnAcceptance) {
    carga("5001", "  UN", 30, true);
    d.MSFlexGrid1.setRow(2);
    d.MSFlexGrid1.setCol(LoteyPosicion::ColCantidad);
    // 20 fits row 2's balance of 25. Copied down, it exceeds row 3's balance of 15, the first row
    // refused on acceptance, where the cursor is left.
    d.MSFlexGrid1.setText(QStringLiteral("20"));
    d.Toolbar1_ButtonClick(1);
    op->expectMsgBox(QStringLiteral("No hay disponible para esa posicion"), OK);
    d.CmdAceptar_Click();
    EXPECT_FALSE(d.oculto());
    EXPECT_EQ(d.MSFlexGrid1.row(), 3);
}

// Reuses the Posiciones fixture, with one typed quantity per case.
class CantidadPosicion : public Posiciones, public ::testing::WithParamInterface<lotestest::CasoCantidad> {};

TEST_P(CantidadPosicion, IsCheckedAgainstTheRowsBalance) {
    const lotestest::CasoCantidad& c = GetParam();
    // For 5004 in bags, row 1 holds 5 and the deposit row, row 3, holds 2.
    carga("5004", "  BL", 1, false);
    // Kept so a refused entry can be shown to leave the cell unchanged.
    const QString antes = d.MSFlexGrid1.textMatrix(c.fila, LoteyPosicion::ColCantidad);
    if (c.mensaje) op->expectMsgBox(QString::fromUtf8(c.mensaje), OK);
    teclea(c.fila, QString::fromUtf8(c.texto));
    EXPECT_EQ(d.MSFlexGrid1.textMatrix(c.fila, LoteyPosicion::ColCantidad),
              c.mensaje ? antes : QString::fromUtf8(c.texto));
    // The editor stays visible only when the entry was refused.
    EXPECT_EQ(e.TxtEdit.Visible, c.mensaje != nullptr);
}

// The limits checked are four decimals, no negatives, and the row's balance, where a value equal
// to the balance is accepted.
INSTANTIATE_TEST_SUITE_P(
    Casos, CantidadPosicion,
    ::testing::Values(
        lotestest::CasoCantidad{"letras", 1, "x2", "La Cantidad informada no es un número válido"},
        lotestest::CasoCantidad{"negativa", 1, "-1", "La Cantidad no puede ser Menor a Cero"},
        lotestest::CasoCantidad{"cinco_decimales", 1, "1,00001",
                                "La Cantidad no puede tener más de 4 decimales"},
        lotestest::CasoCantidad{"cuatro_decimales", 1, "1,0001", nullptr},
        lotestest::CasoCantidad{"sobre_el_saldo", 1, "5,0001", "No hay disponible para esa posicion"},
        lotestest::CasoCantidad{"igual_al_saldo", 1, "5", nullptr},
        lotestest::CasoCantidad{"deposito_en_bolsas", 3, "3", "No hay disponible para esa posicion"},
        lotestest::CasoCantidad{"deposito_hasta_su_saldo", 3, "2", nullptr}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Each case sets the request, whether the dialog is shown, an optional quantity on the deposit
// row, and the operator's scripted answers.
class AceptacionPosiciones : public Posiciones,
                             public ::testing::WithParamInterface<lotestest::CasoAceptacion> {};

TEST_P(AceptacionPosiciones, FollowsTheOperatorsAnswers) {
    const lotestest::CasoAceptacion& c = GetParam();
    // The request of 12 is proposed as 5 + 7. A request of 20 is proposed as 5 + 10 + 2, the 17 in
    // stock.
    carga("5004", "  BL", c.pedido, false);
    d.MostrarForm = c.mostrar;
    // Typing 2 on the deposit row raises the 12 proposed to 14. A Yes adjusts Cantidad1 to 14,
    // while a No brings the must-adjust notice and keeps the dialog open.
    if (c.tecleado) teclea(3, QString::fromLatin1(c.tecleado));
    for (const auto& [mensaje, respuesta] : c.mensajes)
        op->expectMsgBox(QString::fromUtf8(mensaje), respuesta);
    d.CmdAceptar_Click();
    EXPECT_EQ(d.oculto(), c.oculta);
    EXPECT_EQ(d.Cantidad1, c.cantidadFinal);
    // Positions are written only when the dialog hides.
    EXPECT_EQ(d.Posiciones.isEmpty(), !c.oculta);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AceptacionPosiciones,
    ::testing::Values(
        lotestest::CasoAceptacion{"suma_igual", 12, false, nullptr, {}, true, 12},
        lotestest::CasoAceptacion{
            "suma_mayor_ajusta", 12, false, "2", {{"supera a la solicitada", Yes}}, true, 14},
        lotestest::CasoAceptacion{
            "suma_mayor_no_ajusta",
            12,
            false,
            "2",
            {{"supera a la solicitada", No}, {"Debe Ajustar la suma de las cantidades a :12", OK}},
            false,
            12},
        lotestest::CasoAceptacion{
            "suma_menor_sin_mostrar",
            20,
            false,
            nullptr,
            {{"La suma de cantidades informadas es Menor a la cantidad solicitada ", OK}},
            false,
            20},
        lotestest::CasoAceptacion{
            "suma_menor_mostrado_ajusta", 20, true, nullptr, {{"Es Menor a la solicitada", Yes}}, true, 17}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
