#pragma once

#include "vouchers/payments/forms/vinculo.h"

#include "platform/operator.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

#include <functional>

// What the windows of the payment dialogs and of the totals dialog share: a QDialog over the
// dialog's logic (`Logica`), whose Escape and F2 keys run what the window names (Escape does
// nothing when it names nothing: its buttons are the way out) and whose closing by the frame
// runs `alCerrar` first. Each window keeps its own eventFilter, which sees its controls' keys.
template <class Logica> class VentanaDialogo : public QDialog, public Logica {
public:
    VentanaDialogo(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

protected:
    std::function<void()> alEscape;
    std::function<void()> alF2;
    std::function<void()> alCerrar;

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            if (alEscape) vinculo::manejador(alEscape);
            return;
        }
        if (event->key() == Qt::Key_F2 && alF2) {
            vinculo::manejador(alF2);
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (alCerrar) alCerrar();
        QDialog::closeEvent(event);
    }
};

// The window of a dialog whose logic shows and hides it (Mostrar, Ocultar): modally through the
// operator service, hidden by ending the modal loop.
template <class Logica> class VentanaModal : public VentanaDialogo<Logica> {
public:
    using VentanaDialogo<Logica>::VentanaDialogo;

    void Mostrar() override { platform::showModal(this); }
    void Ocultar() override { this->done(0); }
};
