/*
 * Builds the toolbar of the entry forms. One tool button per key is created in the order of
 * Claves; the key is stored as the button's object name, and every lookup finds the button by it.
 * The numeric switches are mapped to keys through a fixed table and end up enabling or disabling
 * the matching button. A click emits the button's key.
 */
#include "utilvex.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Interruptor {
    quint32 dispId;
    const char* clave;
};

// Which button each switch of the forms stands for. "CERRAR" has none: it is always there.
constexpr Interruptor kInterruptores[] = {
    {0x6803000B, "NUEVO"},    {0x6803000C, "BORRAR"},  {0x6803000D, "GRABAR"},   {0x6803000E, "CONSULTAR"},
    {0x6803000F, "PLANILLA"}, {0x68030010, "REPORTE"}, {0x68030011, "CANCELAR"},
};

} // namespace

// Built once on first use; this order, not the switch table's, sets where the buttons stand, with
// PLANILLA before CONSULTAR.
const QStringList& Utilvex::Claves() {
    static const QStringList claves = {
        QStringLiteral("NUEVO"),    QStringLiteral("BORRAR"),    QStringLiteral("GRABAR"),
        QStringLiteral("PLANILLA"), QStringLiteral("CONSULTAR"), QStringLiteral("REPORTE"),
        QStringLiteral("CERRAR"),   QStringLiteral("CANCELAR"),
    };
    return claves;
}

Utilvex::Utilvex(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (const QString& clave : Claves()) {
        auto* b = new QToolButton(this);
        // The object name is what boton matches the key against.
        b->setObjectName(clave);
        // "NUEVO" is shown as "Nuevo".
        b->setText(clave.left(1) + clave.mid(1).toLower());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(b);
        botones_.append(b);
        // The key is captured by value, so each button emits its own key.
        connect(b, &QToolButton::clicked, this, [this, clave] { emit ClickBoton(clave); });
    }
    // The stretch keeps the buttons packed to the left.
    layout->addStretch();
    // Applies the default style 1, so new buttons start flat.
    setStyleBar(styleBar_);
}

void Utilvex::setStyleBar(double style) {
    styleBar_ = style;
    for (QToolButton* b : std::as_const(botones_))
        b->setAutoRaise(style != 0);
}

QToolButton* Utilvex::boton(const QString& clave) const {
    for (QToolButton* b : botones_)
        if (b->objectName().compare(clave.trimmed(), Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

void Utilvex::setBoton(const QString& clave, bool encendido) {
    // An unknown key is ignored.
    if (QToolButton* b = boton(clave)) b->setEnabled(encendido);
}

bool Utilvex::Boton(const QString& clave) const {
    const QToolButton* b = boton(clave);
    return b && b->isEnabled();
}

QString Utilvex::claveDeInterruptor(quint32 dispId) {
    for (const auto& i : kInterruptores)
        if (i.dispId == dispId) return QLatin1String(i.clave);
    // An unknown identifier gives an empty key. No button has an empty name, so setInterruptor
    // then does nothing and Interruptor reads false.
    return QString();
}

void Utilvex::setInterruptor(quint32 dispId, bool encendido) {
    setBoton(claveDeInterruptor(dispId), encendido);
}

bool Utilvex::Interruptor(quint32 dispId) const {
    return Boton(claveDeInterruptor(dispId));
}
