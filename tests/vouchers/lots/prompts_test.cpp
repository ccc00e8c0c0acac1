// The prompts of the voucher engine that open the lot dialogs, with the dialogs played by the
// scripted operator (no window is registered here: the dialog itself is shown).
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"
#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/lots/loteyposicion.h"

#include "lotestest.h"

#include "platform/operator.h"

using namespace Qt::StringLiterals;

using lotestest::ff;

namespace {

// The quantity list is kept in the NroSerie column of the grid.
struct Linea {
    QString articulo;
    QString lotes;
    QString cantidades;
};

// An articles grid with the given lines from row 1; `actual` is its current row.
std::unique_ptr<platform::Grid> grilla(const std::vector<Linea>& lineas, int actual = 0) {
    // Row 0 is the header and each line fills one row from row 1. Columns stop at NroSerie, the
    // last one read. With the default actual of 0, the header row is current.
    auto g = std::make_unique<platform::Grid>(int(lineas.size()) + 1, ColArt::NroSerie + 1);
    for (size_t i = 0; i < lineas.size(); ++i) {
        const int r = int(i) + 1;
        g->setTextMatrix(r, ColArt::Codigo, lineas[i].articulo);
        g->setTextMatrix(r, ColArt::NroLote, lineas[i].lotes);
        g->setTextMatrix(r, ColArt::NroSerie, lineas[i].cantidades);
    }
    g->setRow(actual);
    return g;
}

struct CasoCuenta {
    const char* nombre;
    std::vector<Linea> lineas;
    // The row left out as the line being edited; -1 leaves none out.
    int excluida;
    QString lotes, cantidades;
};
void PrintTo(const CasoCuenta& c, std::ostream* os) {
    *os << c.nombre;
}

class CuentaLotes : public ::testing::TestWithParam<CasoCuenta> {};

TEST_P(CuentaLotes, JoinsTheListsOfTheArticlesLines) {
    const CasoCuenta& c = GetParam();
    ClsCmnCptes cmn;
    // Seeded with junk so the cases show the lists are replaced, not appended to.
    QString lotes = QStringLiteral("basura"), cantidades = QStringLiteral("basura");
    cmn.CuentaLotesEnGrilla(*grilla(c.lineas), QStringLiteral("A"), lotes, cantidades, c.excluida);
    EXPECT_EQ(lotes, c.lotes);
    EXPECT_EQ(cantidades, c.cantidades);
}

// The cases expect the code to match regardless of case but with its blanks kept. A bare list
// gains its bars, and a shorter lot or quantity list is padded so pairs stay aligned ("|5||1|").
INSTANTIATE_TEST_SUITE_P(
    Casos, CuentaLotes,
    ::testing::Values(
        CasoCuenta{
            "otros_articulos_no_cuentan",
            {{u"A"_s, u"|L1|"_s, u"|5|"_s}, {u"B"_s, u"|L9|"_s, u"|1|"_s}, {u"a"_s, u"|L2|"_s, u"|3|"_s}},
            -1,
            u"|L1|L2|"_s,
            u"|5|3|"_s},
        CasoCuenta{"un_lote_suelto_conserva_su_primera_letra",
                   {{u"A"_s, u"|L1|"_s, u"|5|"_s}, {u"A"_s, u"L22"_s, u"2"_s}},
                   -1,
                   u"|L1|L22|"_s,
                   u"|5|2|"_s},
        CasoCuenta{"la_primera_lista_suelta", {{u"A"_s, u"L1"_s, u"5"_s}}, -1, u"|L1|"_s, u"|5|"_s},
        CasoCuenta{"la_linea_que_se_edita_no_cuenta",
                   {{u"A"_s, u"|L1|"_s, u"|5|"_s}, {u"A"_s, u"|L2|"_s, u"|3|"_s}},
                   1,
                   u"|L2|"_s,
                   u"|3|"_s},
        CasoCuenta{"listas_de_largo_distinto_quedan_pareadas",
                   {{u"A"_s, u"|L1|L2|"_s, u"|5|"_s}, {u"A"_s, u"|L3|"_s, u"|1|"_s}},
                   -1,
                   u"|L1|L2|L3|"_s,
                   u"|5||1|"_s},
        CasoCuenta{"listas_vacias_no_agregan",
                   {{u"A"_s, u""_s, u""_s}, {u"A"_s, u"|L1|"_s, u"|5|"_s}},
                   -1,
                   u"|L1|"_s,
                   u"|5|"_s},
        CasoCuenta{"el_codigo_se_compara_entero", {{u" A"_s, u"|L1|"_s, u"|5|"_s}}, -1, u""_s, u""_s}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// One ClsCmnCptes per test, on the demo company with the scripted operator.
class Prompts : public lotestest::Demo {
protected:
    ClsCmnCptes cmn;
};

TEST_F(Prompts, AQuantityOfZeroOpensNoDialog) {
    QString serie = QStringLiteral("x"), lote = QStringLiteral("y");
    // With a quantity of 0, both prompts empty their output lists without opening a dialog.
    cmn.PideSerieLote(QStringLiteral("5001"), 0, QStringLiteral("|A|"), QString(), serie, lote, false, true);
    EXPECT_EQ(serie, QString());
    EXPECT_EQ(lote, QString());
    cmn.PidePosicionLote(QStringLiteral("5001"), QStringLiteral("  UN"), 0, QStringLiteral("1"), QString(),
                         QString(), serie = QStringLiteral("x"), lote = QStringLiteral("y"), true, true);
    EXPECT_EQ(serie, QString());
    EXPECT_EQ(lote, QString());

    // An outgoing line of 0 keeps its lists, but learns the default deposit first.
    double cantidad = 0;
    QString deposito, lotes = QStringLiteral("|L|"), cantidades = QStringLiteral("|1|");
    cmn.PideSerieLote_Salidas(*grilla({}), QStringLiteral("5001"), QString(), cantidad, QString(), QString(),
                              lotes, cantidades, true, false, false, &deposito, true);
    EXPECT_EQ(deposito, QStringLiteral("1"));
    EXPECT_EQ(lotes, QStringLiteral("|L|"));
    EXPECT_EQ(cantidades, QStringLiteral("|1|"));
    // No modal shown confirms that no dialog opened for any of the three calls.
    EXPECT_TRUE(op->modalsShown.isEmpty());
}

TEST_F(Prompts, AnOutgoingLineNotShownGetsTheProposalLessWhatOtherLinesTake) {
    // Row 1 takes 30 of LA-100; row 2 is the line being edited, which took 10 before.
    const QString suLote = u"|LA-100"_s + ff + u"|LA-200"_s + ff + u"|LA-300"_s + ff + u"|"_s + ff + u"|"_s;
    const auto g =
        grilla({{u"5001"_s, u"|LA-100"_s + ff + u"|"_s, u"|30|"_s}, {u"5001"_s, suLote, u"|10|0|0|0|"_s}}, 2);
    double cantidad = 10;
    QString deposito, lotes, cantidades;
    cmn.PideSerieLote_Salidas(*g, QStringLiteral("5001"), QStringLiteral("ACEITE"), cantidad, suLote,
                              QStringLiteral("|10|0|0|0|"), lotes, cantidades, true, false, false, &deposito,
                              false);
    EXPECT_TRUE(op->modalsShown.isEmpty());
    EXPECT_EQ(deposito, QStringLiteral("1"));
    // 45 less the 30 of row 1 leaves room for the line's own 10.
    EXPECT_EQ(lotes, suLote);
    EXPECT_EQ(cantidades, QStringLiteral("|10|0|0|0|"));
    EXPECT_EQ(cantidad, 10);

    // Another line taking 40 leaves 5: the earlier choice is refused and comes back as it was.
    const auto g2 =
        grilla({{u"5001"_s, u"|LA-100"_s + ff + u"|"_s, u"|40|"_s}, {u"5001"_s, suLote, u"|10|0|0|0|"_s}}, 2);
    // With 40 on row 1, only 5 of the 45 remain, fewer than the line's 10, so the stock notice is
    // announced before the call.
    op->expectMsgBox(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"),
                     platform::answer::OK);
    cmn.PideSerieLote_Salidas(*g2, QStringLiteral("5001"), QStringLiteral("ACEITE"), cantidad, suLote,
                              QStringLiteral("|10|0|0|0|"), lotes = QString(), cantidades = QString(), true,
                              false, false, &deposito, false);
    EXPECT_EQ(lotes, suLote);
    EXPECT_EQ(cantidades, QStringLiteral("|10|0|0|0|"));
}

TEST_F(Prompts, TheChoiceDialogIsPreparedForTheLine) {
    double cantidad = 2;
    QString deposito = QStringLiteral("1"), lotes, cantidades;
    // The handler plays the dialog, checking how the prompt prepared it. Its return value becomes
    // the modal's result.
    op->onModal(QStringLiteral("CargaLotesySeries"), [&](QObject* f) {
        auto* d = qobject_cast<CargaLotesySeries*>(f);
        EXPECT_TRUE(d->EsConsultaDeSerieLote);
        // The deposit reaches the dialog right-aligned to width 4, while the caption shows it
        // unpadded.
        EXPECT_EQ(d->Deposito, QStringLiteral("   1"));
        // Named as the position prompt names it, not in the code's stored width.
        EXPECT_EQ(d->Caption.toStdString(), "Números de Serie (Deposito: 1)");
        EXPECT_EQ(d->lblArticulo, QStringLiteral("5002 - TELEVISOR"));
        EXPECT_TRUE(d->MostrarForm);
        d->CmdAceptar_Click();
        return 1;
    });
    cmn.PideSerieLote_Salidas(*grilla({}), QStringLiteral("5002"), QStringLiteral("TELEVISOR"), cantidad,
                              QString(), QString(), lotes, cantidades, false, true, false, &deposito, true);
    // The dialog's accept gives three marked serials and the quantities 1, 1, 0, 0 for the 2
    // requested.
    EXPECT_EQ(lotes, u"|"_s + ff + u"TV-0001|"_s + ff + u"TV-0002|"_s + ff + u"TV-0003|"_s + ff + u"|"_s);
    EXPECT_EQ(cantidades, QStringLiteral("|1|1|0|0|"));
}

TEST_F(Prompts, APromptLeftAfterAFailureDoesNotPassItsModeToTheNext) {
    // A grid without the lot columns makes the outgoing prompt fail; the operator leaves it.
    // Row 1 is the line being edited; row 2 another line of the article.
    platform::Grid corta(3, ColArt::NroLote);
    corta.setTextMatrix(2, ColArt::Codigo, QStringLiteral("5001"));
    double cantidad = 5;
    QString deposito = QStringLiteral("1"), lotes = QStringLiteral("|antes|"),
            cantidades = QStringLiteral("|1|");
    // The error is answered with Abort, which leaves the prompt. Its message title names the
    // routine, and the lists stay as they were.
    op->expectMsgBox(QStringLiteral("(381) Subscript out of range"), platform::answer::Abort);
    cmn.PideSerieLote_Salidas(corta, QStringLiteral("5001"), QString(), cantidad, QString(), QString(), lotes,
                              cantidades, true, false, false, &deposito, true);
    ASSERT_FALSE(op->shown.empty());
    EXPECT_NE(op->shown.back().title.indexOf(QStringLiteral("PideSerieLote")), -1);
    EXPECT_EQ(lotes, QStringLiteral("|antes|"));

    op->onModal(QStringLiteral("CargaLotesySeries"), [](QObject* f) {
        auto* d = qobject_cast<CargaLotesySeries*>(f);
        // The next prompt opens with the flags given in its own call, not the mode the failed one
        // had set.
        EXPECT_FALSE(d->EsConsultaDeSerieLote);
        // Three units give three rows under the header.
        EXPECT_EQ(d->MSFlexGrid1.rows(), 4) << "one row per unit";
        EXPECT_EQ(d->lblArticulo, QStringLiteral("5002"));
        d->CmdCancelar_Click();
        return 0;
    });
    QString serie = QStringLiteral("x"), lote = QStringLiteral("y");
    // Cancelled by the handler, so both outputs are emptied.
    cmn.PideSerieLote(QStringLiteral("5002"), 3, QString(), QString(), serie, lote, true, false);
    EXPECT_EQ(serie, QString()) << "a cancelled dialog gives empty lists";
    EXPECT_EQ(lote, QString());
}

TEST_F(Prompts, ThePositionPromptShowsAnEarlierChoiceOrProposes) {
    QString posiciones, lotes;
    op->onModal(QStringLiteral("LoteyPosicion"), [](QObject* f) {
        auto* d = qobject_cast<LoteyPosicion*>(f);
        EXPECT_TRUE(d->EsConsultaDePosicionLote);
        EXPECT_EQ(d->lblArticulo, QStringLiteral("5001"));
        EXPECT_EQ(d->Caption, QStringLiteral("Posiciones y Lotes (Deposito: 1)"));
        d->CmdAceptar_Click();
        return 1;
    });
    // With earlier lists given, the dialog opens showing them, and accepting returns them
    // unchanged.
    cmn.PidePosicionLote(QStringLiteral("5001"), QStringLiteral("  UN"), 6, QStringLiteral("1"),
                         QStringLiteral("|C-01-01*4|*2|"), QStringLiteral("|LA-100||"), posiciones, lotes,
                         true, true);
    EXPECT_EQ(posiciones, QStringLiteral("|C-01-01*4|*2|"));
    EXPECT_EQ(lotes, QStringLiteral("|LA-100||"));

    op->onModal(QStringLiteral("LoteyPosicion"), [](QObject* f) {
        auto* d = qobject_cast<LoteyPosicion*>(f);
        EXPECT_FALSE(d->EsConsultaDePosicionLote);
        d->CmdAceptar_Click();
        return 1;
    });
    // With no earlier lists, the 7 bags are proposed as the 5 on C-02-01 and 2 of the 10 on
    // C-01-01. No lot list is returned here.
    cmn.PidePosicionLote(QStringLiteral("5004"), QStringLiteral("  BL"), 7, QStringLiteral("1"), QString(),
                         QString(), posiciones, lotes, true, false);
    EXPECT_EQ(posiciones, QStringLiteral("|C-02-01*5|C-01-01*2|"));
    EXPECT_EQ(lotes, QString());
}

} // namespace
