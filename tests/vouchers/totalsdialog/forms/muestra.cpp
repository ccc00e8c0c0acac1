// Shows one of the payment and totals dialogs on the demo company, as an operator sees it, to
// look at the windows (not a test): muestra_dialogos --help lists them.
#include "vouchers/payments/forms/frmcuotas.h"
#include "vouchers/payments/modmediosdepago.h"
#include "vouchers/totalsdialog/forms/frmcargapercepciones.h"
#include "vouchers/totalsdialog/forms/frmmvventastotales.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/sqlitebuild.h"
#include "platform/regional.h"
#include "platform/traducciones.h"
#include "platform/widgets/qtoperator.h"
#include "shell/globales.h"
#include "shell/modglobal.h"

#include "support/ventanademo.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using platform::Currency;

namespace {

// Parses an amount written as text. The result is dereferenced unchecked, so only text that parses
// belongs here.
Currency importe(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

// Builds a fresh EMPRESA.db in the given folder from the company script, then the demo script. On
// a build error it prints the message to stderr and returns false. Otherwise it opens the global
// connection on that folder and returns its open flag.
bool abrirDemo(const QString& carpeta) {
    QStringList scripts;
    for (const char* f : {"company.sql", "demo.sql"})
        scripts << QStringLiteral(COTIZ_SOURCE_DIR "/db/") + QLatin1String(f);
    const QString error =
        platform::db::createSqliteDatabase(carpeta + QStringLiteral("/EMPRESA.db"), scripts);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DB_Dll& db = ModGlobal::gDB;
    // The server is the folder with a "sqlite:" prefix. The database name, user and password are
    // all EMPRESA.
    db.gServidor = QStringLiteral("sqlite:") + carpeta;
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
    db.OpenServerADODB(false, 3, QString(), true, true);
    return db.gOpenFlag;
}

// The same cash invoice as the tests' fixture, but with the rate written as "21" and no VAT
// amounts set.
void facturaContado(TotalesDialogo& t) {
    t.pCondicionIVA = QStringLiteral("1");
    t.pParcial = importe("1250");
    t.pNetoGravado = t.pNetoGravado1 = importe("1200");
    t.pNetoNoGravado = importe("50");
    t.pAlicIVA = QStringLiteral("21");
    t.pServiciosSinIVA = importe("200");
    t.pRepuestosSinIVA = importe("1000");
    t.pOtrosSinIVA = importe("50");
    t.pNetoGravadoServicios = importe("200");
    t.pNetoGravadoInsumos = importe("1000");
    t.pNetoNOGravadoOtrosC = importe("50");
    t.pEsFacturaContado = true;
    t.pCotizacion = Currency::fromInteger(1);
}

// Unlike the fixture's entradaRapida, this types the amount even if the code was refused.
void entrada(TotalesDialogo& t, const char* codigo, const char* monto) {
    t.TxtAux1.setText(QString::fromUtf8(codigo));
    short enter = 13;
    t.TxtAux1_KeyPress(enter);
    t.TxtAux2.setText(QString::fromUtf8(monto));
    enter = 13;
    t.TxtAux2_KeyPress(enter);
}

} // namespace

int main(int argc, char** argv) {
    // Returns the chosen window's name and, when set, an exit code (for example after listing the
    // choices), which main returns at once.
    const auto [que, fin] = testsupport::eligeVentana(
        argc, argv, "muestra_dialogos",
        "Shows one of the payment and totals dialogs on the demo company, as an operator sees it\n"
        "(a window to look at, not a test: nothing is stored).",
        {{"venta", "payments tab: a cash sale paid with cash and a cheque, with the change"},
         {"totales", "totals tab: a cash sale with a 10% discount and VAT perception"},
         {"compra", "totals tab of a purchase, with the supplier's multiple discounts"},
         {"moneda", "payments tab of a sale in dollars, at the voucher's rate"},
         {"cotiz", "the foreign currency dialog, with its keypad"},
         {"tarjeta", "the credit card's data"},
         {"cuotas", "the card's instalments and their surcharges"},
         {"percepciones", "the gross-income perceptions by province"}});
    if (fin) return *fin;
    // The application is built only once a window has been chosen.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cotizaciones"));
    platform::cargarTraduccionesQt();
    platform::QtOperator qtOperator;
    platform::setOperator(&qtOperator);
    platform::setRegional(platform::RegionalSettings::argentina());
    // The temporary folder holds the database and serves as COTIZACIONES_HOME. It is removed when
    // main returns, so nothing shown is kept.
    QTemporaryDir carpeta;
    qputenv("COTIZACIONES_HOME", carpeta.path().toUtf8());
    if (!abrirDemo(carpeta.path())) return 1;
    ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
    ModGlobal::gCantidadDecimales = QStringLiteral("2");
    ModGlobal::gCondIvaEmpresa = 1;
    ModGlobal::gMaxDto = Currency::fromInteger(15);
    ModGlobal::gColorFondo = colores::Cian;
    // Registers the dialog's window, so TotalesDialogo::Crear below builds the form rather than
    // the bare logic.
    registrarDialogoTotales();

    if (que == QLatin1String("cotiz")) {
        // The rate starts empty for the dialog to fill, with a quantity of 121 of currency 2.
        QString moneda = QStringLiteral("2"), cotizacion, cantidad = QStringLiteral("121"), monto;
        ModMediosDePago::PideCotizacionMoneda(moneda, cotizacion, cantidad, monto,
                                              QStringLiteral("14/12/2026"));
        return 0;
    }
    if (que == QLatin1String("tarjeta")) {
        QString socio = QStringLiteral("************3704"), cupon = QStringLiteral("000123"),
                cuotas = QStringLiteral("3"), autorizacion, obs = QStringLiteral("PEREZ JUAN");
        ModMediosDePago::PideDatosTarjetaCredito(QStringLiteral("1130101"), QStringLiteral("TARJETA VISA"),
                                                 socio, cupon, cuotas, autorizacion, obs);
        return 0;
    }
    // The instalment count is typed and validated before the window is shown, so its surcharge is
    // already worked out on the 1502 total.
    if (que == QLatin1String("cuotas")) {
        FrmCuotas c;
        c.pCuenta = QStringLiteral("1130101");
        c.pTotalTjt = importe("1502");
        c.Form_Load();
        c.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("6"));
        c.CuotaValida();
        c.Mostrar();
        return 0;
    }
    if (que == QLatin1String("percepciones")) {
        FrmCargaPercepciones p;
        p.Form_Load();
        // Adds the first two provinces of the list, with amounts of 125,40 and 37,5.
        for (const auto& [indice, monto] : {std::pair{0, "125,40"}, std::pair{1, "37,5"}}) {
            p.CmbProvincias.setListIndex(indice);
            p.txtImporte.setText(QLatin1String(monto));
            p.imgAgregar_Click();
        }
        p.Mostrar();
        return 0;
    }

