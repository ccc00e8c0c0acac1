// What a totals run takes from the database for a purchase: the figures booked in the VAT
// purchase book, the supplier's discounts; and the surcharge VAT of the last run's customer.
#include "vouchers/totals/clstotales.h"

#include "pordialogo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;
using platform::Currency;
using testsupport::ScriptedOperator;

// What the dialog was handed, taken while it is shown.
struct Entregado {
    // Copied from the dialog's public fields inside the operator handler, before `d.aceptar()`
    // runs, so these are the values the dialog was loaded with.
    Currency netoGravado, netoNoGravado, iva, ivaRecargo, internos, percIva, percIb;
    // One slot each for pAlicIVA, pAlicIVA2 and pAlicIVA3, in that order.
    QString alicuotas[3];
    // Read from the "AlicIva" field's text rather than from pAlicIVA, so a test can tell what the
    // box displays apart from what was passed in.
    QString cajaAlicuota;
    // Zero until a dialog is seen, so a run that never shows the dialog reads as five zero
    // discounts.
    double dtos[5] = {};
    bool totalManual = false;
};

// `visto` is overwritten on every showing, so in a loop it holds only the last dialog's values.
class Compras : public PorDialogoDemo {
protected:
    Entregado visto;
    // Shows the purchase's totals and accepts them, noting what the dialog was given.
    void mirarYAceptar() {
        // Assigning replaces whatever handler was installed before. The lambda captures `this`, so
        // it writes into this fixture's `visto`.
        DialogoDePrueba::operador() = [this](DialogoDePrueba& d) {
            visto.netoGravado = d.pNetoGravado;
            visto.netoNoGravado = d.pNetoNoGravado;
            visto.iva = d.pImporteIVA;
            visto.ivaRecargo = d.pImporteIVARec;
            visto.internos = d.pImpuestoInterno;
            visto.percIva = d.pPercepcionIVA;
            visto.percIb = d.pPercepcionIBrutos;
            visto.alicuotas[0] = d.pAlicIVA;
            visto.alicuotas[1] = d.pAlicIVA2;
            visto.alicuotas[2] = d.pAlicIVA3;
            visto.cajaAlicuota = d.Campo(QStringLiteral("AlicIva")).Text();
            // Pointers to the five discount members let one loop copy them in order, discount 1 to
            // discount 5.
            const double* dtos[] = {&d.PorcMDescuento1, &d.PorcMDescuento2, &d.PorcMDescuento3,
                                    &d.PorcMDescuento4, &d.PorcMDescuento5};
            for (int i = 0; i < 5; ++i)
                visto.dtos[i] = *dtos[i];
            visto.totalManual = d.pTotalManual;
            d.aceptar();
        };
    }
    // Puts `tot` into supplier-modification mode under a voucher key. The LibroDeIva cases vary
    // supplier, branch and number to hit or miss a booked row.
    static void modificando(clsTotales& tot, const char* proveedor, const char* tc, const char* suc,
                            const char* numero, const char* letra) {
        tot.mEsProveedores = true;
        tot.mEsModificacion = true;
        tot.mProveedor = t(proveedor);
        tot.mTc = t(tc);
        tot.mSucursal = t(suc);
        tot.mNumero = t(numero);
        tot.mLetra = t(letra);
    }
    // Wraps the long Totalizar call so that tests vary only the article grid, the manual-total
    // flag, the supplier and the condition. The other arguments stay fixed for every purchase
    // test.
    static bool totalizarCompra(clsTotales& tot, platform::Grid* articulos, bool* manual = nullptr,
                                const char* proveedor = "NOENVIADO", const char* condicion = "") {
        return tot.Totalizar(nullptr, articulos, nullptr, QStringLiteral("1"), QStringLiteral("A"), false,
                             false, false, true, t(proveedor), t(condicion), false, QString(), QString(),
                             manual);
    }
};

// A purchase under modification whose grids total nothing opens with what was booked (the
// exempt figure as untaxed net) and whether its total was typed by hand; a rate booked without
// VAT of its own gets none from the booked net. A key with an apostrophe finds nothing and
// breaks nothing.
struct Asiento {
    const char* nombre;
    const char *proveedor, *sucursal, *numero;
    const char *neto, *noGravado, *iva, *iva2, *percIb, *percIva;
    const char *alicuota1, *alicuota2;
    bool manual; // the caller's flag afterwards; it goes in true
    // The expected mTotal is the sum of the booked figures. For ConTotalManual that is 4800 + 75 +
    // 1008 + 96 + 144 = 6123; for SinTotalManual it is 1000 + 210 = 1210.
    const char* total;
};

