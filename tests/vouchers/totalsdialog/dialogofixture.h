/*
 * Runs the totals dialog's logic headless on the demo company, with the payment prompts answered
 * by a scripted operator instead of a person. SetUp loads the global settings, installs
 * VentasConRecargo as the sales form, and registers prompt factories whose Mostrar overrides read
 * the shared Operador. The dialog is created last, after these are in place. Tests set Operador's
 * fields before the code under test opens a prompt, then read its counters and recorded rate.
 * TearDown destroys the dialog first, then removes the sales form and the factories.
 */
#pragma once

#include "vouchers/payments/cotizmoneda.h"
#include "vouchers/payments/cuotas.h"
#include "vouchers/payments/datostarjeta.h"
#include "vouchers/totalsdialog/frmmvventas.h"
#include "vouchers/totalsdialog/percepciones.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"
#include "shell/modglobal.h"

#include "support/empresademo.h"

#include <memory>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace testsupport {

// Parses an amount written as text, such as "1250" or "300,40". The result is dereferenced without
// a check, so only text that parses belongs here.
inline platform::Currency importe(const char* t) {
    return *platform::Currency::parse(QString::fromUtf8(t));
}

// The sales form as a sales program has it: a card surcharge handed over becomes a
// "Recargo" line of its other concepts.
class VentasConRecargo : public MiembrosVentas {
public:
    // Each surcharge handed over, in the order received, so a test can count them and check their
    // amounts.
    QList<platform::Currency> recargos;
    void AgregoRegargo(platform::Currency& importe) override {
        recargos << importe;
        // The new line goes below the last row. When there are fewer than three columns the grid
        // is widened first, so the three cells written below exist.
        const int fila = MSFlexGrid3.rows();
        MSFlexGrid3.setRows(fila + 1);
        if (MSFlexGrid3.cols() < 3) MSFlexGrid3.setCols(3);
        MSFlexGrid3.setTextMatrix(fila, ColOtros::Detalle, QStringLiteral("Recargo"));
        // The net amount is worked out at 21 % VAT: a surcharge of 121 gives 100.
        MSFlexGrid3.setTextMatrix(fila, ColOtros::ImporteSinIva,
                                  platform::Currency::fromDouble(importe.toDouble() / 1.21).toString());
        MSFlexGrid3.setTextMatrix(fila, ColOtros::Importe, importe.toString());
    }
};

// The totals dialog's logic on the demo company, with the settings start-up would load, and
// the payment prompts played by an operator who does what the test says.
class DialogoTotalesDemo : public EmpresaDemo {
protected:
    // What the operator does in the payment prompts.
    struct Operador {
        // With the defaults, the operator types three instalments and accepts them, and accepts
        // the currency prompt with the rate it proposes.
        QString cuotas = QStringLiteral("3");
        QString tarjeta; // the card number typed in the instalments dialog, when any
        bool aceptarCuotas = true;
        QString cantidad;
        QString cotizacion;
        bool aceptarCotizacion = true;
        // The rate the currency prompt showed before the operator acted. It is recorded on cancel
        // too.
        QString cotizacionPropuesta;
        // Counts how many times each prompt opened.
        int cuotasMostradas = 0;
        int cotizacionesMostradas = 0;
    };
    // The prompt lambdas capture nothing, so they reach the one operator through this static.
    // SetUp resets it before each test.
    static Operador& operador() {
        static Operador o;
        return o;
    }

    void SetUp() override {
        EmpresaDemo::SetUp();
        ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
        ModGlobal::gCondIvaEmpresa = 1;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gMaxDto = platform::Currency::fromInteger(15);
        ModGlobal::gColorFondo = colores::Cian;
        ModGlobal::gColorLetra = colores::Negro;
        ModGlobal::gAceptaTotalesAlCargar = ModGlobal::gAceptaTotalesAlActivar = ModGlobal::gEnviaEmail =
            false;
        // Reset here so a test starts from the defaults, whatever the previous test changed.
        operador() = Operador();
        ReemplazarFrmMvVentas(std::make_unique<VentasConRecargo>());
        Fabrica<DialogoCuotas>::registrar([] {
            struct Cuotas : DialogoCuotas {
                void Mostrar() override {
                    ++operador().cuotasMostradas;
                    // The order follows the operator: instalments typed first, then the card
                    // number and its navigation key, and navigation on the instalments box before
                    // Accept, so the typed values are validated before acceptance.
                    TxtFields[DialogoCuotas::Cuotas]->setText(operador().cuotas);
                    if (!operador().tarjeta.isEmpty()) {
                        TxtFields[DialogoCuotas::Socio]->setText(operador().tarjeta);
                        TeclaNavegacion(DialogoCuotas::Socio);
                    }
                    if (operador().aceptarCuotas) {
                        TeclaNavegacion(DialogoCuotas::Cuotas);
                        CmdAceptar_Click();
                    } else {
                        CmdCancelar_Click();
                    }
                }
            };
            return std::make_unique<Cuotas>();
        });
        Fabrica<DialogoCotiz>::registrar([] {
            struct Cotiz : DialogoCotiz {
                void Mostrar() override {
                    ++operador().cotizacionesMostradas;
                    operador().cotizacionPropuesta = TxtCotiz.Text();
                    if (!operador().aceptarCotizacion) return CmdCancelar_Click();
                    // An empty cotizacion leaves the proposed rate in the box.
                    if (!operador().cotizacion.isEmpty()) TxtCotiz.setText(operador().cotizacion);
                    TxtCantidad.setText(operador().cantidad);
                    CmdOK_Click();
                }
            };
            return std::make_unique<Cotiz>();
        });
        d = std::make_unique<TotalesDialogo>();
    }
    void TearDown() override {
        // The dialog goes first, while the sales form and prompt factories it was built with still
        // exist.
        d.reset();
        ReemplazarFrmMvVentas(nullptr);
        Fabrica<DialogoCuotas>::registrar(nullptr);
        Fabrica<DialogoCotiz>::registrar(nullptr);
        EmpresaDemo::TearDown();
    }

