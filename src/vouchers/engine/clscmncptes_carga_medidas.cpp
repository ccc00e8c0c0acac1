// The last steps of an article row: timber measures and the merge of equal timber lines, the
// packaging quantities, the proforma and exemption marks, the cost of an order line and the
// per-unit quantities.
#include "carga.h"

#include "grillas.h"

#include "articulos/redondeo.h"
#include "data/modglobal.h"
#include "platform/regional.h"
#include "shell/globales.h"
#include "vouchers/stock/stock.h"

using platform::Currency;
using platform::formatNumber;
using platform::trimBlanks;

namespace cptes {

namespace {

constexpr qint32 kBlanco = platform::vbRgb(255, 255, 255);

void blanco(platform::Grid& g, int fila, int col) {
    g.setCol(col);
    g.setRow(fila);
    g.setCellForeColor(kBlanco);
}

QString aPipe(const QStringList& items) {
    return items.isEmpty() ? QString()
                           : QStringLiteral("|") + items.join(QLatin1Char('|')) + QStringLiteral("|");
}

} // namespace

void Carga::medidas() {
    using namespace ColArt;
    platform::Grid& g = *a_.articulos;
    const int fila = filaArt();
    int destino = fila;
    bool fusion = false;
    if (!sistemaCompras_ && ModGlobal::gMaderera) {
        paso_([&] {
            QString m =
                trimBlanks(ModGlobal::gDB
                               .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), texto(lineas_, "IdArticulo"),
                                           QStringLiteral("PIDEMEDIDAS"), QStringLiteral("IDARTICULO"), 8)
                               .toString());
            if (m.isEmpty()) m = QStringLiteral("FALSO");
            const bool pide = ModGlobal::ValorLogico(m, true);
            celda(PideMedidas, pide ? QStringLiteral("1") : QStringLiteral("0"));
            if (pide) {
                celda(Espesor, linea("Espesor"));
                celda(Ancho, linea("Ancho"));
                celda(UnidadOriginal, linea("IdUnidad"));
                if (igual(celda(Unidad), ModGlobal::gMadTiras))
                    celda(Coeficiente, linea("Equiv_UDBase"));
                else
                    blanco(g, fila, Coeficiente);
            } else {
                for (int col : {Espesor, Ancho, Coeficiente})
                    blanco(g, fila, col);
            }
        });
        paso_([&] {
            celda(UnidadPrecio, linea("Ud_Pr"));
            celda(ImportePorUnidadPrecio, a_.ConvertirMoneda
                                              ? formatNumber(lineaNum("Importe_Ud") * cotizacion())
                                              : linea("Importe_Ud"));
        });
        paso_([&] {
            const int e = fusionar();
            if (e >= 0) {
                destino = e;
                fusion = true;
                // The row now being filled is the merged one.
                filaEnCurso_ = -1;
            }
        });
    }
    // A merged line adds its packaging to the earlier row; the marks and cost are that row's.
    const QString bultosPrevios = g.textMatrix(destino, CantidadBultos);
    paso_([&] { empaque(destino, fusion); });
    if (!fusion) paso_([&] { marcas(); });
    paso_([&] {
        g.setRow(destino);
        Stock::CantidadesPorUnidad(g, &leidos());
        if (bultosApp_)
            g.setTextMatrix(
                destino, CantidadBultos,
                fusion
                    ? (u_.TextoAMoneda(bultosPrevios) + u_.TextoAMoneda(texto(lineas_, "Cant_BL"))).toString()
                    : texto(lineas_, "Cant_BL"));
    });
}

void Carga::empaque(int fila, bool sumar) {
    using namespace ColArt;
    platform::Grid& g = *a_.articulos;
    const QString valores[][2] = {
        {QString::number(CantidadBultos),
         aKilos() ? texto(lineas_, "Equiv_UDBase") : texto(lineas_, "Cant_BL")},
        {QString::number(CantidadKg), texto(lineas_, "CANT_KG")},
        {QString::number(CantidadM3), texto(lineas_, "CANT_M3")},
    };
    for (const auto& v : valores) {
        const int col = v[0].toInt();
        g.setTextMatrix(fila, col,
                        sumar ? (u_.TextoAMoneda(g.textMatrix(fila, col)) + u_.TextoAMoneda(v[1])).toString()
                              : v[1]);
    }
}