// gtest prints the parameter with this, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const Asiento& a, std::ostream* os) {
    *os << a.nombre;
}

class LibroDeIva : public Compras, public ::testing::WithParamInterface<Asiento> {};

TEST_P(LibroDeIva, AbreConLoAsentado) {
    const Asiento& a = GetParam();
    ScriptedOperator op;
    mirarYAceptar();
    Currency iva2;
    // The init-capture takes a copy of the handler mirarYAceptar just installed, so that call must
    // come first. The new handler reads pImporteIVA2 and then delegates, so the other fields and
    // the acceptance still happen.
    DialogoDePrueba::operador() = [&, mirar = DialogoDePrueba::operador()](DialogoDePrueba& d) {
        iva2 = d.pImporteIVA2;
        mirar(d);
    };
    clsTotales tot;
    modificando(tot, a.proveedor, "FCC", a.sucursal, a.numero, "A");
    // Starts true so that the SinTotalManual case, which expects false, proves Totalizar wrote the
    // flag. The apostrophe case expects it left true.
    bool manual = true;
    // No article grid is passed, so nothing is totalled from lines and the dialog can only show
    // booked figures.
    ASSERT_TRUE(totalizarCompra(tot, nullptr, &manual));
    EXPECT_EQ(visto.netoGravado, importe(a.neto));
    EXPECT_EQ(visto.netoNoGravado, importe(a.noGravado));
    EXPECT_EQ(visto.internos, Currency());
    EXPECT_EQ(visto.iva, importe(a.iva));
    EXPECT_EQ(iva2, importe(a.iva2));
    EXPECT_EQ(visto.percIb, importe(a.percIb));
    EXPECT_EQ(visto.percIva, importe(a.percIva));
    EXPECT_EQ(visto.alicuotas[0], t(a.alicuota1));
    EXPECT_EQ(visto.alicuotas[1], t(a.alicuota2));
    EXPECT_EQ(visto.totalManual, a.manual);
    EXPECT_EQ(manual, a.manual);
    EXPECT_TRUE(tot.Aceptar);
    EXPECT_EQ(tot.mAlicIVA2, t(a.alicuota2));
    EXPECT_EQ(tot.mTotal, importe(a.total));
    // No message box appeared, not even for the key with an apostrophe.
    EXPECT_TRUE(op.shown.empty());
}

