// Checks and aids of a voucher being entered: the printed-line limit, item counts, the detail
// of the current row in the status bar and the control totals.
#include "clscmncptes.h"

#include "grillas.h"
#include "internos.h"

#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/error.h"
#include "platform/regional.h"

#include <cmath>
#include <limits>

using platform::Currency;
using platform::Grid;

namespace {

// Counts the rows of g for which cptes::filaUsada holds. It starts at row 1, so the header row is
// never counted, and a null grid counts 0.
int usadas(const Grid* g) {
    int n = 0;
    if (!g) return n;
    for (int r = 1; r < g->rows(); ++r)
        if (cptes::filaUsada(*g, r)) ++n;
    return n;
}

// Rounds to the nearest whole number and throws error 6 for anything outside -32768..32767. For
// example, 40.6 gives 41, and 40000 throws.
qint16 entero16(double valor) {
    const double r = std::nearbyint(valor);
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        throw platform::Error(6, QStringLiteral("Desbordamiento"));
    return qint16(r);
}

} // namespace

// Tells whether Agragarle more lines still fit on the printed voucher of type TC and letter Letra.
// The limit is read from TA_CONFIG_IMP_CPTE unless LineasAnteriores is -1, in which case the
// caller's *CantLineas is kept. The used lines are those of all three grids, and a limit of 0
// means no limit. Example: with a limit of 20 and 18 used rows, Agragarle 2 fits (20 <= 20) but 3
// does not.
bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, const Grid* MSFlexGrid1,
                                           const Grid* MSFlexGrid2, const Grid* MSFlexGrid3,
                                           qint16* CantLineas, qint16* CantLineasUsadas, qint32 Agragarle,
                                           qint16 LineasAnteriores) {
    // The limit starts as the caller's value so that it survives when the query is skipped.
    qint16 limite = CantLineas ? *CantLineas : 0;
    qint16 usadasTotal = 0;
    // Every exit goes through salida, so *CantLineas always receives the limit in force, even on
    // the early returns.
    auto salida = [&](bool r) {
        if (CantLineas) *CantLineas = limite;
        return r;
    };
    // When esElectronica is set, the line limit does not apply: the limit is reported as 0 and the
    // check passes.
    if (esElectronica) {
        limite = 0;
        return salida(true);
    }
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("ValidaCantidadLineasCpte"));
    try {
        if (LineasAnteriores != -1)
            paso([&] {
                platform::db::Recordset rs;
                cptes::abrir(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                                 cptes::literal(TC) + QStringLiteral(" AND LETRA=") + cptes::literal(Letra) +
                                 QStringLiteral(" ORDER BY ID"),
                             rs);
                const Utiles u;
                // An empty recordset gives 0, which the next check treats as no limit. With
                // several rows, the lowest ID is read. A value out of qint16 range makes entero16
                // throw inside the step.
                limite = rs.Bof()
                             ? qint16(0)
                             : entero16(u.TextoAMoneda(u.ValorCampo(rs.value(QStringLiteral("CantLineas"))))
                                            .toDouble());
                ModGlobal::gDB.CierraRecordset(rs);
            });
        if (limite == 0) return salida(true);
        paso([&] {
            // The sum is cast to qint16. *CantLineasUsadas is written only when this step runs, so
            // it stays untouched when the limit is 0 or the voucher is electronic.
            usadasTotal = qint16(usadas(MSFlexGrid1) + usadas(MSFlexGrid2) + usadas(MSFlexGrid3));
            if (CantLineasUsadas) *CantLineasUsadas = usadasTotal;
        });
        // The addition is widened to 64 bits, so a large Agragarle cannot wrap around.
        return salida(qint64(usadasTotal) + Agragarle <= limite);
    } catch (const platform::PasoAbandonado&) {
        return salida(false);
    }
}

// Returns the number of used rows across the three grids and also reports each grid's count
// separately. It also reports the total of the Cantidad column over the used article rows. A null
// grid counts 0. If a step is abandoned the result is 0, but whatever counts were gathered are
// still written out through salida.
qint32 ClsCmnCptes::CuentaItems(const Grid* MSFlexGrid1, const Grid* MSFlexGrid2, const Grid* MSFlexGrid3,
                                qint32* CantTareas, qint32* CantArticulos, qint32* CantOtrosConceptos,
                                double* TotUnidades) {
    qint32 tareas = 0, articulos = 0, otros = 0;
    double unidades = 0;
    auto salida = [&](qint32 r) {
        if (CantTareas) *CantTareas = tareas;
        if (CantArticulos) *CantArticulos = articulos;
        if (CantOtrosConceptos) *CantOtrosConceptos = otros;
        if (TotUnidades) *TotUnidades = unidades;
        return r;
    };
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("CuentaItems&"));
    try {
        paso([&] { tareas = usadas(MSFlexGrid1); });
        paso([&] { articulos = usadas(MSFlexGrid2); });
        paso([&] { otros = usadas(MSFlexGrid3); });
        if (MSFlexGrid2)
            for (int r = 1; r < MSFlexGrid2->rows(); ++r)
                paso([&] {
                    if (!cptes::filaUsada(*MSFlexGrid2, r)) return;
                    const Currency q = Utiles().TextoAMoneda(
                        platform::trimBlanks(MSFlexGrid2->textMatrix(r, ColArt::Cantidad)));
                    // On every row the running total is turned into Currency, the row's quantity
                    // is added with Currency arithmetic, and the result is turned back into a
                    // double.
                    unidades = (Currency::fromDouble(unidades) + q).toDouble();
                });
        return salida(tareas + articulos + otros);
    } catch (const platform::PasoAbandonado&) {
        return salida(0);
    }
}

