/*
 * Implements the lot dialogs' shared logic: quantities are read as amounts, cells are checked
 * through the subclass's valorRechazado, columns are sized, and the quantities are summed,
 * compared with the request and proposed over the rows. Acceptance runs through aceptaConPasos,
 * which calls ocultar only when the subclass's acceptance reports success. ocultar marks the
 * dialog hidden and emits ocultado so its window closes. mostrar looks the window up in a static
 * registry keyed by class name, which RegistrarVentana fills; without an entry the dialog object
 * itself is shown.
 */
#include "vouchers/lots/dialogolotes.h"

#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/regional.h"

#include <QMap>

#include <memory>

using platform::Currency;
using platform::trimBlanks;

namespace cantidadlotes {

// A blank text reads as 0; otherwise the result is whatever Currency::parse gives.
std::optional<Currency> lee(const QString& texto) {
    const QString t = trimBlanks(texto);
    if (t.isEmpty()) return Currency();
    // Only a plain regional number: thousands separators are no part of a typed quantity.
    if (t.contains(platform::regional().thousandsSeparator)) return std::nullopt;
    return Currency::parse(t);
}

int decimales(const QString& texto) {
    const auto d = platform::parseDecimal(trimBlanks(texto));
    return d ? d->decimals : 0;
}

QString texto(Currency c) {
    return c.toString();
}

// An unreadable cell counts as 0, so sums and proposals pass over it instead of failing.
Currency celda(const platform::Grid& g, int Fila, int Col) {
    return lee(g.textMatrix(Fila, Col)).value_or(Currency());
}

} // namespace cantidadlotes

namespace {

// Until a window measures with its font: a character of the default dialog font.
class MedidorFijo : public MedidorTexto {
public:
    // Width is the character count times a fixed factor: 3 characters give 315.
    int TextWidth(const QString& texto) const override { return int(texto.size()) * 105; }
};

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoPregunta = QStringLiteral("Aviso al Operador!!!");

} // namespace

DialogoLotes::DialogoLotes(QObject* parent) : QObject(parent), MSFlexGrid1(2, 2, 1, 1) {
    MSFlexGrid1.setName(QStringLiteral("MSFlexGrid1"));
}

void DialogoLotes::CampoValida(const EditorCelda& Texto, int Fila, int Col) {
    ErrorEnCampo = false;
    // A negative row or column stands for the grid's current one.
    const auto mensaje =
        valorRechazado(Fila < 0 ? MSFlexGrid1.row() : Fila, Col < 0 ? MSFlexGrid1.col() : Col, Texto.Text);
    if (!mensaje) return;
    ErrorEnCampo = true;
    platform::msgBox(*mensaje, platform::mb::Critical, kAviso);
}

namespace {
QMap<QString, DialogoLotes::Ventana>& ventanas() {
    static QMap<QString, DialogoLotes::Ventana> v;
    return v;
}
} // namespace

void DialogoLotes::RegistrarVentana(const QString& clase, Ventana v) {
    ventanas()[clase] = std::move(v);
}

int DialogoLotes::mostrar() {
    // Keyed by the runtime class name, so each subclass needs its own registration; the window is
    // deleted when showModal returns.
    const Ventana v = ventanas().value(QString::fromLatin1(metaObject()->className()));
    if (!v) return platform::showModal(this);
    std::unique_ptr<QObject> w(v(*this));
    return platform::showModal(w.get());
}

void DialogoLotes::ocultar(bool aceptado) {
    // Both flags are set before the signal so handlers already see oculto() and aceptado() with
    // their new values.
    oculto_ = true;
    aceptado_ = aceptado;
    emit ocultado(aceptado);
}

int DialogoLotes::anchoLetras(int n) const {
    static const MedidorFijo fijo;
    return (medidor ? *medidor : static_cast<const MedidorTexto&>(fijo)).w(n);
}

void DialogoLotes::AjustaAnchoColumnas() {
    platform::Grid& g = MSFlexGrid1;
    for (int c = 0; c < g.cols(); ++c) {
        // A zero-width column counts as hidden and keeps its width.
        if (g.colWidth(c) == 0) continue;
        int n = 0;
        for (int r = 0; r < g.rows(); ++r)
            n = std::max(n, int(g.textMatrix(r, c).size()));
        if (n > 0) g.setColWidth(c, anchoLetras(n));
    }
}