// The last argument names each instance after `nombre`, so those names must stay valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Compras, LibroDeIva,
                         ::testing::Values(Asiento{"ConTotalManual", "P0001", "0002", "00000051", "4800",
                                                   "75", "1008", "0", "96", "144", "21", "10,5", true,
                                                   "6123"},
                                           Asiento{"SinTotalManual", "P0002", "0003", "00000007", "1000", "0",
                                                   "210", "0", "0", "0", "21", "", false, "1210"},
                                           Asiento{"SinFilaConApostrofe", "P0'02", "0003", "00000007", "0",
                                                   "0", "0", "0", "0", "0", "21", "0,00", true, "0"}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Same key as ConTotalManual, but the grid totals 10. Net gravado comes from the grid, and
// perception IB stays zero instead of the booked 96.
TEST_F(Compras, LibroDeIvaSoloConTotalCero) {
    ScriptedOperator op;
    mirarYAceptar();
    clsTotales tot;
    modificando(tot, "P0001", "FCC", "0002", "00000051", "A");
    // A single article row whose net totals 10.
    auto articulos = grillaArticulos({{"1001", "1", "10", "10", "21"}});
    ASSERT_TRUE(totalizarCompra(tot, articulos.get()));
    EXPECT_EQ(visto.netoGravado, importe("10"));
    EXPECT_EQ(visto.percIb, Currency());
}

struct Proveedor {
    const char* nombre;
    const char* proveedor;
    const char* condicion;
    double dtos[5];
};
void PrintTo(const Proveedor& c, std::ostream* os) {
    *os << c.nombre;
}

class DescuentosDelProveedor : public Compras, public ::testing::WithParamInterface<Proveedor> {};

TEST_P(DescuentosDelProveedor, LlegaAlDialogo) {
    ajuste("USAMULTIPLESDESCUENTOSCOMPRAS", "SI");
    ScriptedOperator op;
    mirarYAceptar();
    clsTotales tot;
    tot.mEsProveedores = true;
    tot.MPorcMDescuento1 = 7; // what the class held before
    auto articulos = grillaArticulos({{"1001", "1", "100", "100", "21"}});
    // Condition 9 and the apostrophe key find no row, and the dialog gets the 7 set above in slot
    // 1. The lowercase noenviado supplier or a blank condition gives all zeros instead.
    ASSERT_TRUE(totalizarCompra(tot, articulos.get(), nullptr, GetParam().proveedor, GetParam().condicion));
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(visto.dtos[i], GetParam().dtos[i]) << i + 1;
    EXPECT_TRUE(op.shown.empty());
}

// CondicionDos pads its condition with blanks and still gets its row's discount. A condition of
// only a blank gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Compras, DescuentosDelProveedor,
    ::testing::Values(Proveedor{"CondicionUno", "P0001", "1", {10, 5, 0, 0, 0}},
                      // kept to the four decimals of an amount
                      Proveedor{"CondicionDos", "P0001", " 2 ", {33.3333, 0, 0, 0, 0}},
                      Proveedor{"SinFilaLoQueTeniaLaClase", "P0001", "9", {7, 0, 0, 0, 0}},
                      Proveedor{"ConApostrofe", "P0'01", "1", {7, 0, 0, 0, 0}},
                      Proveedor{"SinProveedorNadaSeEntrega", "noenviado", "1", {0, 0, 0, 0, 0}},
                      Proveedor{"SinCondicionNadaSeEntrega", "P0001", " ", {0, 0, 0, 0, 0}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Runs twice on one fixture, with rate 10,5 and with an empty rate. The empty rate must show as
// plain "0" in both the box and mAlicIVA.
TEST_F(Compras, AlicuotaDeLaCompraSinFormato) {
    ScriptedOperator op;
    mirarYAceptar();
    for (const auto& [tasa, texto] : {std::pair{"10,5", "10,5"}, std::pair{"", "0"}}) {
        clsTotales tot;
        tot.mEsProveedores = true;
        // The seventh field is true only on the empty-rate pass, because `!*tasa` tests for an
        // empty string.
        auto articulos = grillaArticulos({{"1001", "1", "100", "100", tasa, "", !*tasa}});
        ASSERT_TRUE(totalizarCompra(tot, articulos.get()));
        // The box shows the purchase's own rate over whatever the dialog's loading put there,
        // and acceptance takes the box.
        EXPECT_EQ(visto.cajaAlicuota, t(texto));
        EXPECT_EQ(tot.mAlicIVA, t(texto));
    }
}

// The surcharge depends on the condition given to the latest ObtieneImporte call on the same
// object, so `tot` is reused across the loop.
TEST_F(TotalesDemo, RecargoSegunLaCondicionDelUltimoCliente) {
    clsTotales tot;
    // Before any ObtieneImporte call there is no condition, so 100 gives no surcharge.
    EXPECT_EQ(tot.ImporteIVAREC(importe("100")), Currency()) << "no customer yet";
    auto articulos = grillaArticulos({{"1001", "1", "100", "100", "21"}});
    // Condition 1 gives no surcharge. Conditions 2 and "   6" (leading blanks) give 10,5 on 100 by
    // default, and 5 when a rate of 5 is passed: 100 × 5 % = 5.
    for (const auto& [condicion, sinAlicuota, conCinco] :
         {std::tuple{"1", "0", "0"}, std::tuple{"2", "10,5", "5"}, std::tuple{"   6", "10,5", "5"}}) {
        // Each pass calls ObtieneImporte on the same `tot`, replacing the remembered condition
        // before the surcharge is asked for.
        ASSERT_TRUE(tot.ObtieneImporte(nullptr, articulos.get(), nullptr, t(condicion), QStringLiteral("A")));
        EXPECT_EQ(tot.ImporteIVAREC(importe("100")), importe(sinAlicuota)) << condicion;
        EXPECT_EQ(tot.ImporteIVAREC(importe("100"), importe("5")), importe(conCinco)) << condicion;
    }
}

} // namespace