// Panels are numbered from 1: panel(4) returns Panels[3]. A number of 0 or above the panel count
// throws error 35600.
ClsCmnCptes::Panel& ClsCmnCptes::BarraEstado::panel(int numero) {
    if (numero < 1 || numero > Panels.size())
        throw platform::Error(35600, QStringLiteral("Índice fuera de los límites"));
    return Panels[numero - 1];
}

// Columna is the 1-based panel number, so an out-of-range value throws from panel().
void ClsCmnCptes::MuestraDetalle(const QString& Detalle, BarraEstado& StatB, qint32 Columna) {
    StatB.panel(Columna).Text = Detalle;
}

// Shows "code - description" of the grid's current row in panel 4.
void ClsCmnCptes::MuestraDetalleTareas(const Grid& MSFlexGrid1, BarraEstado& StatB) {
    const int r = MSFlexGrid1.row();
    MuestraDetalle(platform::trimBlanks(MSFlexGrid1.textMatrix(r, ColTareas::Codigo)) +
                       QStringLiteral(" - ") +
                       platform::trimBlanks(MSFlexGrid1.textMatrix(r, ColTareas::Descripcion)),
                   StatB, 4);
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(const Grid& MSFlexGrid3, BarraEstado& StatB) {
    MuestraDetalle(platform::trimBlanks(MSFlexGrid3.textMatrix(MSFlexGrid3.row(), ColOtros::Detalle)), StatB,
                   4);
}

// Shows "code - description" of the current article row in panel Columna and, if a panel keyed
// "Stock" exists, the row's available stock there. The two steps are independent, so a bad panel
// number still lets the stock be shown. Only platform::Error is swallowed; other exceptions
// propagate.
void ClsCmnCptes::MuestraDetalleArticulos(const Grid& MSFlexGrid2, BarraEstado& StatB, qint32 Columna) {
    // Each step that fails is passed over without a word.
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const platform::Error&) {
        }
    };
    const int r = MSFlexGrid2.row();
    paso([&] {
        MuestraDetalle(platform::trimBlanks(MSFlexGrid2.textMatrix(r, ColArt::Codigo)) +
                           QStringLiteral(" - ") +
                           platform::trimBlanks(MSFlexGrid2.textMatrix(r, ColArt::Descripcion)),
                       StatB, Columna);
    });
    paso([&] {
        // Only the first panel whose key matches "Stock" is updated; if none matches, nothing
        // changes.
        for (Panel& p : StatB.Panels)
            if (cptes::igual(p.Key, QStringLiteral("Stock"))) {
                const double stock = Utiles().TextoADoble(MSFlexGrid2.textMatrix(r, ColArt::StockDisponible));
                p.Text = QStringLiteral("Stock: ") + platform::formatNumber(stock);
                return;
            }
    });
}

