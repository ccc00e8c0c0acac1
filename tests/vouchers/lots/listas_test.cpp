// The readers of pipe lists ("|A|B|"), each on a table of lists.
#include "vouchers/engine/clscmncptes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The lot mark character, needed to build and compare the marked lists in the
// ExtraeSerieLoteConValor and InsertaCHR255 cases.
const QString ff = QString(QChar(0xFF));

// An array shown as its slots between brackets: "[A,B,]" is A, B and the empty slot.
QString arreglo(const QStringList& a) {
    // Commas go only between slots, so a trailing empty slot shows as a final comma: {"A", ""}
    // prints "[A,]", and an empty list prints "[]".
    return QLatin1Char('[') + a.join(QLatin1Char(',')) + QLatin1Char(']');
}

// One case holds a name for the report, a reader that runs one ClsCmnCptes call and turns its
// result into text, and the text expected.
struct Caso {
    const char* nombre;
    std::function<QString(ClsCmnCptes&)> lee;
    QString esperado;
};
// Prints only the case name, so a failing parameter is reported by name.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class PipeList : public ::testing::TestWithParam<Caso> {};

TEST_P(PipeList, Reads) {
    // Each case gets a fresh ClsCmnCptes, so no reader depends on state left by another case.
    ClsCmnCptes c;
    EXPECT_EQ(GetParam().lee(c), GetParam().esperado);
}

QString L(const char* s) {
    return QString::fromLatin1(s);
}

// Seeds the output list with a junk item, so the case shows whether DescomponeSerieLote empties
// the list before filling it. "SplitEmpty" expecting "[]" means the junk was dropped.
auto descompone(const char* lista) {
    return [=](ClsCmnCptes& c) -> QString {
        QStringList a{L("basura")};
        c.DescomponeSerieLote(L(lista), a);
        return arreglo(a);
    };
}
// The count comes back as a number and is compared as text. A bare "-" counts as one item, and
// blanks count as none.
auto cantidad(const char* lista) {
    return [=](ClsCmnCptes& c) -> QString { return QString::number(c.Cantidad_Series_Lotes(L(lista))); };
}
// The cases treat positions as starting at 1: on "|A|B|", 2 gives B, while 0, -1 and 3 give an
// empty text. The item is returned untrimmed, so "| A |" gives " A ".
auto extrae(const char* lista, qint16 posicion) {
    return [=](ClsCmnCptes& c) -> QString { return c.ExtraeSerieLote(L(lista), posicion); };
}
// As the cases expect, the match ignores case and surrounding blanks ("B " finds " b " at 2), a
// value not in "|A|B|" gives 3, and a bare item or an empty list gives 0.
auto busca(const char* lista, const char* valor) {
    return
        [=](ClsCmnCptes& c) -> QString { return QString::number(c.Busca_Lotes_Series(L(lista), L(valor))); };
}
// In the cases, the result lists distinct items regardless of case, each after a space. A blank
// item or an unclosed last item is skipped, and a bare item gives nothing.
auto muestra(const char* lista) {
    return [=](ClsCmnCptes& c) -> QString { return c.StrSerieLote(L(lista)); };
}
// With sinConsolidar false, the series are counted distinct and the lots are ignored when series
// are given. With true, each item counts as given.
auto cuenta(const char* series, const char* lotes, bool sinConsolidar) {
    return [=](ClsCmnCptes& c) -> QString {
        return QString::number(c.Cuenta_Series_Lotes(L(series), L(lotes), sinConsolidar));
    };
}
// ExtraeSerieLoteConValor takes both lists by reference, so they are copied and printed after the
// call. This lets a case see the lot it returned and any marks it removed from either list.
auto conValor(QString valores, QString lotes) {
    return [=](ClsCmnCptes& c) -> QString {
        QString v = valores, l = lotes;
        const QString lote = c.ExtraeSerieLoteConValor(v, l);
        return lote + QLatin1Char(' ') + v + QLatin1Char(' ') + l;
    };
}
// Splits each "position*quantity" item into the position and quantity lists, with the lots in a
// third list. An item with no star gives an empty quantity, and an unbarred list yields no
// positions.
auto posiciones(const char* lista, const char* lotes) {
    return [=](ClsCmnCptes& c) -> QString {
        QStringList p, q, l;
        c.DescomponePosicionCantidadLote(L(lista), L(lotes), p, q, l);
        return arreglo(p) + arreglo(q) + arreglo(l);
    };
}
// The cases expect each item to be followed by the mark, and an empty list to become a lone bar.
auto marca(const char* lista) {
    return [=](ClsCmnCptes& c) -> QString { return c.InsertaCHR255(L(lista)); };
}

