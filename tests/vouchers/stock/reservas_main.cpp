// A second program for the tests of concurrent reservations: opens the company database named
// on its command line, says "listo", waits for a line on stdin, then takes numbers one after
// another, printing each on a line.
//   stock_reservas SERVER DATABASE cpte|asiento|lote COUNT
#include "vouchers/stock/ast.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "shell/globales.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const kUso =
    "usage: stock_reservas SERVER DATABASE cpte|asiento|lote COUNT\n"
    "The second process of the tests of concurrent reservations: opens DATABASE on SERVER (for\n"
    "example sqlite:/tmp/x EMPRESA), says \"listo\", waits for a line on stdin, then reserves COUNT\n"
    "voucher numbers (cpte), entry numbers (asiento) or automatic lots (lote), one a line.\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 2 && (a[1] == QLatin1String("--help") || a[1] == QLatin1String("-h"))) {
        QTextStream(stdout) << kUso;
        return 0;
    }
    bool esNumero = false;
    if (a.size() == 5) a[4].toInt(&esNumero);
    if (a.size() != 5 ||
        !QStringList{QStringLiteral("cpte"), QStringLiteral("asiento"), QStringLiteral("lote")}.contains(
            a[3]) ||
        !esNumero) {
        QTextStream(stderr) << "stock_reservas: wrong arguments\n" << kUso;
        return 2;
    }
    DB_Dll& db = ModGlobal::gDB;
    db.gServidor = a[1];
    db.gDBName = a[2];
    db.gUsuario = a[2];
    db.gUserPassWord = a[2];
    db.OpenServerADODB(false, 3, QString(), true, false);
    if (!db.gOpenFlag) {
        QTextStream(stderr) << "stock_reservas: cannot open " << a[2] << " on " << a[1] << '\n';
        return 3;
    }
    ModGlobal::gUNegocio = QStringLiteral("   1");
    ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
    QTextStream out(stdout);
    // Ready; the test starts both processes' work at the same moment with one line on stdin.
    out << "listo" << Qt::endl;
    QTextStream in(stdin);
    in.readLine();
    const int cantidad = a[4].toInt();
    for (int i = 0; i < cantidad; ++i) {
        QString numero;
        if (a[3] == QLatin1String("cpte")) {
            QString suc, letra = QStringLiteral("X");
            if (Stock::ReservarNumeroComprobante(QStringLiteral("ZP"), suc, numero, letra))
                numero = suc + numero + letra;
        } else if (a[3] == QLatin1String("asiento")) {
            const qint32 n = ast::ReservarNumeroAsiento(1, 2026, QStringLiteral("RS"));
            if (n > 0) numero = QString::number(n);
        } else {
            numero = Stock::ReservarLoteAutomatico();
        }
        if (numero.isEmpty()) return 1; // the default operator refused every question
        out << numero << Qt::endl;
    }
    return 0;
}
