// The cell editor of the lot dialogs as a controller: where it opens, what it opens with, and
// what each key and a click do with the typed value, on a table of cases.
#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/lots/editorlotes.h"
#include "vouchers/lots/loteyposicion.h"

#include "lotestest.h"

#include "platform/operator.h"

#include <functional>
#include <memory>

using Foco = EditorLotes::Foco;

namespace {

constexpr int kEnter = 13, kArriba = 38, kAbajo = 40, kBack = 8, kEspacio = 32;

// The dialogs the cases run on: positions of 5001 by lot in deposit 1 (rows C-02-01 20,
// C-01-01 25, C-02-01 15 and the deposit row 8, proposal 20 and 10), the choice of its lots
// (rows LA-100 45, LA-200 15, LA-300 8 and the empty row, proposal 45 and 5), and the entry
// of three serials or of two lots with serials.
enum class Dialogo { Posiciones, Eleccion, Series, LotesYSeries };

std::unique_ptr<DialogoLotes> dialogo(Dialogo cual) {
    if (cual == Dialogo::Posiciones) {
        auto d = std::make_unique<LoteyPosicion>();
        d->Articulo = QStringLiteral("5001");
        d->IUNIDAD = QStringLiteral("  UN");
        d->Deposito = QStringLiteral("1");
        d->Cantidad1 = 30;
        d->EsPosicion = d->EsLote = true;
        d->CargaDatos();
        return d;
    }
    auto d = std::make_unique<CargaLotesySeries>();
    d->Deposito = QStringLiteral("   1");
    if (cual == Dialogo::Eleccion) {
        d->EsConsultaDeSerieLote = true;
        d->Articulo = QStringLiteral("5001");
        d->Cantidad = 50;
        d->EsLote = true;
    } else {
        d->Cantidad = cual == Dialogo::Series ? 3 : 2;
        d->EsSerie = true;
        d->EsLote = cual == Dialogo::LotesYSeries;
    }
    d->CargaDatos();
    return d;
}

struct Apertura {
    const char* nombre;
    Dialogo dialogo;
    int fila, col;
    int tecla;         // the character typed on the grid
    const char* texto; // nullptr: the editor does not open
    int caret;
};
void PrintTo(const Apertura& c, std::ostream* os) {
    *os << c.nombre;
}

class AbreEditor : public lotestest::Demo, public ::testing::WithParamInterface<Apertura> {};

TEST_P(AbreEditor, OnTheCellsThatTakeTyping) {
    const Apertura& c = GetParam();
    auto d = dialogo(c.dialogo);
    d->MSFlexGrid1.setRow(c.fila);
    d->MSFlexGrid1.setCol(c.col);
    EditorLotes e(*d);
    EXPECT_EQ(e.MsflexGridEdt(c.tecla), c.texto != nullptr);
    EXPECT_EQ(e.TxtEdit.Visible, c.texto != nullptr);
    if (!c.texto) return;
    EXPECT_EQ(e.TxtEdit.Text, QString::fromUtf8(c.texto));
    EXPECT_EQ(e.SelStart, c.caret);
    EXPECT_EQ(e.fila(), c.fila);
    EXPECT_EQ(e.columna(), c.col);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AbreEditor,
    ::testing::Values(Apertura{"una_letra_es_todo_el_texto", Dialogo::Posiciones, 2, 4, 'a', "a", 1},
                      Apertura{"enter_abre_con_la_celda", Dialogo::Posiciones, 2, 4, kEnter, "10", 2},
                      Apertura{"retroceso_abre_con_la_celda", Dialogo::Posiciones, 1, 4, kBack, "20", 2},
                      Apertura{"espacio_abre_con_la_celda", Dialogo::Posiciones, 1, 4, kEspacio, "20", 2},
                      Apertura{"no_en_el_disponible", Dialogo::Posiciones, 1, 3, '5', nullptr, 0},
                      Apertura{"no_en_la_posicion", Dialogo::Posiciones, 1, 0, '5', nullptr, 0},
                      Apertura{"no_en_el_encabezado", Dialogo::Posiciones, 0, 4, '5', nullptr, 0},
                      Apertura{"eleccion_no_en_el_stock", Dialogo::Eleccion, 1, 2, '5', nullptr, 0},
                      Apertura{"eleccion_no_en_el_lote", Dialogo::Eleccion, 1, 0, '5', nullptr, 0},
                      Apertura{"eleccion_en_la_cantidad", Dialogo::Eleccion, 1, 3, '7', "7", 1},
                      Apertura{"ingreso_no_en_la_columna_oculta", Dialogo::Series, 1, 0, 'S', nullptr, 0},
                      Apertura{"ingreso_en_la_serie", Dialogo::Series, 1, 1, 'S', "S", 1}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A key typed in the open editor holding a text.
struct Tecla {
    const char* nombre;
    Dialogo dialogo;
    int fila, col;
    int tecla;
    const char* texto;
    const char* mensaje; // the refusal the operator sees, or nullptr
    Foco foco;
    const char* celda; // the cell the editor was opened on, afterwards
    int filaFinal, colFinal;
};
void PrintTo(const Tecla& c, std::ostream* os) {
    *os << c.nombre;
}

class TeclaEnEditor : public lotestest::Demo, public ::testing::WithParamInterface<Tecla> {};

TEST_P(TeclaEnEditor, ValidatesWritesAndMoves) {
    const Tecla& c = GetParam();
    auto d = dialogo(c.dialogo);
    d->MSFlexGrid1.setRow(c.fila);
    d->MSFlexGrid1.setCol(c.col);
    EditorLotes e(*d);
    ASSERT_TRUE(e.MsflexGridEdt(kEnter));
    if (c.mensaje) op->expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
    EXPECT_EQ(e.EditKeyCode(c.tecla, QString::fromUtf8(c.texto)), c.foco);
    EXPECT_EQ(d->MSFlexGrid1.textMatrix(c.fila, c.col), QString::fromUtf8(c.celda));
    EXPECT_EQ(e.TxtEdit.Visible, c.foco == Foco::Editor);
    EXPECT_EQ(d->MSFlexGrid1.row(), c.filaFinal);
    EXPECT_EQ(d->MSFlexGrid1.col(), c.colFinal);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TeclaEnEditor,
    ::testing::Values(
        Tecla{"enter_escribe_y_baja", Dialogo::Posiciones, 1, 4, kEnter, "3", nullptr, Foco::Grilla, "3", 2,
              4},
        Tecla{"enter_en_la_ultima_va_a_aceptar", Dialogo::Posiciones, 4, 4, kEnter, "1", nullptr,
              Foco::Aceptar, "1", 4, 4},
        Tecla{"arriba_sube", Dialogo::Posiciones, 2, 4, kArriba, "4", nullptr, Foco::Grilla, "4", 1, 4},
        Tecla{"arriba_en_la_primera_no_sube", Dialogo::Posiciones, 1, 4, kArriba, "4", nullptr, Foco::Grilla,
              "4", 1, 4},
        Tecla{"abajo_conserva_la_columna", Dialogo::Posiciones, 2, 4, kAbajo, "4", nullptr, Foco::Grilla, "4",
              3, 4},
        Tecla{"abajo_en_la_ultima_no_baja", Dialogo::Posiciones, 4, 4, kAbajo, "4", nullptr, Foco::Grilla,
              "4", 4, 4},
        Tecla{"rechazado_queda_abierto", Dialogo::Posiciones, 1, 4, kEnter, "21",
              "No hay disponible para esa posicion", Foco::Editor, "20", 1, 4},
        Tecla{"rechazado_con_flecha_tampoco_mueve", Dialogo::Posiciones, 1, 4, kAbajo, "-2",
              "La Cantidad no puede ser Menor a Cero", Foco::Editor, "20", 1, 4},
        Tecla{"otra_tecla_no_escribe", Dialogo::Posiciones, 1, 4, 'A', "7", nullptr, Foco::Editor, "20", 1,
              4},
        Tecla{"eleccion_enter_baja_en_la_cantidad", Dialogo::Eleccion, 1, 3, kEnter, "40", nullptr,
              Foco::Grilla, "40", 2, 3},
        Tecla{"eleccion_enter_en_la_ultima_queda", Dialogo::Eleccion, 4, 3, kEnter, "1", nullptr,
              Foco::Grilla, "1", 4, 3},
        Tecla{"ingreso_enter_baja", Dialogo::Series, 1, 1, kEnter, "S9", nullptr, Foco::Grilla, "S9", 2, 1},
        Tecla{"ingreso_enter_en_la_ultima_queda", Dialogo::Series, 3, 1, kEnter, "S9", nullptr, Foco::Grilla,
              "S9", 3, 1},
        Tecla{"lote_y_serie_enter_va_a_la_serie", Dialogo::LotesYSeries, 1, 1, kEnter, "L1", nullptr,
              Foco::Grilla, "L1", 1, 2},
        Tecla{"lote_y_serie_enter_va_al_lote_siguiente", Dialogo::LotesYSeries, 1, 2, kEnter, "S1", nullptr,
              Foco::Grilla, "S1", 2, 1}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

class Editor : public lotestest::Demo {};

// A click on the grid (or acceptance, or a toolbar button) confirms the value in the editor:
// only a value the dialog accepts reaches its cell.
TEST_F(Editor, AClickWritesOnlyAValidatedValue) {
    auto d = dialogo(Dialogo::Posiciones);
    d->MSFlexGrid1.setRow(1);
    d->MSFlexGrid1.setCol(LoteyPosicion::ColCantidad);
    EditorLotes e(*d);
    e.MsflexGridEdt('9');
    // The current cell moves before the editor hears of it: the value still goes to its own cell.
    d->MSFlexGrid1.setRow(3);
    op->expectMsgBox(QStringLiteral("No hay disponible para esa posicion"), platform::answer::OK);
    EXPECT_FALSE(e.Confirmar(QStringLiteral("99")));
    EXPECT_EQ(d->MSFlexGrid1.textMatrix(1, LoteyPosicion::ColCantidad), QStringLiteral("20"));
    EXPECT_TRUE(e.TxtEdit.Visible);
    EXPECT_TRUE(e.Confirmar(QStringLiteral("19")));
    EXPECT_EQ(d->MSFlexGrid1.textMatrix(1, LoteyPosicion::ColCantidad), QStringLiteral("19"));
    EXPECT_EQ(d->MSFlexGrid1.textMatrix(3, LoteyPosicion::ColCantidad), QStringLiteral("0"));
    EXPECT_FALSE(e.TxtEdit.Visible);
    EXPECT_TRUE(e.Confirmar(QStringLiteral("5"))) << "nothing pending";
    EXPECT_EQ(d->MSFlexGrid1.textMatrix(1, LoteyPosicion::ColCantidad), QStringLiteral("19"));
}

TEST_F(Editor, TheEditorTakesTheSettingsOfItsColumn) {
    auto eleccion = dialogo(Dialogo::Eleccion);
    EditorLotes e(*eleccion);
    eleccion->MSFlexGrid1.setRow(1);
    eleccion->MSFlexGrid1.setCol(CargaLotesySeries::ColCantidad);
    e.MsflexGridEdt('1');
    EXPECT_EQ(e.TxtEdit.DataField, QStringLiteral("Cantidad"));
    EXPECT_EQ(e.TxtEdit.MaxLength, 0);

    auto series = dialogo(Dialogo::Series);
    EditorLotes s(*series);
    series->MSFlexGrid1.setRow(1);
    series->MSFlexGrid1.setCol(CargaLotesySeries::ColEntrada);
    s.MsflexGridEdt('1');
    EXPECT_EQ(s.TxtEdit.DataField, QString());
    EXPECT_EQ(s.TxtEdit.MaxLength, 25);
}

} // namespace
