#pragma once

#include "shell/dll_display.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class Lbf_CtrlDisplay;

// The progress notice on a window of its own (Lbf_CtrlDisplay).
class Dll_DisplayVentana final : public Dll_Display {
public:
    Dll_DisplayVentana() = default;
    ~Dll_DisplayVentana() override;
    Dll_DisplayVentana(const Dll_DisplayVentana&) = delete;
    Dll_DisplayVentana& operator=(const Dll_DisplayVentana&) = delete;

    // Shows the notice modeless with that title; the cancel button only when PermiteCancelar
    // is not 0. A notice already shown keeps its lines and its cancel state.
    void CartelInicio(const QString& Titulo, short PermiteCancelar) override;
    // Replaces the lines given (a Null line shows empty; a line not given keeps its text),
    // repaints, tells whether the cancel button was pressed and lets pending events run.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt) override;
    // Hides and unloads the notice; the next use starts a fresh one.
    void CartelCerrar() override;
    // True keeps the notice above every other window; false lets it go back among them.
    void setSiempre_Visible(bool visible) override;
    bool abierto() const override { return !form_.isNull(); }

    // The loaded form, or nullptr while closed.
    Lbf_CtrlDisplay* formulario() const;

private:
    Lbf_CtrlDisplay& form();
    static QString NuloAVacio(const QVariant& valor);

    QPointer<Lbf_CtrlDisplay> form_;
};

// Makes gDisplay() the windowed notice: the program calls it once in main().
void registrarDisplayVentana();
