// The typing masks and key decisions of the text-box service, without a window.
#include "shell/forms/mascaratexto.h"

#include "support/regionales.h"
#include "support/sandbox.h"

#include "platform/regional.h"

#include <gtest/gtest.h>

namespace {

// Keys as text: '\b' is Backspace, '\r' Enter. Each key goes through the mask; what the mask
// leaves for the box is then done at the caret, as the box does it.
void teclear(EstadoCaja& caja, const QString& teclas, QChar dec = QLatin1Char(',')) {
    // Each character becomes a key code: '\b' and '\r' map to the mascara constants, and any other
    // character is its UTF-16 value as a short.
    for (const QChar c : teclas) {
        const short k = c == QLatin1Char('\b')   ? mascara::Backspace
                        : c == QLatin1Char('\r') ? mascara::Enter
                                                 : short(c.unicode());
        // datosOk may already have rewritten caja. Its return is the key the box still applies: a
        // code of 32 or more is inserted at the caret, Backspace deletes before the caret, and 0
        // or Enter does nothing here.
        const short queda = mascara::datosOk(caja, k, dec);
        if (queda >= 32) {
            caja.Text.insert(caja.SelStart, QChar(queda));
            ++caja.SelStart;
        } else if (queda == mascara::Backspace && caja.SelStart > 0) {
            caja.Text.remove(--caja.SelStart, 1);
        }
    }
}

// texto and caret are the box before typing; tag and maxLength pick the mask; esperado and
// caretEsperado are the text and caret after teclas.
struct CasoMascara {
    const char* nombre;
    const char* tag;
    int maxLength;
    const char* texto;
    int caret;
    const char* teclas;
    const char* esperado;
    int caretEsperado;
};

// Test names and failure messages show the case's name.
void PrintTo(const CasoMascara& c, std::ostream* os) {
    *os << c.nombre;
}

class MascarasDeTexto : public testsupport::Sandbox, public ::testing::WithParamInterface<CasoMascara> {};

TEST_P(MascarasDeTexto, DejanElTextoYElCaret) {
    const CasoMascara& c = GetParam();
    // EstadoCaja is built as text, tag, caret, max length; the other tests in this file use the
    // same order.
    EstadoCaja caja{QString::fromUtf8(c.texto), QLatin1String(c.tag), c.caret, c.maxLength};
    teclear(caja, QString::fromUtf8(c.teclas));
    EXPECT_EQ(caja.Text, QString::fromUtf8(c.esperado));
    EXPECT_EQ(caja.SelStart, c.caretEsperado);
}

// In "FechaTagEnMinusculas" the tag "Fecha" still selects the date mask. "1412" fills places 0, 1,
// 3 and 4, skips both slashes, blanks the unfilled year and leaves the caret at 6. In
// "PatenteLetrasEnLosNumeros" 'x' is refused in the number part and '9' lands after a blank. In
// "FechaAnioDeDosDigitosQueda" a two-digit year passes Enter, but a three-digit year is emptied.
INSTANTIATE_TEST_SUITE_P(
    Casos, MascarasDeTexto,
    ::testing::Values(
        // Date: each digit in the next free slot, the slashes skipped.
        CasoMascara{"FechaCompleta", "FECHA", 10, "", 0, "12012024", "12/01/2024", 0},
        CasoMascara{"FechaTagEnMinusculas", "Fecha", 10, "", 0, "1412", "14/12/    ", 6},
        CasoMascara{"FechaLetraSeTraga", "FECHA", 10, "12/0x/2024", 4, "a", "12/0 /2024", 4},
        CasoMascara{"FechaBackspaceTrasLaBarra", "FECHA", 10, "12/01/2024", 3, "\b", "1 /01/2024", 1},
        CasoMascara{"FechaBackspaceAlPrincipio", "FECHA", 10, "12/01/2024", 1, "\b", " 2/01/2024", 0},
        CasoMascara{"FechaInexistenteSeVacia", "FECHA", 10, "31/02/2024", 10, "\r", "", 0},
        CasoMascara{"FechaSoloBarrasSeVacia", "FECHA", 10, "  /  /    ", 0, "\r", "", 0},
        CasoMascara{"FechaValidaQueda", "FECHA", 10, "12/01/2024", 10, "\r", "12/01/2024", 10},
        CasoMascara{"FechaAnioDeDosDigitosQueda", "FECHA", 10, "12/01/24  ", 8, "\r", "12/01/24  ", 8},
        CasoMascara{"FechaAnioDeTresDigitosSeVacia", "FECHA", 10, "12/01/202 ", 9, "\r", "", 0},
        // A date box nobody limited still fills its ten places.
        CasoMascara{"FechaSinMaxLength", "FECHA", 0, "", 0, "31122026", "31/12/2026", 0},
        // Time.
        CasoMascara{"HoraCompleta", "FMTHORA", 5, "", 0, "1230", "12:30", 0},
        CasoMascara{"HoraInvalidaSeVacia", "FMTHORA", 5, "25:00", 5, "\r", "", 0},
        CasoMascara{"HoraValidaQueda", "FMTHORA", 5, "12:30", 5, "\r", "12:30", 5},
        CasoMascara{"HoraLetraSeTraga", "FMTHORA", 5, "12:3 ", 4, "x", "12:3 ", 4},
        // Backspace blanks one digit; the box must not delete another one after the mask.
        CasoMascara{"HoraBackspaceBorraUnSoloDigito", "FMTHORA", 5, "12:30", 2, "\b", "1 :30", 1},
        // Without MaxLength the number filter refuses Enter first: the box is never emptied.
        CasoMascara{"HoraSinMaxLengthEnterNoVacia", "FMTHORA", 0, "25:00", 5, "\r", "25:00", 5},
        // Plate.
        CasoMascara{"PatenteCompleta", "FMTPATENTE", 7, "", 0, "abc123", "ABC 123", 0},
        CasoMascara{"PatenteIncompletaSeVacia", "FMTPATENTE", 7, "", 0, "ab\r", "", 0},
        CasoMascara{"PatenteLetrasEnLosNumeros", "FMTPATENTE", 7, "ABC", 4, "x9", "ABC  9 ", 7},
        CasoMascara{"PatenteBackspaceSaltaElBlanco", "FMTPATENTE", 7, "ABC 123", 4, "\b", "AB  123", 2},
        CasoMascara{"PatenteSinMaxLengthNoDuplica", "FMTPATENTE", 0, "", 0, "abc123", "ABC 123", 0}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// texto is what the box holds, dec the decimal symbol, tecla the key pressed, and queda the key
// the filter lets through, where 0 means swallowed.
struct CasoFiltro {
    const char* nombre;
    const char* texto;
    char dec;
    short tecla;
    short queda;
};

void PrintTo(const CasoFiltro& c, std::ostream* os) {
    *os << c.nombre;
}

class FiltroNumerico : public ::testing::TestWithParam<CasoFiltro> {};

TEST_P(FiltroNumerico, DejaPasarSoloNumeros) {
    const CasoFiltro& c = GetParam();
    // An empty tag with max length 0 selects the number filter; escrita false shows the filter
    // only answers and never writes the box.
    EstadoCaja caja{QLatin1String(c.texto), QString(), 0, 0};
    EXPECT_EQ(mascara::datosOk(caja, c.tecla, QLatin1Char(c.dec)), c.queda);
    EXPECT_FALSE(caja.escrita);
}

// '.' or ',' comes back as the decimal symbol, and 0 once the text already has that symbol. In
// "PuntoAjenoNoCuenta" the '.' in "1.5" is not the symbol ',', so a second key still passes as
// ','. Minus passes at any position, and Enter is refused.
INSTANTIATE_TEST_SUITE_P(Casos, FiltroNumerico,
                         ::testing::Values(CasoFiltro{"PuntoEsComa", "12", ',', '.', ','},
                                           CasoFiltro{"ComaEsComa", "12", ',', ',', ','},
                                           CasoFiltro{"SegundaComaNo", "1,5", ',', '.', 0},
                                           CasoFiltro{"ComaEsPuntoEnC", "12", '.', ',', '.'},
                                           CasoFiltro{"SegundoPuntoNoEnC", "1.5", '.', '.', 0},
                                           CasoFiltro{"PuntoAjenoNoCuenta", "1.5", ',', '.', ','},
                                           CasoFiltro{"Digito", "", ',', '7', '7'},
                                           CasoFiltro{"MenosEnCualquierLado", "1-2", ',', '-', '-'},
                                           CasoFiltro{"Backspace", "12", ',', 8, 8},
                                           CasoFiltro{"LetraNo", "12", ',', 'a', 0},
                                           CasoFiltro{"EnterNo", "12", ',', 13, 0}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// With a max length set, letters, both separators, minus and Backspace come back unchanged; Enter
// still returns 0.
TEST(CajaConLargo, DejaPasarTodoMenosEnter) {
    for (const short k : {short('a'), short('.'), short(','), short('-'), short(8)}) {
        EstadoCaja caja{QStringLiteral("xx"), QStringLiteral("OTRA"), 2, 30};
        EXPECT_EQ(mascara::datosOk(caja, k, QLatin1Char(',')), k);
    }
    EstadoCaja caja{QStringLiteral("xx"), QString(), 2, 30};
    EXPECT_EQ(mascara::datosOk(caja, mascara::Enter, QLatin1Char(',')), 0);
}

// salto sends 13 and 40 forward and 38 back. validar is true for exactly those three codes among
// the ones tried, and false for 9, 37, 39, 65 and 8.
TEST(Navegacion, EnterYAbajoAvanzanArribaRetrocede) {
    EXPECT_EQ(mascara::salto(13), mascara::Salto::Siguiente);
    EXPECT_EQ(mascara::salto(40), mascara::Salto::Siguiente);
    EXPECT_EQ(mascara::salto(38), mascara::Salto::Anterior);
    for (const int k : {9, 37, 39, 65, 8}) {
        EXPECT_EQ(mascara::salto(k), mascara::Salto::Ninguno) << k;
        EXPECT_FALSE(mascara::validar(k)) << k;
    }
    EXPECT_TRUE(mascara::validar(13) && mascara::validar(38) && mascara::validar(40));
}

// The date mask lays the box out as the workstation writes a day: its separator where its
// pattern puts it, so a year-first workstation types its own dates; Enter empties a day that
// does not exist in that order.
TEST(MascaraFecha, SigueElOrdenDelPuesto) {
    // Each row pairs with the regional of the same index: the digits typed, the date they become,
    // a day that cannot exist in that order, and the same day written in another order.
    const struct {
        const char* digitos;
        const char* escrito;
        const char* inexistente;
        const char* otroOrden;
    } casos[] = {{"14122026", "14/12/2026", "31/02/2026", "12/31/2026"},
                 {"12142026", "12/14/2026", "02/31/2026", "31/12/2026"},
                 {"20261214", "2026-12-14", "2026-02-31", "1412-20-26"}};
    const QList<testsupport::Regional> regionales = testsupport::tresRegionales();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(regionales[i].nombre);
        const testsupport::RegionalDelCaso ajustes(regionales[i].ajustes);
        // Empty text, caret 0 and max length 10; the date mask lays out separators by the current
        // regional pattern, so row three gets '-' in year-first places.
        EstadoCaja caja{QString(), QStringLiteral("FECHA"), 0, 10};
        teclear(caja, QString::fromLatin1(casos[i].digitos));
        EXPECT_EQ(caja.Text, QLatin1String(casos[i].escrito));
        // Enter keeps a valid date. Each bad form, typed with the caret at its end, must be
        // emptied.
        teclear(caja, QStringLiteral("\r"));
        EXPECT_EQ(caja.Text, QLatin1String(casos[i].escrito));
        for (const char* malo : {casos[i].inexistente, casos[i].otroOrden}) {
            EstadoCaja otra{QLatin1String(malo), QStringLiteral("FECHA"), 10, 10};
            teclear(otra, QStringLiteral("\r"));
            EXPECT_EQ(otra.Text, QString()) << malo;
        }
    }
}

TEST(FechaValida, SigueLaConfiguracionRegional) {
    // fechaValida reads the regional set at call time: under c() month comes first, so
    // "31/12/2024" fails. Under argentina a day padded with a blank, " 1/01/2024", is also
    // accepted.
    platform::setRegional(platform::RegionalSettings::c()); // month/day/year
    EXPECT_TRUE(mascara::fechaValida(QStringLiteral("12/31/2024")));
    EXPECT_FALSE(mascara::fechaValida(QStringLiteral("31/12/2024")));
    platform::setRegional(platform::RegionalSettings::argentina());
    EXPECT_TRUE(mascara::fechaValida(QStringLiteral("31/12/2024")));
    EXPECT_TRUE(mascara::fechaValida(QStringLiteral(" 1/01/2024")));
}

} // namespace
