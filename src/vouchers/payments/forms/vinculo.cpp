/*
 * Binds widgets to the logic's control models. Each binder applies the model's state once, applies
 * it again on the model's change signal and, for widgets the operator edits, writes the input back
 * to the model. Each write of text, check state or list index is guarded by a comparison with the
 * current value, so a change bounces from widget to model and back at most once.
 */
#include "vouchers/payments/forms/vinculo.h"

#include "vouchers/payments/controles.h"

#include "shell/forms/caja.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vinculo {

QColor color(qint32 vb) {
    // The value packs red in the low byte, then green, then blue: 0x00FF8040 gives red 0x40, green
    // 0x80, blue 0xFF.
    return QColor(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF);
}

QRect twips(int x, int y, int w, int h) {
    // Integer division truncates: 1335 twips give 89 pixels, 7440 give 496.
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

void alTexto(std::initializer_list<QPushButton*> botones) {
    for (QPushButton* b : botones) {
        // The missing width is split with the odd pixel on the left: a button 5 pixels short moves
        // its left edge 3 pixels and its right edge 2. Buttons must already have their geometry.
        const int falta = b->sizeHint().width() - b->width();
        if (falta > 0) b->setGeometry(b->geometry().adjusted(-(falta + 1) / 2, 0, falta / 2, 0));
    }
}

void caja(QLineEdit* w, CajaTexto* m) {
    const auto propiedades = [w, m] {
        w->setReadOnly(m->Locked());
        w->setEnabled(m->Enabled());
        // A box hidden by the logic stays hidden; a shown one shows with its window.
        if (m->Visible() == w->isHidden()) w->setVisible(m->Visible());
        QPalette p = w->palette();
        // The colours go into the palette: the Base role for the box background, Text for its
        // letters.
        p.setColor(QPalette::Base, color(m->BackColor()));
        p.setColor(QPalette::Text, color(m->ForeColor()));
        w->setPalette(p);
        // Setting a box's length writes its text again (the caret goes to the end): only when
        // it changes.
        if (caja::MaxLength(w) != m->MaxLength) caja::setMaxLength(w, m->MaxLength);
        caja::setTag(w, m->Tag);
        caja::setDataField(w, m->DataField);
        if (m->TabIndex() >= 0) caja::setTabIndex(w, m->TabIndex());
    };
    const auto texto = [w, m] {
        // Only a differing text is written, so the model update from textChanged below does not
        // loop back, and the caret is not moved without need.
        if (w->text() != m->Text()) w->setText(m->Text());
    };
    propiedades();
    texto();
    QObject::connect(m, &CajaTexto::cambio, w, propiedades);
    QObject::connect(m, &CajaTexto::textoCambiado, w, texto);
    // A selection request selects SelLength characters from SelStart; with zero length it only
    // puts the caret at SelStart.
    QObject::connect(m, &CajaTexto::seleccionPedida, w, [w, m] {
        if (m->SelLength() > 0)
            w->setSelection(m->SelStart(), m->SelLength());
        else
            w->setCursorPosition(m->SelStart());
    });
    QObject::connect(w, &QLineEdit::textChanged, m, [m](const QString& t) { m->setText(t); });
}

void etiqueta(QLabel* w, Etiqueta* m) {
    // The font the window gave the label is kept, and each apply starts from it, so bold, italic
    // and size follow the model only where the model sets them.
    const QFont diseno = w->font();
    const auto aplicar = [w, m, diseno] {
        w->setText(m->Caption());
        if (m->Visible() == w->isHidden()) w->setVisible(m->Visible());
        QPalette p = w->palette();
        if (m->BackColor() != platform::kDefaultColor) {
            // A QLabel paints no background unless auto-fill is on; the default colour leaves the
            // palette's own.
            w->setAutoFillBackground(true);
            p.setColor(QPalette::Window, color(m->BackColor()));
        }
        if (m->ForeColor() != platform::kDefaultColor)
            p.setColor(QPalette::WindowText, color(m->ForeColor()));
        w->setPalette(p);
        QFont f = diseno;
        if (m->BoldFijado()) f.setBold(m->Bold());
        if (m->ItalicFijado()) f.setItalic(m->Italic());
        if (m->FontSize() > 0) f.setPointSizeF(m->FontSize());
        w->setFont(f);
    };
    aplicar();
    QObject::connect(m, &Etiqueta::cambio, w, aplicar);
}

void control(QWidget* w, Etiqueta* m) {
    const auto aplicar = [w, m] {
        if (m->Visible() == w->isHidden()) w->setVisible(m->Visible());
        // An empty caption leaves the text as it is; widgets other than buttons and group boxes
        // take visibility only.
        if (!m->Caption().isEmpty()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(m->Caption());
            if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(m->Caption());
        }
    };
    aplicar();
    QObject::connect(m, &Etiqueta::cambio, w, aplicar);
}

void casilla(QCheckBox* w, Casilla* m) {
    const auto aplicar = [w, m] {
        // Model values: 1 checked, 2 partly checked, anything else unchecked.
        const Qt::CheckState estado = m->Value() == 1   ? Qt::Checked
                                      : m->Value() == 2 ? Qt::PartiallyChecked
                                                        : Qt::Unchecked;
        if (w->checkState() != estado) w->setCheckState(estado);
        if (m->Visible() == w->isHidden()) w->setVisible(m->Visible());
    };
    aplicar();
    QObject::connect(m, &Casilla::cambio, w, aplicar);
    QObject::connect(w, &QCheckBox::stateChanged, m, [m](int estado) {
        const int valor = estado == Qt::Checked ? 1 : estado == Qt::PartiallyChecked ? 2 : 0;
        if (valor != m->Value()) m->setValue(valor);
    });
}

void lista(QComboBox* w, ListaDesplegable* m) {
    const auto aplicar = [w, m] {
        QStringList actuales;
        for (int i = 0; i < w->count(); ++i)
            actuales << w->itemText(i);
        if (actuales != m->Items()) {
            // Items are rebuilt only when the list differs, with signals blocked so the clear does
            // not write index -1 back to the model; the index is set under the same block.
            const QSignalBlocker b(w);
            w->clear();
            w->addItems(m->Items());
        }
        if (w->currentIndex() != m->ListIndex()) {
            const QSignalBlocker b(w);
            w->setCurrentIndex(m->ListIndex());
        }
        w->setEnabled(m->Enabled());
    };
    aplicar();
    QObject::connect(m, &ListaDesplegable::cambio, w, aplicar);
    QObject::connect(w, &QComboBox::currentIndexChanged, m, [m](int i) {
        if (i != m->ListIndex()) m->setListIndex(i);
    });
}

} // namespace vinculo
