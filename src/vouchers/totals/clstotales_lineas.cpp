// Line totalisers: the money cells of one line of the tasks, articles or other-concepts grid,
// recomputed from its price and quantity as the voucher entry forms edit it.
#include "vouchers/totals/clstotales.h"

#include "articulos/redondeo.h"

#include "celdas.h"
#include "corrida.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "shell/globales.h"
#include "vouchers/engine/grillas.h"

#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <cmath>

using platform::Currency;
using platform::Grid;
using totales::Celdas;
using totales::es;
using totales::Uso;

namespace {

// Shared formatter for every cell the line totalisers format; callers pass -1 or -3 (or 3)
// unchanged as the decimals argument.
QString fmt(const QString& texto, int decimales) {
    return ModGlobal::FmtMoneda(texto, decimales);
}

// One line worked on a copy, so a line whose cells cannot be read is left as it was: the
// routine's steps report the failure and the copy is dropped.
template <typename F>
void sobreCopia(Grid& grilla, int linea, const char* rutina, const char* nombreGrilla, F&& calcular) {
    const platform::Pasos p = totales::pasos(QLatin1String(rutina));
    try {
        p.obligatorio([&] {
            // A two-row grid with the line in row 1, so Celdas and the closures read and write row
            // 1 while row 0 stays unused.
            Grid fila(2, grilla.cols(), 1, 0);
            for (int col = 0; col < grilla.cols(); ++col)
                fila.setTextMatrix(1, col, grilla.textMatrix(linea, col));
            // Celdas is given the grid's name and the real line number, so its failure messages
            // point at the visible line even though it reads the copy.
            calcular(fila, Celdas(fila, 1, nombreGrilla, linea));
            // The copy is written back only if the calculation returns normally. A PasoAbandonado
            // is swallowed and leaves the grid untouched, while any other exception passes on to
            // the caller.
            for (int col = 0; col < grilla.cols(); ++col)
                grilla.setTextMatrix(linea, col, fila.textMatrix(1, col));
        });
    } catch (const platform::PasoAbandonado&) {
    }
}

} // namespace