void Carga::marcas() {
    using namespace ColArt;
    if (articuloEncontrado_) {
        if (a_.CpteDestino.compare(QStringLiteral("FP"), Qt::CaseInsensitive) == 0 ||
            a_.CpteDestino.compare(QStringLiteral("NCFP"), Qt::CaseInsensitive) == 0) {
            const QString d = recortado(articulo_, "Descripabrev");
            if (igual(d, QStringLiteral("PROFORMA")))
                celda(EsExento, QStringLiteral("1"));
            else if (d.size() > 8 && igual(d.left(8), QStringLiteral("PROFORMA")))
                celda(TasaIva, d.mid(8));
        }
        if (recortado(cabecera_, "CondicionIva") == QLatin1String("3") &&
            igual(recortado(articulo_, "procedencia"), QStringLiteral("EXENTO LEY")))
            celda(EsExento, QStringLiteral("1"));
    }
    // Order lines are stored with right-aligned codes: the type is compared trimmed.
    if (igual(linea("TC"), QStringLiteral("NP")) && monto(CostoUnitario) == Currency())
        celda(CostoUnitario, ModGlobal::gDB
                                 .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), texto(lineas_, "IdArticulo"),
                                             QStringLiteral("Costo"), QStringLiteral("IdArticulo"), 8)
                                 .toString());
}

// Folds the row just filled into an earlier equal one (same article, unit, thickness, width and
// amount per price unit): quantities, totals and packaging add up, length, prices and per-unit
// amounts are averaged by quantity, lots and serials are kept. Returns the earlier row, or -1.
int Carga::fusionar() {
    using namespace ColArt;
    platform::Grid& g = *a_.articulos;
    const int l = filaArt();
    auto txt = [&](int fila, int col) { return g.textMatrix(fila, col); };
    if (trimBlanks(txt(l, Codigo)) == QLatin1String("*")) return -1;
    int e = -1;
    for (int r = 1; r <= g.rows() - 2 && e < 0; ++r) {
        bool igualFila = true;
        for (int col : {Codigo, Unidad, Espesor, Ancho, ImportePorUnidadPrecio})
            igualFila = igualFila && igualRecortado(txt(r, col), txt(l, col));
        if (igualFila) e = r;
    }
    if (e < 0) return -1;

    auto amt = [&](int fila, int col) { return u_.TextoAMoneda(txt(fila, col)); };
    auto num = [&](int fila, int col) { return u_.TextoADoble(txt(fila, col)); };
    auto pon = [&](int col, const QString& v) { g.setTextMatrix(e, col, v); };
    const Currency qE = amt(e, Cantidad), qL = amt(l, Cantidad);
    const Currency suma = qE + qL;
    const bool conPeso = suma != Currency();
    // Averages by quantity; with no quantity at all the earlier row's value stays.
    auto promedio = [&](int col) {
        if (!conPeso) return amt(e, col);
        const Currency pesado = redondeo::importe(amt(l, col).toDouble() * qL.toDouble()) +
                                redondeo::importe(qE.toDouble() * amt(e, col).toDouble());
        return redondeo::importe(pesado.toDouble() / suma.toDouble());
    };
    if (conPeso)
        pon(Coeficiente,
            formatNumber((num(e, Coeficiente) * qE.toDouble() + num(l, Coeficiente) * qL.toDouble()) /
                         suma.toDouble()));
    pon(LargoAnterior, amt(e, Coeficiente).toString());
    pon(CantidadEquiv, (amt(l, CantidadEquiv) + amt(e, CantidadEquiv)).toString());
    const Currency precio = promedio(Importe);
    for (int col : {CostoUnitario, Impuestos, Itc})
        if (!trimBlanks(txt(e, col)).isEmpty() || !trimBlanks(txt(l, col)).isEmpty())
            pon(col, promedio(col).toString());
    pon(Cantidad, suma.toString());
    pon(Importe, precio.toString());
    pon(Total, (amt(l, Total) + amt(e, Total)).toString());
    pon(PrecioSinIva, precio.toString());
    pon(TotalFinal, (amt(l, TotalFinal) + amt(e, TotalFinal)).toString());

    // Lots and serials of both lines, in their order; a list one row lacks is filled with "-"
    // so that the lot and serial (or quantity) lists still pair item by item.
    auto items = [&](int fila, int col) {
        QStringList v;
        cls_.DescomponeSerieLote(txt(fila, col), v);
        v.removeLast();
        return v;
    };
    QStringList lotesE = items(e, NroLote), seriesE = items(e, NroSerie);
    QStringList lotesL = items(l, NroLote), seriesL = items(l, NroSerie);
    auto completa = [](QStringList& vacia, const QStringList& par, const QStringList& otraFila) {
        if (vacia.isEmpty() && !par.isEmpty() && !otraFila.isEmpty())
            vacia = QStringList(par.size(), QStringLiteral("-"));
    };
    completa(seriesE, lotesE, seriesL);
    completa(seriesL, lotesL, seriesE);
    completa(lotesE, seriesE, lotesL);
    completa(lotesL, seriesL, lotesE);
    pon(NroLote, aPipe(lotesE + lotesL));
    pon(NroSerie, aPipe(seriesE + seriesL));

    g.setRows(g.rows() - 1);
    return e;
}

} // namespace cptes
