#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The progress notice: CartelInicio once, CartelMostrar at each step of the work (the caller
// stops when Cancelado comes back true), CartelCerrar at the end. The window lives with the
// forms (Dll_DisplayVentana), which install it; until then, and in tests of the logic, the
// notice shows nothing and is never cancelled.
class Dll_Display {
public:
    virtual ~Dll_Display() = default;
    virtual void CartelInicio(const QString& Titulo, short PermiteCancelar);
    virtual void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                               const std::optional<QVariant>& l2 = std::nullopt,
                               const std::optional<QVariant>& l3 = std::nullopt);
    virtual void CartelCerrar();
    virtual void setSiempre_Visible(bool visible);
    // Whether the notice is shown now.
    virtual bool abierto() const;

    // The title and lines last given, kept also when nothing is shown.
    const QString& tituloDado() const { return titulo_; }
    const QString& lineaDada(int i) const { return lineas_[i]; }

private:
    QString titulo_;
    QString lineas_[3];
};

// The program's one progress notice.
Dll_Display& gDisplay();
// Installs the windowed notice (not owned); nullptr goes back to the silent one.
void instalarDisplay(Dll_Display* display);
