// Lots and serials typed in the dialog go into the articles grid as the posting reads them: the
// stock posting writes one movement per lot and serial, and the choice dialog offers them back.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"
#include "vouchers/lots/forms/dialogoslotes.h"
#include "vouchers/lots/forms/frmcargalotesyseries.h"

#include "../../stock/stockdemo.h"
#include "../lotestest.h"

#include "platform/widgets/flexgrid.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using lotestest::ff;

namespace {

// Adds a scripted operator to the stock demo company and calls registrarDialogosLotes, so that the
// prompts of ClsCmnCptes open windows which the test drives from its onModal answers.
class IdaYVuelta : public stocktest::StockDemo {
protected:
    void SetUp() override {
        StockDemo::SetUp();
        op = std::make_unique<testsupport::ScriptedOperator>();
        registrarDialogosLotes();
    }
    // The operator is reset here, before StockDemo::TearDown runs, so each test starts with a new
    // one and none of its expectations outlive the test.
    void TearDown() override {
        op.reset();
        StockDemo::TearDown();
    }
    // The movements of a voucher: article, lot, serial and quantity, one line each.
    QString movimientos(const char* tc, const char* id) {
        // Each movement becomes "article|lot|serial|quantity", with trimmed codes, an empty field
        // for a missing lot or serial, and the quantity printed with %.10g, so 1.0 shows as "1"
        // and -45.0 as "-45". The lines are ordered by SECUENCIA and joined with char(10), which
        // the expectations write as "\n".
        return valor(u"SELECT group_concat(l, char(10)) FROM (SELECT trim(IDARTICULO) || '|' || "
                     "coalesce(trim(NROLOTE), '') || '|' || coalesce(trim(NROSERIE), '') || '|' || "
                     "printf('%.10g', CANTIDAD) AS l FROM V_MV_Stock WHERE TC = '"_s +
                     QString::fromLatin1(tc) + u"' AND IDCOMPROBANTE = '"_s + QString::fromLatin1(id) +
                     u"' ORDER BY SECUENCIA)"_s)
            .toString();
    }