// The naming lambda makes each case name its test name, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lectores, PipeList,
    ::testing::Values(
        Caso{"SplitEmpty", descompone(""), L("[]")}, Caso{"SplitLoneBar", descompone("|"), L("[]")},
        Caso{"SplitBlanks", descompone("   "), L("[]")}, Caso{"SplitBareItem", descompone("A"), L("[A,]")},
        Caso{"SplitWithoutLeadingBar", descompone("A|"), L("[A,]")},
        Caso{"SplitUnclosedLastItem", descompone("|A|B"), L("[A,B,]")},
        Caso{"SplitEmptyItemBetweenBars", descompone("|A||B|"), L("[A,,B,]")},
        Caso{"SplitDashIsAnItem", descompone("|a|-|"), L("[a,-,]")},
        Caso{"SplitTrimsItemsAndList", descompone("  | x | y |  "), L("[x,y,]")},
        Caso{"CountEmpty", cantidad(""), L("0")}, Caso{"CountBlanks", cantidad("  "), L("0")},
        Caso{"CountBareDash", cantidad("-"), L("1")}, Caso{"CountTwo", cantidad("|A|B|"), L("2")},
        Caso{"ItemSecond", extrae("|A|B|", 2), L("B")}, Caso{"ItemBeyondTheLast", extrae("|A|B|", 3), L("")},
        Caso{"ItemZero", extrae("|A|B|", 0), L("")}, Caso{"ItemNegative", extrae("|A|B|", -1), L("")},
        Caso{"ItemOfABareItem", extrae("A", 1), L("A")},
        Caso{"ItemUnclosedAfterOthers", extrae("A|B", 2), L("")},
        Caso{"ItemAsWritten", extrae("| A |", 1), L(" A ")},
        Caso{"FindCaseAndBlanks", busca("|A| b |", "B "), L("2")},
        Caso{"FindMissing", busca("|A|B|", "C"), L("3")}, Caso{"FindInBareItem", busca("A", "A"), L("0")},
        Caso{"FindInEmpty", busca("", "A"), L("0")}, Caso{"FindUnclosedLast", busca("|A|B", "b"), L("2")},
        Caso{"ShowDistinct", muestra("|A|b|a|-|"), L(" A b -")},
        Caso{"ShowLeavesUnclosedOut", muestra("|A|B"), L(" A")},
        Caso{"ShowSkipsBlankItems", muestra("|A| |A|"), L(" A")}, Caso{"ShowBareItem", muestra("A"), L("")},
        Caso{"CountSeriesIgnoresLots", cuenta("|S1|S2|S1|", "|L1|L2|L3|", false), L("2")},
        Caso{"CountSeriesAsGiven", cuenta("|S1|S2|S1|", "|L1|L2|L3|", true), L("3")},
        Caso{"CountDistinctLots", cuenta("", "|L1|l1 |L2|", false), L("2")},
        Caso{"CountLotsAsGiven", cuenta("", "|L1|L1|L2|", true), L("3")},
        Caso{"CountNothing", cuenta("", "", false), L("0")},
        Caso{"CountNothingAsGiven", cuenta("", "", true), L("0")},
        Caso{"CountSkipsBlankSeries", cuenta("|S1| |-|", "", false), L("2")},
        Caso{"LotOfFirstPositiveValue", conValor(L("|0|2|"), L("|L1|L2|")), L("L2 |0|2| |L1|L2|")},
        Caso{"NoPositiveValue", conValor(L("|0|0|"), L("|L1|L2|")), L(" |0|0| |L1|L2|")},
        Caso{"MarksRemovedFromBoth",
             conValor(L("|0|3") + ff + L("|"), L("|L1") + ff + L("|L2") + ff + L("|")),
             L("L2 |0|3| |L1|L2|")},
        Caso{"Positions", posiciones("|P1*3|P2*5|", "|L1|L2|"), L("[P1,P2,][3,5,][L1,L2,]")},
        Caso{"PositionOfTheDepositWithout", posiciones("*4|", ""), L("[,][4,][]")},
        Caso{"BarePositionIsNotRead", posiciones("P1*3", "L1"), L("[][][L1,]")},
        Caso{"PositionWithoutQuantity", posiciones("|P1|", ""), L("[P1,][,][]")},
        Caso{"MarkEveryItem", marca("|L1|L2|"), L("|L1") + ff + L("|L2") + ff + L("|")},
        Caso{"MarkEmpty", marca(""), L("|")}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
