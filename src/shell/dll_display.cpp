/*
 * The silent progress notice keeps the title and lines it is given, reports itself open between
 * CartelInicio and CartelCerrar, and never cancels. gDisplay hands out the installed notice when
 * one is installed.
 */
#include "dll_display.h"

namespace {
Dll_Display* instalado = nullptr;
// Shared by every silent instance.
bool abiertoSilencioso = false;
} // namespace

void Dll_Display::CartelInicio(const QString& titulo, short) {
    titulo_ = titulo;
    abiertoSilencioso = true;
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1, const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
    const std::optional<QVariant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (*lineas[i]) lineas_[i] = (*lineas[i])->isNull() ? QString() : (*lineas[i])->toString();
    Cancelado = false;
}

void Dll_Display::CartelCerrar() { abiertoSilencioso = false; }
void Dll_Display::setSiempre_Visible(bool) {}
bool Dll_Display::abierto() const { return abiertoSilencioso; }

Dll_Display& gDisplay() {
    static Dll_Display silencioso;
    return instalado ? *instalado : silencioso;
}

void instalarDisplay(Dll_Display* display) { instalado = display; }