    auto t = TotalesDialogo::Crear();
    if (que == QLatin1String("compra")) {
        // The setting is written into the temporary database before Cargar, so the purchase opens
        // with the multiple-discount boxes.
        ModGlobal::gDB.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                           "('USAMULTIPLESDESCUENTOSCOMPRAS', 'DATOS', 'SI')"));
        t->pEsProveedores = true;
        t->pCondicionIVA = QStringLiteral("1");
        t->pParcial = t->pNetoGravado = t->pNetoGravado1 = importe("1000");
        t->pAlicIVA = QStringLiteral("21");
        t->pImporteIVA = importe("210");
        t->pRepuestosSinIVA = importe("1000");
        t->PorcMDescuento1 = 10;
        t->PorcMDescuento2 = 10;
        t->pCotizacion = Currency::fromInteger(1);
        t->Cargar();
        t->SSTab1.setTab(0);
    } else if (que == QLatin1String("moneda")) {
        t->pCondicionIVA = QStringLiteral("1");
        t->pParcial = t->pNetoGravado = t->pNetoGravado1 = importe("100");
        t->pAlicIVA = QStringLiteral("21");
        t->pRepuestosSinIVA = importe("100");
        t->pEsFacturaContado = true;
        t->pCotizacion = importe("1062,5");
        t->Cargar();
    } else {
        facturaContado(*t);
        t->pIdPercepIVA = QStringLiteral("1");
        t->Cargar();
        t->YaPaso = true;
        if (que == QLatin1String("totales")) {
            // Types 10 % and validates it as the box's Enter would, so the totals are recomputed
            // before display.
            t->Campo(QStringLiteral("PorcentDescuento")).setText(QStringLiteral("10"));
            t->CampoValida(t->Campo(QStringLiteral("PorcentDescuento")));
            t->SSTab1.setTab(0);
        } else {
            entrada(*t, "EF", "1000");
            // The current row is moved to the last row, so the cheque is added there, below the
            // cash row.
            t->MSFlexGrid2.setRow(t->MSFlexGrid2.rows() - 1);
            t->AgregaCheque(QStringLiteral("11"), QStringLiteral("A-00012346"));
            t->MuestraVuelto();
        }
    }
    // The result of the modal run is ignored: main returns 0 either way.
    t->MostrarModal();
    return 0;
}