Currency DialogoLotes::sumaColumna(int Col, qint32 MenosCual) const {
    Currency suma;
    // Starts below the fixed rows, so headers never add; MenosCual -1 matches no row.
    for (int r = MSFlexGrid1.fixedRows(); r < MSFlexGrid1.rows(); ++r)
        if (r != MenosCual) suma += cantidadlotes::celda(MSFlexGrid1, r, Col);
    return suma;
}

bool DialogoLotes::validaColumna(int Col) {
    platform::Grid& g = MSFlexGrid1;
    // Stops at the first refused cell, leaving it current.
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const auto mensaje = valorRechazado(r, Col, g.textMatrix(r, Col));
        if (!mensaje) continue;
        g.setRow(r);
        g.setCol(Col);
        platform::msgBox(*mensaje, platform::mb::Critical, kAviso);
        return false;
    }
    return true;
}

bool DialogoLotes::sumaAceptada(Currency suma, double& pedido, bool mostrarForm,
                                const QString& menorSinMostrar) {
    const Currency solicitado = Currency::fromDouble(pedido);
    if (suma == solicitado) return true;
    // A short sum without the form is refused outright; a sum above the request always asks, shown
    // or not.
    if (suma < solicitado && !mostrarForm) {
        platform::msgBox(menorSinMostrar, platform::mb::Information, kAvisoPregunta);
        return false;
    }
    const QString primera =
        suma > solicitado
            ? QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el "
                             "Formulario de Carga de Datos")
            : QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el "
                             "Formulario de Carga de Datos");
    const int r = platform::msgBox(
        primera + QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?"),
        platform::mb::YesNo | platform::mb::Question, kAvisoPregunta);
    if (r == platform::answer::Yes) {
        pedido = suma.toDouble();
        return true;
    }
    platform::msgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") +
                         cantidadlotes::texto(solicitado),
                     platform::mb::Critical, kAviso);
    return false;
}

void DialogoLotes::aceptaConPasos(const std::function<bool()>& acepta) {
    const platform::Pasos paso = pasosTratamiento(ModGlobal::gDB, QString());
    try {
        bool aceptado = false;
        // Hides only when the step ran without failure and acepta returned true.
        if (paso([&] { aceptado = acepta(); }) && aceptado) ocultar(true);
    } catch (const platform::PasoAbandonado&) {
        // The operator left: the dialog stays open.
    }
}

void DialogoLotes::propone(Currency pedido, int colDisponible, int colCantidad) {
    platform::Grid& g = MSFlexGrid1;
    Currency pendiente = pedido;
    // Example: request 5, balances 3 and 4, blank quantities: row 1 gets 3 and the pending becomes
    // 2; row 2 gets 2 and the loop ends.
    for (int r = g.fixedRows(); r < g.rows() && pendiente > Currency(); ++r) {
        const Currency actual = cantidadlotes::celda(g, r, colCantidad);
        // A negative balance counts as zero, so no row is ever given less than nothing.
        const Currency disponible = std::max(cantidadlotes::celda(g, r, colDisponible), Currency());
        if (actual + pendiente <= disponible) {
            g.setTextMatrix(r, colCantidad, cantidadlotes::texto(actual + pendiente));
            pendiente = Currency();
        } else {
            g.setTextMatrix(r, colCantidad, cantidadlotes::texto(disponible));
            // The pending is recomputed from the whole column, so quantities already in rows
            // further down count as assigned.
            pendiente = pedido - sumaColumna(colCantidad, -1);
        }
    }
}

ClsCmnCptes& DialogoLotes::cmn() {
    // Built on first use and kept for the dialog's life.
    if (!cmn_) cmn_ = std::make_unique<ClsCmnCptes>();
    return *cmn_;
}

QString DialogoLotes::ArmaListaColumna(int Col) const {
    QString lista = QStringLiteral("|");
    for (int r = MSFlexGrid1.fixedRows(); r < MSFlexGrid1.rows(); ++r) {
        const QString v = trimBlanks(MSFlexGrid1.textMatrix(r, Col));
        lista += (v.isEmpty() ? QStringLiteral("-") : v) + QLatin1Char('|');
    }
    // Rows "A", "", "B" give "|A|-|B|"; with no data rows the bare "|" becomes "".
    return lista == QLatin1String("|") ? QString() : lista;
}