    // The cast holds while SetUp's VentasConRecargo is installed.
    VentasConRecargo& ventas() { return static_cast<VentasConRecargo&>(FrmMvVentasInstancia()); }

    // Deletes, then inserts, so the key ends up with exactly one row whatever the demo data held.
    // Key and value are quoted through SQLValue.
    void ajuste(const char* clave, const char* valor) {
        ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") +
                                          DB_Dll::SQLValue(QLatin1String(clave)));
        ModGlobal::gDB.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (") +
            DB_Dll::SQLValue(QLatin1String(clave)) + QStringLiteral(", 'DATOS', ") +
            DB_Dll::SQLValue(QString::fromUtf8(valor)) + QStringLiteral(")"));
    }

    // A cash sales invoice to a registered customer: services 200 and articles 1000 at 21 %,
    // 50 of other concepts without VAT.
    void facturaContado(TotalesDialogo& t) {
        t.pCondicionIVA = QStringLiteral("1");
        // The partial is 200 + 1000 taxed plus 50 untaxed, which gives 1250.
        t.pParcial = importe("1250");
        t.pNetoGravado = importe("1200");
        t.pNetoGravado1 = importe("1200");
        t.pNetoNoGravado = importe("50");
        t.pAlicIVA = QStringLiteral("21,00");
        // The VAT is 21 % of 1200, which is 252: 42 on services plus 210 on articles.
        t.pImporteIVA = importe("252");
        t.pServiciosSinIVA = importe("200");
        t.pRepuestosSinIVA = importe("1000");
        t.pOtrosSinIVA = importe("50");
        t.pNetoGravadoServicios = importe("200");
        t.pNetoGravadoInsumos = importe("1000");
        t.pNetoNOGravadoOtrosC = importe("50");
        t.pImporteIvaServicios = importe("42");
        t.pImporteIvaInsumos = importe("210");
        t.pEsFacturaContado = true;
        t.pCotizacion = platform::Currency::fromInteger(1);
    }
    // The same invoice, written into the fixture's own dialog.
    void facturaContado() { facturaContado(*d); }

    // A cash sale of 1000 at 21 % with a 10 % discount and the gross-income perception of
    // Buenos Aires (2,5 % above 500), which the totals engine worked out on the whole net: 25.
    void ventaConPercepcion(TotalesDialogo& t) {
        t.pCondicionIVA = QStringLiteral("1");
        t.pParcial = importe("1000");
        t.pNetoGravado = importe("1000");
        t.pNetoGravado1 = importe("1000");
        t.pAlicIVA = QStringLiteral("21");
        t.pImporteIVA = importe("210");
        t.pRepuestosSinIVA = importe("1000");
        t.pNetoGravadoInsumos = importe("1000");
        t.pIdPercepIB = QStringLiteral("2");
        // The perception is preset at 2,5 % of the undiscounted net of 1000.
        t.pPercepcionIBrutos = importe("25");
        t.pDescuento = 10;
        t.pEsFacturaContado = true;
        t.pCotizacion = platform::Currency::fromInteger(1);
    }

    // Reads a dialog field by name, and a payment grid cell by row and column.
    QString texto(const char* campo) { return d->Campo(QLatin1String(campo)).Text(); }
    QString celda(int fila, int col) { return d->MSFlexGrid2.textMatrix(fila, col); }

    // Types a code and an amount in the quick entry, each with Enter.
    static void entradaRapida(TotalesDialogo& t, const char* codigo, const char* monto = nullptr) {
        t.TxtAux1.setText(QString::fromUtf8(codigo));
        // 13 is Enter's character code. The variable is set again before the second key press.
        short enter = 13;
        t.TxtAux1_KeyPress(enter);
        // Stops when there is no amount to type, or when the code was refused (mErrorCampo), so an
        // amount is never typed against a rejected code.
        if (!monto || t.mErrorCampo) return;
        t.TxtAux2.setText(QString::fromUtf8(monto));
        enter = 13;
        t.TxtAux2_KeyPress(enter);
    }
    void entradaRapida(const char* codigo, const char* monto = nullptr) { entradaRapida(*d, codigo, monto); }

    std::unique_ptr<TotalesDialogo> d;
};

} // namespace testsupport