// Rebuilds the summary grid: one section row per visible tab whose grid is given, group rows under
// the articles section, and a closing row. The grid's last row is always the one being filled.
// Each section writes into it, then cierraFila paints it and appends a fresh empty row, which the
// final step paints in kCierre. If a step is abandoned, the grid keeps what was written so far.
void ClsCmnCptes::TotalizadorControl(const Grid* MSFlexGrid1, const Grid* MSFlexGrid2,
                                     const Grid* MSFlexGrid3, Grid& MSFlexGrid4, const Pestanas& SSTab1,
                                     bool AbiertoPorRubro, bool AbiertoPorTipo) {
    using namespace ColResumen;
    static constexpr qint32 kSeccion = platform::vbRgb(255, 255, 192);
    static constexpr qint32 kGrupo = platform::vbRgb(255, 224, 192);
    static constexpr qint32 kCierre = platform::vbRgb(0, 0, 255);
    Grid& g = MSFlexGrid4;
    const Utiles u;
    auto ultima = [&] { return g.rows() - 1; };
    auto cierraFila = [&](qint32 color) {
        PintarFila(ultima(), g, color);
        g.setRows(g.rows() + 1);
    };
    // A tab index missing from TabVisible counts as hidden.
    auto visible = [&](int tab) { return SSTab1.TabVisible.value(tab, false); };
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("TotalizadorControl"));
    try {
        // Row 0 is the header and row 1 the first row to fill; any earlier summary rows are
        // dropped.
        paso([&] { g.setRows(2); });
        if (visible(0) && MSFlexGrid1)
            paso([&] {
                int filas = 0;
                qint64 minutos = 0;
                for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
                    if (!cptes::filaUsada(*MSFlexGrid1, r)) continue;
                    ++filas;
                    // Each row's time is converted to minutes by ModGlobal::HoraAMinutos and
                    // rounded. The sum is shown as hours and minutes, e.g. 150 minutes gives
                    // "2:30".
                    minutos += std::llround(ModGlobal::HoraAMinutos(
                        MSFlexGrid1->textMatrix(r, ColTareas::Cantidad), QString(), QString(), true));
                }
                g.setTextMatrix(ultima(), Descripcion, SSTab1.TabCaption.value(0));
                g.setTextMatrix(ultima(), CantidadItems, QString::number(filas));
                g.setTextMatrix(ultima(), Cantidad,
                                QString::number(minutos / 60) + QLatin1Char(':') +
                                    QString::number(minutos % 60));
                cierraFila(kSeccion);
            });
        if (visible(1) && MSFlexGrid2) {
            // The group key, and where its description is looked up.
            int columna = ColArt::Codigo;
            QString tabla = QStringLiteral("V_MA_ARTICULOS"), campo = QStringLiteral("IDARTICULO");
            // Rubro takes precedence over Tipo when both flags are set; with neither, rows are
            // grouped by article code.
            if (AbiertoPorRubro) {
                columna = ColArt::RubroArticulo;
                tabla = QStringLiteral("V_ta_Rubros");
                campo = QStringLiteral("IdRubro");
            } else if (AbiertoPorTipo) {
                columna = ColArt::TipoArticulo;
                tabla = QStringLiteral("V_ta_TipoArticulo");
                campo = QStringLiteral("Tipo");
            }
            // Declared outside the step so that the group listing below can tell whether any row
            // was counted.
            int filas = 0;
            paso([&] {
                // The shared ModGlobal::gTotalizador is reset to a single empty entry before
                // accumulating. Each used row adds its quantity to the entry for its key, and a
                // new entry is appended when ModGlobal::IndiceEntrada returns a negative index.
                ModGlobal::gTotalizador = {ParCampoValor{}};
                double total = 0;
                for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
                    if (!cptes::filaUsada(*MSFlexGrid2, r)) continue;
                    const QString clave = platform::trimBlanks(MSFlexGrid2->textMatrix(r, columna));
                    const double q = u.TextoADoble(MSFlexGrid2->textMatrix(r, ColArt::Cantidad));
                    const int i = ModGlobal::IndiceEntrada(clave);
                    if (i < 0) {
                        ModGlobal::gTotalizador.append({clave, platform::formatNumber(q)});
                    } else {
                        ParCampoValor& e = ModGlobal::gTotalizador[i];
                        // Sums are stored as formatted text, so each addition parses the stored
                        // text back with TextoADoble first.
                        e.Valor = platform::formatNumber(u.TextoADoble(e.Valor) + q);
                    }
                    total += q;
                    ++filas;
                }
                g.setTextMatrix(ultima(), Descripcion, SSTab1.TabCaption.value(1));
                g.setTextMatrix(ultima(), CantidadItems, QString::number(filas));
                g.setTextMatrix(ultima(), Cantidad, platform::formatNumber(total));
                cierraFila(kSeccion);
            });
            // Group rows are listed only when at least one used article row was found.
            if (filas > 0)
                for (int i = 0; i < ModGlobal::gTotalizador.size(); ++i)
                    paso([&] {
                        const ParCampoValor e = ModGlobal::gTotalizador.at(i);
                        QString clave = e.Campo;
                        // The lookup key drops U+00FF and NUL characters and surrounding blanks,
                        // while the shown label keeps e.Campo as stored.
                        clave = platform::trimBlanks(clave.remove(QChar(0xFF)).remove(QChar(0)));
                        const QString descripcion =
                            ModGlobal::gDB.DatosTabla(tabla, clave, QStringLiteral("Descripcion"), campo, 8)
                                .toString();
                        g.setTextMatrix(ultima(), Descripcion, e.Campo + QLatin1Char('-') + descripcion);
                        g.setTextMatrix(ultima(), Cantidad, e.Valor);
                        cierraFila(kGrupo);
                    });
        }
        if (visible(2) && MSFlexGrid3)
            paso([&] {
                g.setTextMatrix(ultima(), Descripcion, SSTab1.TabCaption.value(2));
                // The other-concepts section shows only its item count, with no quantity.
                g.setTextMatrix(ultima(), CantidadItems, QString::number(usadas(MSFlexGrid3)));
                cierraFila(kSeccion);
            });
        paso([&] { PintarFila(ultima(), g, kCierre); });
    } catch (const platform::PasoAbandonado&) {
    }
}
