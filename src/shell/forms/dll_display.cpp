#include "dll_display.h"

#include "lbf_ctrldisplay.h"

#include "platform/operator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

void registrarDisplayVentana() {
    // Never destroyed: the notice's window must not be deleted after the application object.
    static Dll_DisplayVentana* const instancia = new Dll_DisplayVentana;
    instalarDisplay(instancia);
}

Dll_DisplayVentana::~Dll_DisplayVentana() {
    if (form_ && QCoreApplication::instance()) delete form_.data();
}

Lbf_CtrlDisplay& Dll_DisplayVentana::form() {
    if (!form_) form_ = new Lbf_CtrlDisplay;
    return *form_;
}

Lbf_CtrlDisplay* Dll_DisplayVentana::formulario() const {
    return form_.data();
}

QString Dll_DisplayVentana::NuloAVacio(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString();
}

void Dll_DisplayVentana::CartelInicio(const QString& Titulo, short PermiteCancelar) {
    Lbf_CtrlDisplay& f = form();
    f.setWindowTitle(Titulo);
    f.CmdDisplayCancelar->setVisible(PermiteCancelar != 0);
    f.show();
}

void Dll_DisplayVentana::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& l2, const std::optional<QVariant>& l3) {
    Lbf_CtrlDisplay& f = form();
    const std::optional<QVariant>* lineas[] = {&L1, &l2, &l3};
    for (size_t i = 0; i < f.LblCtrol.size(); ++i)
        if (*lineas[i]) f.LblCtrol[i]->setText(NuloAVacio(**lineas[i]));
    f.repaint();
    // Read before the events run: a press handled now is reported by the next call.
    Cancelado = f.CmdDisplayCancelar->text() == QStringLiteral("Abortado");
    platform::doEvents();
}

void Dll_DisplayVentana::CartelCerrar() {
    if (!form_) return;
    form_->hide();
    delete form_.data();
    form_.clear();
}

void Dll_DisplayVentana::setSiempre_Visible(bool visible) {
    Lbf_CtrlDisplay& f = form();
    const bool shown = f.isVisible();
    f.setWindowFlag(Qt::WindowStaysOnTopHint, visible);
    // Changing a window's flags hides it; only its band was to change.
    if (shown) f.show();
}
