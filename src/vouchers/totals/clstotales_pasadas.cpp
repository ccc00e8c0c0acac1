// The three grid passes of a totals run: every line of the tasks, articles and other-concepts
// grids summed by section, taxed or untaxed, and filed under its VAT rate.
#include "vouchers/totals/clstotales.h"

#include "articulos/redondeo.h"

#include "celdas.h"
#include "corrida.h"
#include "vouchers/engine/filas.h"

#include "data/db_dll.h"
#include "shell/globales.h"
#include "vouchers/engine/grillas.h"

#include "platform/grid/grid.h"

#include <cmath>

using cptes::filaUsada;
using platform::Currency;
using platform::Grid;
using totales::Celdas;
using totales::es;
using totales::Uso;

void clsTotales::pasadaTareas(Corrida& c) const {
    if (!c.tareas) return;
    const Grid& g = *c.tareas;
    for (int f = 1; f < g.rows(); ++f) {
        if (!filaUsada(g, f)) continue;
        const Celdas l(g, f, "Tareas");
        // A sale without VAT bears none, whatever rate the line carries.
        const double leida = l.alicuota(ColTareas::TasaIva, "AuxTasaIVA", c.alicuotasConocidas);
        const double propia = c.ventaSinIva ? 0 : leida;
        const double tasa = propia != 0 ? propia : gAlicIVA;
        const Currency precio = l.importe(ColTareas::ImporteSinIva, "ImporteSinIVA", Uso::Obligatorio);
        const double minutos = l.minutos(ColTareas::Cantidad, "Cantidad", Uso::Obligatorio);
        const Currency neto = redondeo::importe(precio.toDouble() * minutos / 60);
        c.parcial += neto;
        c.tareasSec.neto += neto;
        if (l.texto(ColTareas::EsExento) == QLatin1String("1") || c.exServicios) {
            c.netoNoGravado += neto;
            c.tareasSec.noGravado += neto;
            continue;
        }
        c.netoGravado += neto;
        c.tareasSec.gravado += neto;
        // No time worked, no VAT.
        Currency ivaLinea;
        if (minutos > 0 && precio > Currency()) {
            ivaLinea = redondeo::importe(ImporteIVA(precio, tasa) / 60 * minutos);
            c.iva += ivaLinea;
            c.tareasSec.iva += ivaLinea;
            c.ivaRecargo += redondeo::importe(
                ivaRecargo(precio, redondeo::importe(tasa / 2), c.condicionIva).toDouble() / 60 * minutos);
        }
        if (propia != 0)
            c.archivar(propia, neto, ivaLinea);
        else if (ivaLinea > Currency())
            c.archivar(gAlicIVA, neto, ivaLinea);
    }
}

