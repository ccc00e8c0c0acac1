// What the totals code uses of the calling sales form (FrmMvVentas).
#include "vouchers/totalsdialog/frmmvventas.h"

#include "vouchers/payments/controles.h"

#include <QCoreApplication>

// Both grids start with 2 rows and 2 columns, one of each fixed, and are given their names before
// anything reads them.
MiembrosVentas::MiembrosVentas() : MSFlexGrid3(2, 2, 1, 1), MSFlexGrid1(2, 2, 1, 1) {
    MSFlexGrid3.setName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid1.setName(QStringLiteral("MSFlexGrid1"));
}

void MiembrosVentas::setBotonImpresion(int boton, int valor) {
    // Button numbers outside 1..5 are ignored, so index 0 and out-of-range numbers never write
    // into TbarImp.
    if (boton >= 1 && boton <= 5) TbarImp[boton] = valor;
}

// These three do nothing here. A form passed to ReemplazarFrmMvVentas can override them, since
// they are virtual.
void MiembrosVentas::AgregoRegargo(platform::Currency&) {}
void MiembrosVentas::AnulacionCompleta(QString&, QString&, QString&, QString&) {}
void MiembrosVentas::ObtieneBorrador() {}

namespace {
std::unique_ptr<MiembrosVentas>& instancia() {
    static std::unique_ptr<MiembrosVentas> i;
    return i;
}
} // namespace

// The instance is built on the first call. A post-routine is registered only if a Qt application
// exists at that moment; it destroys the instance when the application shuts down.
MiembrosVentas& FrmMvVentasInstancia() {
    if (!instancia()) {
        instancia() = Fabrica<MiembrosVentas>::crear();
        // A window must go before the application does.
        if (QCoreApplication::instance()) qAddPostRoutine([] { instancia().reset(); });
    }
    return *instancia();
}

void ReemplazarFrmMvVentas(std::unique_ptr<MiembrosVentas> nuevo) {
    // The previous instance is destroyed here, so references taken earlier from
    // FrmMvVentasInstancia no longer refer to a live object. Passing null makes the next
    // FrmMvVentasInstancia call create a new one.
    instancia() = std::move(nuevo);
}
