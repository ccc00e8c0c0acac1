// Shows one of the lot dialogs on the demo company, as a voucher program would open it, so that
// a person (or a screenshot) can look at it. Not a test: nothing is checked.
// cotiz-muestralotes --help lists them.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/lots/forms/dialogoslotes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/sqlitebuild.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/traducciones.h"
#include "platform/widgets/qtoperator.h"

#include "support/ventanademo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    // Picks the window to show from the command-line arguments, using these names. When it gives
    // back an exit code in fin, main returns that code before any QApplication is built.
    const auto [cual, fin] = testsupport::eligeVentana(
        argc, argv, "cotiz-muestralotes",
        "Shows one of the lot dialogs on the demo company, as a voucher opens it, and prints the\n"
        "lists it gives back (a window to look at, not a test: nothing is stored).",
        {{"lotes", "choosing the lots of 50 units of olive oil leaving deposit 1"},
         {"series", "typing the serial numbers of 3 television sets"},
         {"motores", "the lots and serials of 2 motors"},
         {"posiciones", "the positions and lots of 30 units of olive oil in deposit 1"},
         {"bolsas", "the positions of 12 bags in deposit 1"}});
    if (fin) return *fin;
    QApplication app(argc, argv);
    platform::cargarTraduccionesQt();
    // The temporary directory holds EMPRESA.db and is what COTIZACIONES_HOME points to. It is
    // deleted when dir goes out of scope at main's return, so nothing is kept between runs.
    QTemporaryDir dir;
    qputenv("COTIZACIONES_HOME", dir.path().toLocal8Bit());
    platform::setRegional(platform::RegionalSettings::argentina());
    const QString fuentes = QStringLiteral(COTIZ_SOURCE_DIR "/db/");
    // Builds the database from company.sql and then demo.sql. A non-empty result is an error: it
    // is printed to stderr and the program exits with 1.
    const QString error = platform::db::createSqliteDatabase(
        dir.path() + QStringLiteral("/EMPRESA.db"),
        {fuentes + QStringLiteral("company.sql"), fuentes + QStringLiteral("demo.sql")});
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    // The global connection points at the sqlite folder, and EMPRESA serves as database name, user
    // and password.
    DB_Dll& db = ModGlobal::gDB;
    db.gServidor = QStringLiteral("sqlite:") + dir.path();
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
    db.OpenServerADODB(false, 3, QString(), true, true);
    // qtOperator lives on main's stack until main returns, so the operator installed here stays
    // valid for the whole prompt.
    platform::QtOperator qtOperator;
    platform::setOperator(&qtOperator);
    registrarDialogosLotes();

    ClsCmnCptes cmn;
    // a and b receive the two lists the chosen prompt fills. cantidad is passed by reference only
    // in the "lotes" branch, which first sets it to 50.
    QString a, b, deposito = QStringLiteral("1");
    double cantidad = 3;
    platform::Grid articulos(2, 30);
    // The serials prompt opens with two of its 3 serials already filled in.
    if (cual == QLatin1String("series")) {
        cmn.PideSerieLote(QStringLiteral("5002"), 3, QStringLiteral("|TV-0101|TV-0102|"), QString(), a, b,
                          true);
    } else if (cual == QLatin1String("lotes")) {
        cantidad = 50;
        cmn.PideSerieLote_Salidas(articulos, QStringLiteral("5001"), QStringLiteral("ACEITE DE OLIVA"),
                                  cantidad, QString(), QString(), a, b, true, false, false, &deposito, true);
    } else if (cual == QLatin1String("motores")) {
        cmn.PideSerieLote(QStringLiteral("5003"), 2, QStringLiteral("|M-3001|M-3002|"),
                          QStringLiteral("|MT-03|MT-03|"), a, b, true, true);
    } else if (cual == QLatin1String("posiciones")) {
        cmn.PidePosicionLote(QStringLiteral("5001"), QStringLiteral("  UN"), 30, deposito, QString(),
                             QString(), a, b, true, true);
    } else {
        cmn.PidePosicionLote(QStringLiteral("5004"), QStringLiteral("  BL"), 12, deposito, QString(),
                             QString(), a, b, true, false);
    }
    // Prints the two returned lists, one per line, so they can be checked by eye.
    QTextStream(stdout) << a << '\n' << b << '\n';
    return 0;
}
