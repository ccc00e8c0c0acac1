#pragma once

#include "dialogodeprueba.h"
#include "totalesdemo.h"

#include "vouchers/totals/clstotales.h"

// The demo company with the totals dialog of the tests installed, the settings the dialog
// reads at start-up, and a perception without minimum.
class PorDialogoDemo : public TotalesDemo {
protected:
    void SetUp() override {
        TotalesDemo::SetUp();
        DialogoDePrueba::instalar();
        ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
        condicion_ = ModGlobal::gCondIvaEmpresa;
        maxDto_ = ModGlobal::gMaxDto;
        ModGlobal::gCondIvaEmpresa = 1;
        ModGlobal::gMaxDto = platform::Currency::fromInteger(15);
        sql(QStringLiteral(
            "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, "
            "CIVA_Excluir3) VALUES ('   5', 'PERCEPCION IVA SIN MINIMO', 3, 0, '0')"));
    }
    void TearDown() override {
        DialogoDePrueba::quitar();
        ModGlobal::gCondIvaEmpresa = condicion_;
        ModGlobal::gMaxDto = maxDto_;
        TotalesDemo::TearDown();
    }

    // A sale of two coats at 100 and 10,5 % of freight (net 210, VAT 43,05).
    struct Venta {
        std::unique_ptr<platform::Grid> articulos =
            pruebas::grillaArticulos({{"1001", "2", "100", "100", "21"}});
        std::unique_ptr<platform::Grid> otros = pruebas::grillaOtros({{"Flete", "10", "", "", "10,5"}});
    };
    bool totalizar(clsTotales& tot, Venta& v, bool mostrar = true, bool tarjeta = false,
                   const QString& letra = QStringLiteral("A")) {
        return tot.Totalizar(nullptr, v.articulos.get(), v.otros.get(), QStringLiteral("1"), letra, false,
                             false, false, mostrar, QStringLiteral("NOENVIADO"), QString(), false, QString(),
                             QString(), nullptr, QString(), QString(), tarjeta);
    }
    static void aceptar(DialogoDePrueba& d) { d.aceptar(); }
    // A sale totalled and accepted in the dialog, which stays for its payment rows.
    void aceptada(clsTotales& tot, Venta& v) {
        DialogoDePrueba::operador() = aceptar;
        ASSERT_TRUE(totalizar(tot, v));
        ASSERT_TRUE(tot.Aceptar);
        ASSERT_TRUE(tot.FrmMvVTotales);
    }

private:
    qint16 condicion_ = 0;
    platform::Currency maxDto_;
};