void clsTotales::pasadaArticulos(Corrida& c) {
    mTotalBL = mTotalM3 = mTotalKG = Currency();
    if (!c.articulos) return;
    const Grid& g = *c.articulos;

    const bool porM3 = !ModGlobal::gUnidadM3.trimmed().isEmpty();
    const bool porBultos = !ModGlobal::gUnidadBL.trimmed().isEmpty();
    const bool porKg = !ModGlobal::gUnidadKG.trimmed().isEmpty();
    double tasaRecargo = 0;
    if (!c.ventaSinIva && !mAlicIVARec.trimmed().isEmpty()) {
        const auto t = totales::leerTasa(mAlicIVARec);
        if (!t || *t < 0)
            totales::invalido(QStringLiteral("La alícuota de recargo de IVA no es válida: ") + mAlicIVARec);
        tasaRecargo = *t;
    }
    // Prices shown with VAT: a line's net and VAT are worked back from the price shown, so the
    // two add up to it exactly. Proformas and orders keep the net they carry.
    const bool desdePrecioFinal = !mPreciosFinalesNeto && (es(c.letra, "B") || mPreciosFinales) &&
                                  !es(mTc.trimmed(), "FP") && !es(mTc.trimmed(), "NCFP") &&
                                  !es(mTc.trimmed(), "NP");

    Currency redondeo;
    for (int f = 1; f < g.rows(); ++f) {
        if (!filaUsada(g, f)) continue;
        const Celdas l(g, f, "Artículos");
        // A credit line (a delivery note loaded as a credit note) counts its quantity, and its
        // measures with it, negative.
        const Currency cantidad = l.importe(ColArt::Cantidad, "Cant.", Uso::ObligatorioConSigno);
        const double q = cantidad.toDouble();
        if (porM3) mTotalM3 += l.importe(ColArt::CantidadM3, "M3", Uso::ConSigno);
        mTotalBL += porBultos ? l.importe(ColArt::CantidadBultos, "Bl/Pq", Uso::ConSigno) : cantidad;
        if (porKg) mTotalKG += l.importe(ColArt::CantidadKg, "Kg", Uso::ConSigno);

        const double dto = l.numero(ColArt::PorcDtoArticulo, "% Dto.", Uso::ConSigno);
        const Currency neto =
            ImporteMenosPorcDto(l.importe(ColArt::PrecioSinIva, "AuxPrecioSinIVA", Uso::Obligatorio), dto);
        const Currency internos = l.importe(ColArt::Impuestos, "Impuestos");
        const Currency itc = l.importe(ColArt::Itc, "ITC");
        const bool exento = DB_Dll::leadingNumber(l.texto(ColArt::EsExento)) != 0 || c.exArticulos;
        const double leida = l.alicuota(ColArt::TasaIva, "IVA", c.alicuotasConocidas);
        const double tasa = c.ventaSinIva ? 0 : leida;

        const Currency netoQ = redondeo::importe(neto.toDouble() * q);
        Currency ivaLinea;
        if (!exento) {
            ivaLinea = redondeo::importe(ImporteIVA(neto, tasa) * q);
            c.iva += ivaLinea;
            c.articulosSec.iva += ivaLinea;
            c.ivaRecargo += redondeo::importe(
                ivaRecargo(neto, redondeo::importe(tasaRecargo), c.condicionIva).toDouble() * q);
        }
        const Currency ajuste = l.importe(ColArt::RedondeoLinea, "AuxRedondeoLinea", Uso::ConSigno);
        redondeo += ajuste;
        c.parcial += netoQ + ajuste;
        c.impuestoInterno += redondeo::importe(internos.toDouble() * q);
        c.itc += redondeo::importe(itc.toDouble() * q);
        c.articulosSec.neto += netoQ + ajuste;
        mImporteIVAInsumos += ivaLinea;

        if (exento) {
            c.netoNoGravado += netoQ;
            c.articulosSec.noGravado += netoQ;
            continue;
        }
        Currency netoLinea = netoQ;
        if (desdePrecioFinal && dto <= 0 && tasa > 0) {
            // Only here is the price shown read; under final prices it carries the per-unit
            // taxes.
            Currency mostrado = l.importe(ColArt::Importe, "Importe", Uso::Obligatorio);
            if (mPreciosFinales) mostrado = mostrado - internos - itc;
            const Currency total = redondeo::importe(mostrado.toDouble() * q);
            if (std::fabs((netoLinea + ivaLinea - total).toDouble()) > 0.001) {
                c.iva -= ivaLinea;
                netoLinea = redondeo::importe(total.toDouble() / (tasa / 100 + 1));
                ivaLinea = total - netoLinea;
                c.iva += ivaLinea;
            }
        }
        c.netoGravado += netoLinea;
        c.articulosSec.gravado += netoQ;
        // A line at the general rate is filed with it whatever the sign of its VAT, so the
        // rates add up to the voucher's VAT.
        if (ivaLinea != Currency()) c.archivar(tasa != 0 ? tasa : gAlicIVA, netoLinea, ivaLinea);
    }
    // The lines' rounding adjustments, up or down, belong to the nets as they do to the partial.
    if (redondeo != Currency()) (c.netoGravado > Currency() ? c.netoGravado : c.netoNoGravado) += redondeo;
}

void clsTotales::pasadaOtrosConceptos(Corrida& c) {
    if (!c.otros) return;
    const Grid& g = *c.otros;
    c.recargoTarjeta = Currency();
    for (int f = 1; f < g.rows(); ++f) {
        const Celdas l(g, f, "Otros conceptos");
        const bool enUso = filaUsada(g, f);
        if (l.texto(ColOtros::Cuenta).compare(c.cuentaRecargo, Qt::CaseInsensitive) == 0)
            c.recargoTarjeta +=
                l.importe(ColOtros::ImporteSinIva, "Importe S/Iva", enUso ? Uso::Obligatorio : Uso::Opcional);
        if (!enUso) continue;

        const Currency importe = l.importe(ColOtros::ImporteSinIva, "Importe S/Iva", Uso::Obligatorio);
        const QString tipo = l.texto(ColOtros::TipoRetencion);
        if (es(tipo, "RB")) {
            c.percepcionIB += importe;
            continue;
        }
        if (es(tipo, "RI")) {
            c.percepcionIVA += importe;
            continue;
        }
        c.otrosSec.neto += importe;
        c.parcial += importe;
        // Column 6: "-1" marks an exempt line; any other number is the line's own rate.
        const auto marca = totales::leerTasa(l.texto(ColOtros::Exento));
        const bool exenta = marca && *marca == -1;
        if (exenta || c.exOtros) {
            c.netoNoGravado += importe;
            c.otrosSec.noGravado += importe;
            continue;
        }
        const double leida = l.alicuota(ColOtros::Exento, "Exento", c.alicuotasConocidas);
        const double propia = c.ventaSinIva ? 0 : leida;
        const double tasa = propia != 0 ? propia : gAlicIVA;
        const Currency ivaLinea = redondeo::importe(ImporteIVA(importe, tasa));
        c.netoGravado += importe;
        c.iva += ivaLinea;
        c.ivaRecargo += ivaRecargo(importe, Currency(), c.condicionIva);
        c.otrosSec.iva += ivaLinea;
        c.otrosSec.gravado += importe;
        mImporteIVAOtros += ivaLinea;
        if (ivaLinea != Currency()) c.archivar(tasa, importe, ivaLinea);
    }
}
