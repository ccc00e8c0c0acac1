// A second program for the tests of concurrent reservations: opens the company database named
// on its command line, says "listo", waits for a line on stdin, then takes numbers one after
// another, printing each on a line.
//   stock_reservas SERVER DATABASE cpte|asiento|lote|posteo COUNT
// "posteo" saves delivery notes of a tool kit: each one's number, stock rows, the discharge of the
// kit's inputs under a PE voucher and the stock entry in one transaction; it prints the
// delivery note's id.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"
#include "vouchers/stock/acceso.h"
#include "vouchers/stock/ast.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/grid/grid.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const kUso =
    "usage: stock_reservas SERVER DATABASE cpte|asiento|lote|posteo COUNT\n"
    "The second process of the tests of concurrent reservations: opens DATABASE on SERVER (for\n"
    "example sqlite:/tmp/x EMPRESA), says \"listo\", waits for a line on stdin, then reserves COUNT\n"
    "voucher numbers (cpte), entry numbers (asiento) or automatic lots (lote), or saves COUNT\n"
    "delivery notes of a kit (posteo), one number a line.\n";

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
        !QStringList{QStringLiteral("cpte"), QStringLiteral("asiento"), QStringLiteral("lote"),
                     QStringLiteral("posteo")}.contains(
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
    ModGlobal::gCaja = QStringLiteral("1");
    ModGlobal::gPeriodo = 2026;
    ClsCmnCptes cls;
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
        } else if (a[3] == QLatin1String("posteo")) {
            QString id;
            const bool hecho = stockdb::enTransaccion(QStringLiteral("Grabar"), [&](stockdb::Connection&) {
                // Built again when the save is tried again: the posting changes its arguments.
                platform::Grid g(2, ColArt::NumColumnas);
                g.setTextMatrix(1, ColArt::Codigo, QStringLiteral("3004"));
                g.setTextMatrix(1, ColArt::Descripcion, QStringLiteral("KIT DE HERRAMIENTAS"));
                g.setTextMatrix(1, ColArt::Unidad, QStringLiteral("UN"));
                g.setTextMatrix(1, ColArt::Cantidad, QStringLiteral("1"));
                g.setTextMatrix(1, ColArt::CostoUnitario, QStringLiteral("8000"));
                ClsCmnCptes::ParametrosStock p;
                p.IdDeposito = QStringLiteral("1");
                QString suc, nro, letra = QStringLiteral("R");
                if (!Stock::ReservarNumeroComprobante(QStringLiteral("RM"), suc, nro, letra))
                    throw stockdb::YaAvisado{};
                id = suc + nro + letra;
                cls.ActualizaStock(g, QStringLiteral("RM"), id, QStringLiteral("0"),
                                   QStringLiteral("14/12/26"), p);
                if (p.HayError) throw stockdb::YaAvisado{};
            });
            if (hecho) numero = id;
        } else {
            numero = Stock::ReservarLoteAutomatico();
        }
        if (numero.isEmpty()) return 1; // the default operator refused every question
        out << numero << Qt::endl;
    }
    return 0;
}