    std::unique_ptr<testsupport::ScriptedOperator> op;
    ClsCmnCptes cmn;
};

TEST_F(IdaYVuelta, TypedLotsAndSerialsArePostedOneMovementEachAndOfferedBack) {
    // Two motors of a new lot come in: the operator types the lot once and each serial.
    op->onModal(u"FrmCargaLotesySeries"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmCargaLotesySeries*>(f);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // "M" typed on the grid opens the editor holding "M", and "T-05" completes the lot "MT-05"
        // of row 1. Later "-5001" and "-5002" complete the serials "M-5001" and "M-5002". F2
        // accepts with the last serial still in the editor.
        QTest::keyClicks(w->MSFlexGrid1, u"M"_s);
        QTest::keyClicks(w->TxtEdit, u"T-05"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        QTest::keyClicks(w->MSFlexGrid1, u"M"_s);
        QTest::keyClicks(w->TxtEdit, u"-5001"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        // The second unit has the lot already: Enter on it goes on to its serial.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        QTest::keyClicks(w->MSFlexGrid1, u"M"_s);
        QTest::keyClicks(w->TxtEdit, u"-5002"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_F2);
        return w->result();
    });
    QString series, lotes;
    // Article 5003, 2 units, with no earlier serials or lots. Each list has one entry per unit
    // between "|" separators, so the lot typed once is repeated: "|MT-05|MT-05|".
    cmn.PideSerieLote(u"5003"_s, 2, QString(), QString(), series, lotes, true, true);
    ASSERT_EQ(lotes, u"|MT-05|MT-05|"_s);
    ASSERT_EQ(series, u"|M-5001|M-5002|"_s);

    stocktest::Grilla g;
    // The grid line carries both lists exactly as the dialog gave them. ActualizaStock posts the
    // voucher RMC from them: one movement of quantity 1 per unit, each with its lot and serial.
    g.linea({{ColArt::Codigo, u"5003"_s},
             {ColArt::Descripcion, u"MOTOR ELECTRICO"_s},
             {ColArt::Unidad, u"UN"_s},
             {ColArt::Cantidad, u"2"_s},
             {ColArt::PideSerie, u"1"_s},
             {ColArt::PideLote, u"1"_s},
             {ColArt::NroLote, lotes},
             {ColArt::NroSerie, series},
             {ColArt::PrecioSinIva, u"90000"_s},
             {ColArt::CostoUnitario, u"90000"_s}});
    ClsCmnCptes::ParametrosStock p;
    p.IdDeposito = u"1"_s;
    cmn.ActualizaStock(g.grid(), u"RMC"_s, u"000200000070R"_s, u"0"_s, u"14/12/26"_s, p);
    ASSERT_FALSE(p.HayError);
    EXPECT_EQ(movimientos("RMC", "000200000070R"), u"5003|MT-05|M-5001|1\n5003|MT-05|M-5002|1"_s);

    // Going out, the choice shows them in stock beside the older lots.
    double cantidad = 2;
    QString deposito = u"1"_s, elegidos, cantidades;
    platform::Grid articulos(2, ColArt::NumColumnas);
    // The exit choice on deposit 1 lists each unit as lot, ff, serial. The demo's MT-01 and MT-02
    // units come first, then the two just posted, then one empty entry. Only the first two listed
    // get 1 in cantidades, which covers the 2 units asked for.
    cmn.PideSerieLote_Salidas(articulos, u"5003"_s, u"MOTOR ELECTRICO"_s, cantidad, QString(), QString(),
                              elegidos, cantidades, true, true, false, &deposito, false);
    EXPECT_EQ(elegidos, u"|MT-01"_s + ff + u"M-1001|MT-01"_s + ff + u"M-1002|MT-02"_s + ff +
                            u"M-2001|MT-05"_s + ff + u"M-5001|MT-05"_s + ff + u"M-5002|"_s + ff + u"|"_s);
    EXPECT_EQ(cantidades, u"|1|1|0|0|0|0|"_s);
}

TEST_F(IdaYVuelta, ChosenLotsArePostedOutOfStock) {
    double cantidad = 50;
    QString deposito = u"1"_s, lotes, cantidades;
    platform::Grid articulos(2, ColArt::NumColumnas);
    // 50 units of 5001 are proposed as 45 from LA-100 and 5 from LA-200, and 0 for the other two
    // entries.
    cmn.PideSerieLote_Salidas(articulos, u"5001"_s, u"ACEITE DE OLIVA"_s, cantidad, QString(), QString(),
                              lotes, cantidades, true, false, false, &deposito, false);
    ASSERT_EQ(cantidades, u"|45|5|0|0|"_s);

    stocktest::Grilla g;
    g.linea({{ColArt::Codigo, u"5001"_s},
             {ColArt::Descripcion, u"ACEITE DE OLIVA"_s},
             {ColArt::Unidad, u"UN"_s},
             {ColArt::Cantidad, u"50"_s},
             {ColArt::PideLote, u"1"_s},
             {ColArt::NroLote, lotes},
             {ColArt::NroSerie, cantidades},
             {ColArt::Importe, u"7500"_s},
             {ColArt::PrecioSinIva, u"6198,35"_s},
             {ColArt::CostoUnitario, u"4000"_s}});
    ClsCmnCptes::ParametrosStock p;
    p.IdDeposito = u"1"_s;
    cmn.ActualizaStock(g.grid(), u"RM"_s, u"000100000011R"_s, u"0"_s, u"14/12/26"_s, p);
    ASSERT_FALSE(p.HayError);
    EXPECT_EQ(movimientos("RM", "000100000011R"), u"5001|LA-100||-45\n5001|LA-200||-5"_s);
}

} // namespace
