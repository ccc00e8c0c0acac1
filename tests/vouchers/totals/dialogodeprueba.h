#pragma once

#include "vouchers/payments/controles.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include <functional>

// The totals dialog as a test shows it: no window; when the engine shows it, `operador` plays
// the person in front of it (accepting, cancelling, looking at what it was given).
class DialogoDePrueba : public TotalesDialogo {
public:
    static std::function<void(DialogoDePrueba&)>& operador() {
        static std::function<void(DialogoDePrueba&)> f;
        return f;
    }
    int mostradas = 0;
    void MostrarVentana() override {
        ++mostradas;
        if (operador()) operador()(*this);
    }
    // Accepts as a person does: the accept button until the dialog closes (without payment
    // rows it first goes to the payment tab, at most twice).
    void aceptar() {
        for (int vez = 0; vez < 3 && !Oculto(); ++vez)
            CmdAceptar_Click();
    }

    // Installs this dialog for the engine's creations, and takes it away again.
    static void instalar() {
        Fabrica<TotalesDialogo>::registrar([] { return std::make_unique<DialogoDePrueba>(); });
    }
    static void quitar() {
        Fabrica<TotalesDialogo>::registrar(nullptr);
        operador() = nullptr;
    }
};
