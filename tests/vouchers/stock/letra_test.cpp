// The voucher letter from the issuer's and the customer's VAT conditions.
#include "vouchers/stock/stock.h"

#include "platform/clock.h"

#include "support/empresademo.h"

#include <gtest/gtest.h>

namespace {

// emisor and cliente are VAT condition codes as text, hoy is the date put on the clock, and letra
// is the expected letter.
struct CasoLetra {
    const char* nombre;
    const char* emisor;
    const char* cliente;
    QDate hoy;
    const char* letra;
};
void PrintTo(const CasoLetra& c, std::ostream* os) {
    *os << c.nombre;
}

class Letra : public testsupport::EmpresaDemo, public ::testing::WithParamInterface<CasoLetra> {};

TEST_P(Letra, FromTheVatConditions) {
    const CasoLetra& c = GetParam();
    // The letter depends on the date, as the monotributo cases on each side of 1 July 2021 show,
    // so the clock is fixed for each case.
    platform::clock::set(QDateTime(c.hoy, QTime(10, 0)));
    EXPECT_EQ(Stock::LetraComprobante(QString::fromLatin1(c.emisor), QString::fromLatin1(c.cliente)),
              QString::fromLatin1(c.letra));
}

const QDate kHoy(2026, 12, 14);

// Codes with blanks or trailing text still read as their leading number. A customer code with no
// digits gives B. An issuer with no code gives C, as a non-registered issuer 6 does.
INSTANTIATE_TEST_SUITE_P(
    Casos, Letra,
    ::testing::Values(CasoLetra{"InscriptoAInscripto", "1", "1", kHoy, "A"},
                      CasoLetra{"InscriptoAConsumidorFinal", "1", "3", kHoy, "B"},
                      CasoLetra{"InscriptoAExento", "1", "4", kHoy, "B"},
                      CasoLetra{"MonotributoAntesDeJulio2021", "1", "5", QDate(2021, 6, 30), "B"},
                      CasoLetra{"MonotributoDesdeJulio2021", "1", "5", QDate(2021, 7, 1), "A"},
                      CasoLetra{"EmisorNoInscripto", "6", "1", kHoy, "C"},
                      CasoLetra{"EmisorSinCodigo", "", "1", kHoy, "C"},
                      CasoLetra{"CodigosConBlancosYTexto", "  1 RI", "1-RI", kHoy, "A"},
                      CasoLetra{"ClienteSinDigitos", "1", "RI", kHoy, "B"}),
    [](const ::testing::TestParamInfo<CasoLetra>& caso) { return std::string(caso.param.nombre); });

} // namespace