// Unless TotalFinal is set, the shown price (Importe) is rebuilt first from the net price. Then,
// every time, the discount, the line total and the final total with per-unit taxes and rounding
// are worked out again. IdArticulo is not used.
void clsTotales::TotalizaLineaArticulos(Grid& MSFlexGrid2, int Linea, const QString& Letra,
                                        const QString& IdArticulo, bool TotalFinal,
                                        bool EsExentoDeIvaArticulos, bool Redondear, const QString& TC,
                                        bool RobaIvaProforma) {
    Q_UNUSED(IdArticulo);
    sobreCopia(MSFlexGrid2, Linea, "TotalizarLineaArticulos", "Artículos", [&](Grid& g, const Celdas& l) {
        auto set = [&g](int col, const QString& texto) { g.setTextMatrix(1, col, texto); };
        auto importe = [&l](int col, const char* nombre) { return l.importe(col, nombre); };
        // r is the decimals argument for every formatted cell: -1 when rounding is asked for, -3
        // when it is not.
        const int r = Redondear ? -1 : -3;

        double tasa = l.numero(ColArt::TasaIva, "IVA");
        // A line with no rate of its own takes the general rate, except on FP or NCFP vouchers
        // when RobaIvaProforma is false, where it gets 0.
        if (tasa == 0)
            tasa = (es(TC.trimmed(), "FP") || es(TC.trimmed(), "NCFP")) && !RobaIvaProforma ? 0 : gAlicIVA;
        // Final prices show every letter as "B"; the caller's letter is not changed.
        QString letra = Letra;
        if (!es(letra, "B") && (es(letra, "C") || mPreciosFinales)) letra = QStringLiteral("B");
        letra = letra.trimmed();
        // conIva decides whether Importe carries VAT and which branch builds the discount and
        // total; mPreciosFinalesNeto turns it off for any letter.
        const bool conIva = (es(letra, "B") || es(letra, "C")) && !mPreciosFinalesNeto;

        // d is the per-unit discount as an amount, taken from the net price and the line's
        // discount percentage.
        const Currency p = importe(ColArt::PrecioSinIva, "AuxPrecioSinIVA");
        const Currency d =
            ImportePorcentajeDto(p, l.numero(ColArt::PorcDtoArticulo, "% Dto.", Uso::ConSigno));
        // A credit line's quantity is negative, and so are its totals.
        const double q = l.numero(ColArt::Cantidad, "Cant.", Uso::ConSigno);
        // Only the leading number of the exempt cell counts: any nonzero value marks the line
        // exempt.
        const bool exento = DB_Dll::leadingNumber(l.texto(ColArt::EsExento)) != 0;
        const bool porEquivalencia = l.numero(ColArt::CantidadEquiv, "Cant. Equiv") > 1;

        // Importe, in order: the net price when there is no VAT or the line is exempt; the
        // formatted net when the customer is exempt; for a with-VAT list ("-1"), its positive
        // with-VAT price, or else the net plus VAT; otherwise the net plus VAT, formatted only
        // when Importe was zero.
        if (!TotalFinal) {
            if (!conIva)
                set(ColArt::Importe, p.toString());
            else if (exento)
                set(ColArt::Importe, p.toString());
            else if (EsExentoDeIvaArticulos)
                set(ColArt::Importe, fmt(p.toString(), r));
            else if (l.texto(ColArt::ListaConIva) == QLatin1String("-1"))
                set(ColArt::Importe, importe(ColArt::PrecioConIva, "AuxPrecioConIVA") > Currency()
                                         ? g.textMatrix(1, ColArt::PrecioConIva)
                                         : fmt(ImporteConIva(p, tasa).toString(), r));
            else if (importe(ColArt::Importe, "Importe") == Currency())
                set(ColArt::Importe, fmt(ImporteConIva(p, tasa).toString(), r));
            else
                set(ColArt::Importe, ImporteConIva(p, tasa).toString());
            // Outside the gMaderera setting, Importe is reformatted, and so is the net price when
            // there is no VAT. It uses 3 decimals for equivalence lines that are not rounded, and
            // r in every other case.
            if (!ModGlobal::gMaderera) {
                const int k = !Redondear && porEquivalencia ? 3 : r;
                set(ColArt::Importe, fmt(g.textMatrix(1, ColArt::Importe), k));
                if (!conIva) set(ColArt::PrecioSinIva, fmt(g.textMatrix(1, ColArt::PrecioSinIva), k));
            }
        }

        const Currency internos = importe(ColArt::Impuestos, "Impuestos");
        const Currency itc = importe(ColArt::Itc, "ITC");
        Currency mostrado = importe(ColArt::Importe, "Importe");
        // Under final prices a price kept from an earlier call already carries the per-unit taxes.
        if (mPreciosFinales && TotalFinal) mostrado = mostrado - internos - itc;
        // With VAT, the discount cell holds q × d with VAT at the line's rate (0 when exempt), and
        // the total is Importe × q less that amount. Without a discount the total is simply
        // Importe × q, for example 121 × 2 = 242.
        if (conIva && !EsExentoDeIvaArticulos) {
            const Currency conDto = ImporteConIva(redondeo::importe(q * d.toDouble()), exento ? 0 : tasa);
            set(ColArt::ImporteDescuentoArticulo, conDto.toString());
            set(ColArt::Total, d != Currency()
                                   ? (redondeo::importe(mostrado.toDouble() * q) - conDto).toString()
                                   : platform::formatNumber(mostrado.toDouble() * q));
        } else {
            set(ColArt::ImporteDescuentoArticulo, platform::formatNumber(d.toDouble() * q));
            set(ColArt::Total, platform::formatNumber(mostrado.toDouble() * q - d.toDouble() * q));
            // The price with VAT at the line's rate; an exempt line bears none.
            if (g.textMatrix(1, ColArt::ListaConIva) != QLatin1String("-1") || d > Currency())
                set(ColArt::PrecioConIva, ImporteConIva(p - d, exento ? 0 : tasa).toString());
            set(ColArt::PrecioConIva, importe(ColArt::PrecioConIva, "AuxPrecioConIVA").toString());
        }
        // The line total plus the per-unit internal taxes and ITC, each multiplied by the quantity
        // and rounded. For example, a total of 200 with internos 1.5, itc 0 and q 2 gives 203, and
        // the line's rounding cell is then added to it.
        const Currency total = l.importe(ColArt::Total, "Total", Uso::ConSigno) +
                               redondeo::importe(internos.toDouble() * q) +
                               redondeo::importe(itc.toDouble() * q);
        set(ColArt::TotalFinal, fmt(total.toString(), r));
        set(ColArt::TotalFinal, (l.importe(ColArt::TotalFinal, "TOTAL", Uso::ConSigno) +
                                 l.importe(ColArt::RedondeoLinea, "AuxRedondeoLinea", Uso::ConSigno))
                                    .toString());
        // Under final prices Importe is shown with the per-unit taxes included, which is why a
        // later TotalFinal pass takes them off again before multiplying.
        if (mPreciosFinales)
            set(ColArt::Importe, fmt((mostrado + internos + itc).toString(), porEquivalencia ? 3 : r));
    });
}

