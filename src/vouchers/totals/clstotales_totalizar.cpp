// Totalizar: one totals run over the three voucher grids, and the silent runs that give a
// voucher's total or net.
#include "vouchers/totals/clstotales.h"

#include "articulos/redondeo.h"

#include "corrida.h"

#include "data/modglobal.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "platform/regional.h"

using platform::Currency;
using redondeo::redondear;

namespace {

void revisarLetra(const QString& letra) {
    const QString l = letra.trimmed();
    if (l.isEmpty()) return;
    if (l.size() != 1 || !QStringLiteral("ABCERXM").contains(l, Qt::CaseInsensitive))
        totales::invalido(QStringLiteral("La letra del comprobante no es válida: \"") + letra +
                          QStringLiteral("\". Debe ser una de A, B, C, E, R, X o M."));
}

} // namespace

void clsTotales::calcular(Corrida& c) {
    mTotalM3 = mTotalBL = mTotalKG = Currency();
    mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = Currency();
    mImporteIVAInsumos = mImporteIVAOtros = Currency();
    mImprimirRecibo = false;
    if (c.muestraForm) mTienePagos = false;

    revisarLetra(c.letra);
    // The rates follow the company's condition and this run's mode (a sale or a purchase),
    // whatever the mode was when the class was created.
    VerAlicIVA();
    c.ventaSinIva = vendeSinIva();
    c.cuentaRecargo = totales::cuentaRecargo();
    c.alicuotasConocidas = totales::alicuotasConocidas(gAlicIVA, gAlicIvaRec);

    pasadaTareas(c);
    pasadaArticulos(c);
    pasadaOtrosConceptos(c);
    pasadaPercepciones(c);

    if (c.soloTotalizar) {
        sumasFinales(c, true);
        return;
    }
    if (c.totalizaTarjeta) sumasFinales(c, false);
    if (mTotal == Currency() && mEsProveedores && mEsModificacion) libroIvaCompras(c);
    descuentosProveedor(c);
}

void clsTotales::sumasFinales(Corrida& c, bool silencioso) {
    // The same total the totals dialog shows for these figures.
    mTotal = totalDelDialogo(c);
    mServiciosSinIVA = redondear(c.tareasSec.neto);
    mRepuestosSinIVA = redondear(c.articulosSec.neto);
    mOtrosSinIVA = redondear(c.otrosSec.neto);
    mAlicIVA = ModGlobal::FmtMoneda(platform::formatNumber(c.tasas[0].alicuota), -1);
    mTotalDebitos = mTotal;
    if (silencioso) {
        mNetoGravado = c.netoGravado;
        mNetoNoGravado = c.netoNoGravado;
    } else {
        mTotalCobrarComanda = mTotal;
    }
}

bool clsTotales::Totalizar(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                           platform::Grid* MSFlexGrid3, const QString& CondivaCliente, const QString& Letra,
                           bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros, bool MuestraFormTotales,
                           const QString& Proveedor, const QString& CondicionCpra, bool SoloTotalizar,
                           const QString& IDPercIB, const QString& IdPercIVA, bool* Totalmanual,
                           const QString& TcCtrol, const QString& Sucursal, bool TotalizaTarjeta) {
    Corrida c;
    c.tareas = MSFlexGrid1;
    c.articulos = MSFlexGrid2;
    c.otros = MSFlexGrid3;
    c.condicionIva = CondivaCliente;
    c.letra = Letra;
    c.exServicios = ExIvaServicios;
    c.exArticulos = ExIvaArticulos;
    c.exOtros = ExIvaOtros;
    c.muestraForm = MuestraFormTotales;
    c.proveedor = Proveedor;
    c.condicionCpra = CondicionCpra;
    c.soloTotalizar = SoloTotalizar;
    c.idPercIB = IDPercIB;
    c.idPercIVA = IdPercIVA;
    c.totalManual = Totalmanual && *Totalmanual;
    c.tcCtrol = TcCtrol;
    c.sucursal = Sucursal;
    c.totalizaTarjeta = TotalizaTarjeta;
    // Amounts cross to the dialog unrounded on letter "B", to the configured decimals else.
    c.decimales = totales::es(Letra.trimmed(), "B") ? 4 : -1;

    // The run works on a copy of the class, which replaces it only when the run ends normally;
    // the dialog is shared by both.
    std::optional<clsTotales> r;
    try {
        const platform::Pasos p = totales::pasos(QStringLiteral("Totalizar"));
        p.obligatorio([&] {
            Corrida nueva = c;
            r.emplace(*this);
            r->calcular(nueva);
            c = nueva;
        });
        if (!SoloTotalizar) {
            r->entregarAlDialogo(c);
            const bool acepto = r->mostrarDialogo(c);
            const bool mostrado = MuestraFormTotales && !TotalizaTarjeta;
            r->Aceptar = mostrado ? acepto : true;
            if (r->Aceptar) r->leerDelDialogo(c, mostrado);
            r->cerrarDialogo(c);
        }
    } catch (const platform::PasoAbandonado&) {
        return false;
    }
    if (!SoloTotalizar && !r->Aceptar) {
        // A cancelled dialog gives nothing back: the results stay as the caller had them.
        Aceptar = false;
        FrmMvVTotales = r->FrmMvVTotales;
        return true;
    }
    *this = *r;
    if (SoloTotalizar) {
        // What the dialog always receives first, even from a silent run.
        TotalesDialogo& d = dialogo();
        d.apTC = apTC;
        d.apCpte = apCpte;
        d.pCondicionIVA = CondivaCliente;
    }
    if (Totalmanual) *Totalmanual = c.totalManual;
    return true;
}

std::optional<Currency> clsTotales::ObtieneImporte(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                                                   platform::Grid* MSFlexGrid3, const QString& CondivaCliente,
                                                   const QString& Letra, const QString& IDPercIB,
                                                   const QString& IdPercIVA, bool ExIvaServicios,
                                                   bool ExIvaArticulos, bool ExIvaOtros) {
    if (!Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondivaCliente, Letra, ExIvaServicios,
                   ExIvaArticulos, ExIvaOtros, false, QStringLiteral("NOENVIADO"), QString(), true, IDPercIB,
                   IdPercIVA))
        return std::nullopt;
    return mTotal;
}

std::optional<Currency>
clsTotales::ObtieneImporteNeto(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                               platform::Grid* MSFlexGrid3, const QString& CondivaCliente,
                               const QString& Letra, const QString& IDPercIB, const QString& IdPercIVA,
                               bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros) {
    if (!Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondivaCliente, Letra, ExIvaServicios,
                   ExIvaArticulos, ExIvaOtros, false, QStringLiteral("NOENVIADO"), QString(), true, IDPercIB,
                   IdPercIVA))
        return std::nullopt;
    return mNetoGravado + mNetoNoGravado;
}
