// What a purchase voucher takes from the database in a totals run: the figures booked in the
// VAT purchase book, and the supplier's cascaded discounts for the purchase condition.
#include "vouchers/totals/clstotales.h"

#include "corrida.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/db/recordset.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::db::Recordset;

void clsTotales::libroIvaCompras(Corrida& c) {
    const Utiles u;
    Recordset rs;
    abrirEnPaso(QStringLiteral("select top 1 * from libroivacompras where cuenta = ") +
                    DB_Dll::SQLValue(mProveedor) + QStringLiteral(" and tc = ") + DB_Dll::SQLValue(mTc) +
                    QStringLiteral(" and sucursal = ") + DB_Dll::SQLValue(mSucursal) +
                    QStringLiteral(" and numero = ") + DB_Dll::SQLValue(mNumero) +
                    QStringLiteral(" and letra = ") + DB_Dll::SQLValue(mLetra),
                rs);
    auto importe = [&](const char* campo) {
        return u.TextoAMoneda(u.ValorCampo(rs.value(QLatin1String(campo))));
    };
    auto texto = [&](const char* campo) { return u.ValorCampo(rs.value(QLatin1String(campo))).toString(); };
    if (rs.Bof()) {
        ModGlobal::gDB.CierraRecordset(rs);
        return;
    }
    const QString alicuota = texto("Liva_AlicIva");
    const auto tasa = totales::leerTasa(alicuota);
    if (!alicuota.trimmed().isEmpty() && !tasa)
        totales::invalido(QStringLiteral("La alícuota de IVA del libro de IVA compras no es un número: ") +
                          alicuota);

    // What was booked comes back, and with it whether its total was typed by hand.
    c.sembrado = true;
    c.totalManual = rs.value(QStringLiteral("LIVA_TOTAL")).toBool();
    c.netoGravado = importe("liva_impnetograv");
    // The exempt figure is untaxed net, not an internal tax.
    c.netoNoGravado = importe("LIVA_ImpNetoNGrav") + importe("Liva_Exento");
    mAlicIVA = alicuota;
    c.tasas[0].alicuota = tasa.value_or(0);
    mAlicIVA2 = texto("Liva_AlicIva2");
    mAlicIVA3 = texto("Liva_AlicIva3");
    c.tasas[0].iva = importe("Liva_ImpIva");
    c.tasas[1].iva = importe("Liva_ImpIva2");
    c.tasas[2].iva = importe("Liva_ImpIva3");
    mAlicIVARec = texto("Liva_AlicIvaRec");
    c.ivaRecargo = importe("Liva_ImpIvaRec");
    c.percepcionIB = importe("Liva_Ret_IBtos");
    c.percepcionIVA = importe("Liva_Ret_Perc");
    ModGlobal::gDB.CierraRecordset(rs);
}

void clsTotales::descuentosProveedor(Corrida& c) {
    if (!mEsProveedores || !mUsaMultiplesDescuentosCompras || c.condicionCpra.trimmed().isEmpty() ||
        c.proveedor.compare(QLatin1String("NOENVIADO"), Qt::CaseInsensitive) == 0)
        return;
    const Utiles u;
    Recordset rs;
    abrirEnPaso(QStringLiteral("SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = ") +
                    DB_Dll::SQLValue(c.proveedor) + QStringLiteral(" AND IDCOND_CPRA_VTA = ") +
                    DB_Dll::SQLValue(u.AlineaDerecha(c.condicionCpra.trimmed(), 4)),
                rs);
    c.descuentosProveedor = true;
    if (!rs.Bof()) {
        double* const destino[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                                   &MPorcMDescuento5};
        // A percentage keeps the four decimals of an amount; a Null one is no discount.
        for (int n = 0; n < 5; ++n)
            *destino[n] =
                u.TextoAMoneda(u.ValorCampo(rs.value(QStringLiteral("PorDto") + QString::number(n + 1))))
                    .toDouble();
    }
    ModGlobal::gDB.CierraRecordset(rs);
}
