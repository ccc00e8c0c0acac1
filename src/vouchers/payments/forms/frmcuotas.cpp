/*
 * Builds the instalments window over DialogoCuotas: eight boxes bound to the logic's TxtFields, a
 * frame of 24 plan boxes bound to TxtBilletes and TxtCantidad (cuotas above, recargo below), and
 * the Accept and Cancel buttons. Every binding goes through vinculo, so the logic writes only to
 * its models and the widgets follow. Focus and key events of the five watched boxes go to the
 * logic. Gaining focus arms validation and paints the focus colours. Navigation keys call
 * TeclaNavegacion. Losing focus restores white on black and validates. F2 accepts from any
 * control, Escape cancels and closing by the frame runs Form_Unload.
 */
#include "vouchers/payments/forms/frmcuotas.h"

#include "vouchers/payments/forms/vinculo.h"

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"
#include "shell/modglobal.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using vinculo::manejador;
using vinculo::twips;

FrmCuotas::FrmCuotas(QWidget* parent)
    : VentanaModal(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmCuotas"));
    alEscape = [this] { CmdCancelar_Click(); };
    alF2 = [this] { CmdAceptar_Click(); };
    alCerrar = [this] { Form_Unload(); };
    setWindowTitle(QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
    // 7440 by 5745 twips give a fixed window of 496 by 383 pixels.
    setFixedSize(twips(0, 0, 7440, 5745).size());

    struct Lugar {
        int indice;
        const char* etiqueta;
        int x, y, w;
    };
    const Lugar lugares[] = {{Cuotas, "INGRESE LA CANTIDAD DE CUOTAS   ", 4080, 2280, 1200},
                             {Importe, "IMPORTE A PAGAR   ", 4080, 2640, 1800},
                             {Recargo, "IMPORTE RECARGO   ", 4080, 3000, 1800},
                             {Total, "Importe Total Comprobante   ", 4080, 3360, 1800},
                             {Percepciones, "Percepciones", 4080, 3720, 1800},
                             {Socio, "Tarjeta Nº", 1320, 4200, 3000},
                             {CuponNro, "Cupón Nº", 1320, 4560, 1800},
                             {Autorizacion, "Autorización", 4920, 4560, 1800}};
    for (const Lugar& l : lugares) {
        auto* et = new QLabel(QString::fromUtf8(l.etiqueta), this);
        // Rows from Socio to Autorizacion put a 1150-twip label just left of the box and
        // left-align the text. The others get a right-aligned label from 240 up to 60 twips before
        // the box: for Cuotas at 4080 the label spans 240 to 4020.
        const bool izquierda = l.indice >= Socio && l.indice <= Autorizacion;
        if (izquierda)
            et->setGeometry(twips(l.x - 1200, l.y, 1150, 300));
        else
            et->setGeometry(twips(240, l.y, l.x - 300, 300));
        if (!izquierda) et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(this);
        // The box takes its model's object name, so a lookup by name finds the widget of a field.
        box->setObjectName(TxtFields[l.indice]->objectName());
        box->setGeometry(twips(l.x, l.y, l.w, 300));
        box->setAlignment(izquierda ? Qt::AlignLeft : Qt::AlignRight);
        vinculo::caja(box, TxtFields[l.indice]);
        wTxtFields[l.indice] = box;
    }

    FrmBillete = new QGroupBox(this);
    FrmBillete->setObjectName(QStringLiteral("FrmBillete"));
    FrmBillete->setGeometry(twips(120, 60, 7200, 2100));
    wLBLTARJETA = new QLabel(FrmBillete);
    wLBLTARJETA->setObjectName(QStringLiteral("LBLTARJETA"));
    wLBLTARJETA->setGeometry(twips(120, 120, 6960, 300));
    QFont negrita = wLBLTARJETA->font();
    negrita.setBold(true);
    wLBLTARJETA->setFont(negrita);
    vinculo::etiqueta(wLBLTARJETA, &LBLTARJETA);
    for (int fila = 0; fila < 2; ++fila) {
        const int y = 480 + fila * 780;
        auto* c = new QLabel(QStringLiteral("CUOTAS"), FrmBillete);
        c->setGeometry(twips(60, y, 900, 300));
        auto* r = new QLabel(QStringLiteral("RECARGO"), FrmBillete);
        r->setGeometry(twips(60, y + 330, 900, 300));
        for (int col = 0; col < 12; ++col) {
            const int i = fila * 12 + col;
            wTxtBilletes[i] = new QLineEdit(FrmBillete);
            wTxtBilletes[i]->setObjectName(TxtBilletes[i].objectName());
            wTxtBilletes[i]->setGeometry(twips(960 + col * 510, y, 495, 300));
            wTxtCantidad[i] = new QLineEdit(FrmBillete);
            wTxtCantidad[i]->setObjectName(TxtCantidad[i].objectName());
            wTxtCantidad[i]->setGeometry(twips(960 + col * 510, y + 330, 495, 300));
            for (QLineEdit* b : {wTxtBilletes[i], wTxtCantidad[i]}) {
                b->setAlignment(Qt::AlignCenter);
                // With no focus policy the plan boxes are left out of the tab order and the key
                // navigation, so the operator cannot type into them.
                b->setFocusPolicy(Qt::NoFocus);
            }
            vinculo::caja(wTxtBilletes[i], &TxtBilletes[i]);
            vinculo::caja(wTxtCantidad[i], &TxtCantidad[i]);
        }
    }

    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(2160, 5040, 1335, 450));
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(3840, 5040, 1335, 450));
    vinculo::alTexto({CmdAceptar, CmdCancelar});
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        // With no default button, Enter in a box is left to the key handlers instead of clicking
        // Aceptar.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Clicks run through manejador, so an error raised by the logic is shown as a message and the
    // click ends there.
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { manejador([this] { CmdAceptar_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });

    QWidget* orden[] = {wTxtFields[Cuotas],   wTxtFields[Importe],      wTxtFields[Socio],
                        wTxtFields[CuponNro], wTxtFields[Autorizacion], CmdAceptar,
                        CmdCancelar};
    // Seven widgets give six links: Cuotas, Importe, Socio, Cupón, Autorización, Aceptar,
    // Cancelar.
    for (int i = 0; i + 1 < 7; ++i)
        QWidget::setTabOrder(orden[i], orden[i + 1]);

    auto* eventos = new EventosTexto(this);
    // Entering a box arms its validation for the next focus loss and paints it in the global focus
    // colours.
    eventos->GotFocus = [this](QLineEdit* box) {
        CajaTexto* m = TxtFields.value(wTxtFields.key(box));
        m->CausesValidation = true;
        m->setBackColor(ModGlobal::gColorFondo);
        m->setForeColor(ModGlobal::gColorLetra);
    };
    eventos->KeyPress = [](QLineEdit* box, short& KeyAscii) { gTexto().ClsDatosOk(box, KeyAscii); };
    eventos->KeyDown = [this](QLineEdit* box, int& KeyCode, int) {
        // Keys that ClsValidar rejects pass through untouched; any other key is swallowed (KeyCode
        // 0) and handed to TeclaNavegacion.
        if (!gTexto().ClsValidar(KeyCode)) return;
        const int k = KeyCode;
        KeyCode = 0;
        const int i = wTxtFields.key(box);
        bool mover = false;
        manejador([&] { mover = TeclaNavegacion(i); });
        // Validation is disarmed before ClsKeyDown moves the focus, so the focus-out that move
        // causes skips CampoValida. The move happens only when TeclaNavegacion returned true.
        TxtFields[i]->CausesValidation = false;
        if (mover) gTexto().ClsKeyDown(k);
    };
    for (int i : {int(Cuotas), int(Importe), int(Socio), int(CuponNro), int(Autorizacion)}) {
        eventos->vigilar(wTxtFields[i]);
        wTxtFields[i]->installEventFilter(this);
    }
    // The dialog sees every key first: F2 accepts from anywhere.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Cuotas starts with the focus.
    wTxtFields[Cuotas]->setFocus();
    Utiles().PreparaForm(this, false);
}

bool FrmCuotas::eventFilter(QObject* watched, QEvent* event) {
    // F2 is consumed here, before the focused control or keyPressEvent sees it, so Aceptar runs
    // once whatever holds the focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        manejador([this] { CmdAceptar_Click(); });
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // The -1 default limits the colour reset and the validation to the eight field boxes; the
        // plan boxes and buttons pass straight through.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && wTxtFields.key(box, -1) >= 0) {
            const int i = wTxtFields.key(box);
            CajaTexto* m = TxtFields[i];
            m->setBackColor(colores::Blanco);
            m->setForeColor(colores::Negro);
            // The amount is checked by the navigation keys only.
            if (m->CausesValidation && i != Importe) manejador([&] { CampoValida(*m); });
        }
    }
    return QDialog::eventFilter(watched, event);
}
