#include "data/forms/frmaccesodialogo.h"
#include "shell/forms/dll_display.h"
#include "platform/widgets/qtoperator.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cotizaciones"));
    platform::QtOperator qtOperator;
    platform::setOperator(&qtOperator);
    registrarFrmAcceso();
    registrarDisplayVentana();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tabla diaria de Cotización"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
