/*
 * A keypad widget: a read-only display above a grid of keys, each click going through pulsar.
 * pulsar either edits the display and reports the new text, or reports Enter. The decimal key
 * shows the regional decimal symbol, read once at construction.
 */
#include "vouchers/payments/forms/ucpadlix.h"

#include "platform/regional.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

UCPadlix::UCPadlix(QWidget* parent)
    : QWidget(parent), visor_(new QLineEdit(this)), simbolo_(QString(platform::regional().decimalSymbol)) {
    setObjectName(QStringLiteral("UCPadlix1"));
    auto* grilla = new QGridLayout(this);
    grilla->setContentsMargins(2, 2, 2, 2);
    grilla->setSpacing(2);
    visor_->setObjectName(QStringLiteral("visor"));
    visor_->setReadOnly(true);
    visor_->setFocusPolicy(Qt::NoFocus);
    visor_->setAlignment(Qt::AlignRight);
    grilla->addWidget(visor_, 0, 0, 1, 4);
    const QString teclas[4][4] = {
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("<")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("C")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Enter")},
        {QStringLiteral("0"), simbolo_, QString(), QString()}};
    // Key row f goes to grid row f + 1, under the display in row 0; empty names leave gaps.
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c) {
            const QString nombre = teclas[f][c];
            if (nombre.isEmpty()) continue;
            // The back key shows an arrow but keeps "<" in its object name, which is the name
            // tecla looks up.
            auto* b = new QPushButton(nombre == QLatin1String("<") ? QStringLiteral("←") : nombre, this);
            b->setObjectName(QStringLiteral("tecla") + nombre);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            b->setMinimumSize(28, 26);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // Enter fills column 3 of the last two rows, and 0 spans columns 0 and 1, so the
            // decimal symbol moves from its table column 1 to grid column 2.
            if (nombre == QLatin1String("Enter"))
                grilla->addWidget(b, f + 1, c, 2, 1);
            else if (nombre == QLatin1String("0"))
                grilla->addWidget(b, f + 1, c, 1, 2);
            else
                grilla->addWidget(b, f + 1, nombre == simbolo_ ? 2 : c);
            connect(b, &QPushButton::clicked, this, [this, nombre] { pulsar(nombre); });
        }
}

QString UCPadlix::Texto() const {
    return visor_->text();
}

void UCPadlix::setTexto(const QString& texto) {
    visor_->setText(texto);
}

QPushButton* UCPadlix::tecla(const QString& nombre) const {
    return findChild<QPushButton*>(QStringLiteral("tecla") + nombre);
}

void UCPadlix::pulsar(const QString& nombre) {
    QString t = visor_->text();
    // Enter reports itself and leaves the display as it is, with no CambioTexto.
    if (nombre == QLatin1String("Enter")) {
        emit TeclaEnter();
        return;
    }
    if (nombre == QLatin1String("C"))
        t.clear();
    else if (nombre == QLatin1String("<"))
        t.chop(1);
    else if (nombre == simbolo_) {
        // A second decimal symbol is ignored and nothing is emitted: with symbol "," the text
        // "12," stays "12,".
        if (t.contains(simbolo_)) return;
        t += simbolo_;
    } else
        t += nombre;
    // Clear and back also report their result; back on an empty display reports the empty text
    // again.
    visor_->setText(t);
    emit CambioTexto(t);
}