// The price with or without VAT is rebuilt only when TotalFinal is not set. The total is always
// the price times the quantity taken as minutes, divided by 60.
void clsTotales::TotalizaLineaTareas(Grid& MSFlexGrid1, int Linea, const QString& Letra,
                                     const QString& IDTAREA, bool TotalFinal, bool EsExentoDeIvaServicios) {
    sobreCopia(MSFlexGrid1, Linea, "TotalizaLineaTareas", "Tareas", [&](Grid& g, const Celdas& l) {
        auto set = [&g](int col, const QString& texto) { g.setTextMatrix(1, col, texto); };
        double tasa = l.numero(ColTareas::TasaIva, "AuxTasaIVA");
        if (tasa == 0) tasa = gAlicIVA;
        if (!TotalFinal) {
            const Currency p = l.importe(ColTareas::ImporteSinIva, "ImporteSinIVA");
            const Utiles u;
            const QString codigo = u.AlineaDerecha(IDTAREA.trimmed(), 4);
            platform::db::Recordset rs;
            // The task is looked up by its code, right-aligned to 4 characters, and its Exento
            // flag decides whether VAT applies.
            abrirEnPaso(QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = ") +
                            DB_Dll::SQLValue(codigo),
                        rs);
            const bool existe = !rs.Bof();
            const bool exenta = existe && u.ValorCampo(rs.value(QStringLiteral("Exento"))).toBool();
            ModGlobal::gDB.CierraRecordset(rs);
            // A missing task is reported through totales::invalido only after the recordset has
            // been closed, so the recordset is not left open.
            if (!existe)
                totales::invalido(QStringLiteral("La tarea \"") + IDTAREA.trimmed() +
                                  QStringLiteral("\" no existe."));
            set(ColTareas::ImporteSinIva, p.toString());
            set(ColTareas::EsExento, exenta ? QStringLiteral("1") : QStringLiteral("0"));
            // VAT is added only on letter B, unlike articles, where C also counts, and only when
            // neither the task nor the customer is exempt.
            const bool conIva = es(Letra.trimmed(), "B") && !exenta && !EsExentoDeIvaServicios;
            set(ColTareas::Importe, fmt((conIva ? ImporteConIva(p, tasa) : p).toString(), -1));
        }
        // The quantity is read as minutes and rounded to the nearest whole. For example, a price
        // of 60 over 90 minutes gives a total of 90.
        const double minutos = std::nearbyint(l.minutos(ColTareas::Cantidad, "Cantidad", Uso::Opcional));
        const Currency precio = l.importe(ColTareas::Importe, "Importe");
        set(ColTareas::Total, fmt(platform::formatNumber(precio.toDouble() * minutos / 60), -1));
    });
}

void clsTotales::TotalizaLineaOtrosConceptos(Grid& MSFlexGrid3, int Linea, const QString& Letra,
                                             bool TotalFinal, bool ExentoIva) {
    Q_UNUSED(Letra);
    // A TotalFinal call changes nothing, and Letra is ignored, so a non-exempt line gets VAT
    // whatever the voucher letter.
    if (TotalFinal) return;
    sobreCopia(
        MSFlexGrid3, Linea, "TotalizaLineaOtrosConceptos", "Otros conceptos", [&](Grid& g, const Celdas& l) {
            const Currency n = l.importe(ColOtros::ImporteSinIva, "Importe S/Iva");
            // Column 6: "-1" marks an exempt line; any other number is the line's own rate.
            const QString marca = l.texto(ColOtros::Exento);
            // An empty cell reads as rate 0, which then falls back to the general rate. "-1" marks
            // the line exempt, "10.5" would apply 10.5%, and text that is not a number fails
            // through l.falla.
            const auto tasa = marca.isEmpty() ? std::optional<double>(0) : totales::leerTasa(marca);
            if (!tasa)
                l.falla("Exento", QStringLiteral("no es un número: \"") + marca + QStringLiteral("\"."));
            // Exemption comes either from the caller (ExentoIva) or from the cell's "-1"; in both
            // cases the net is copied to Importe unchanged.
            const bool exenta = ExentoIva || *tasa == -1;
            g.setTextMatrix(1, ColOtros::ImporteSinIva, fmt(n.toString(), -1));
            g.setTextMatrix(
                1, ColOtros::Importe,
                fmt((exenta ? n : ImporteConIva(n, *tasa != 0 ? *tasa : gAlicIVA)).toString(), -1));
        });
}
