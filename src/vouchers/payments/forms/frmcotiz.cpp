/*
 * Builds the Qt window of the quotation dialog (currency, rate, quantity, amount and the UCPadlix
 * keypad) and ties its widgets to the DialogoCotiz data through vinculo. Widget signals, focus
 * changes and key events call the dialog's handlers, such as CmdOK_Click and
 * TxtCantidad_LostFocus, most of them wrapped in manejador. Focus follows the tab order set here,
 * and the key events, not a default button, handle Enter. registrarDialogosPago links the three
 * payment dialog classes to their windows through Fabrica.
 */
#include "vouchers/payments/forms/frmcotiz.h"

#include "vouchers/payments/forms/frmcuotas.h"
#include "vouchers/payments/forms/frmdatostarjeta.h"
#include "vouchers/payments/forms/ucpadlix.h"
#include "vouchers/payments/forms/vinculo.h"

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using vinculo::manejador;
using vinculo::twips;

FrmCotiz::FrmCotiz(QWidget* parent)
    : VentanaModal(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmCotiz"));
    // Escape is no way out here (no alEscape): the two buttons are.
    setWindowTitle(QStringLiteral("Ingrese Moneda y Cotización"));
    // Sizes and positions are given in twips and converted by vinculo::twips; the window size is
    // fixed.
    setFixedSize(twips(0, 0, 6885, 3405).size());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(90, 0, 3690, 2475));
    const char* const etiquetas[4] = {"Moneda:", "Cotización:", "Cantidad", "Importe"};
    for (int i = 0; i < 4; ++i) {
        // Labels are stacked 540 twips apart from 300; the combo at 270 and the boxes at 810 +
        // i*540 sit 30 twips above their labels. Example: the Cantidad label is at 1380 and its
        // box at 1350.
        auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), Frame1);
        l->setGeometry(twips(120, 300 + i * 540, 1200, 300));
    }
    wCmbMoneda = new QComboBox(Frame1);
    wCmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    wCmbMoneda->setGeometry(twips(1320, 270, 2250, 330));
    wTxtCotiz = new QLineEdit(Frame1);
    wTxtCotiz->setObjectName(QStringLiteral("TxtCotiz"));
    wTxtCantidad = new QLineEdit(Frame1);
    wTxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    wTxtImporte = new QLineEdit(Frame1);
    wTxtImporte->setObjectName(QStringLiteral("TxtImporte"));
    QLineEdit* cajas[3] = {wTxtCotiz, wTxtCantidad, wTxtImporte};
    for (int i = 0; i < 3; ++i) {
        cajas[i]->setGeometry(twips(1320, 810 + i * 540, 2250, 330));
        cajas[i]->setAlignment(Qt::AlignRight);
    }
    CmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twips(480, 2640, 1335, 450));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(2160, 2640, 1335, 450));
    for (QPushButton* b : {CmdOK, CmdCancelar}) {
        // Neither button is a default button, so Enter in a box reaches the key handlers below
        // instead of clicking one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    UCPadlix1 = new UCPadlix(this);
    UCPadlix1->setGeometry(twips(3900, 90, 2880, 3180));

    // Ties each widget to the data member of the same name through vinculo.
    vinculo::lista(wCmbMoneda, &CmbMoneda);
    vinculo::caja(wTxtCotiz, &TxtCotiz);
    vinculo::caja(wTxtCantidad, &TxtCantidad);
    vinculo::caja(wTxtImporte, &TxtImporte);
    // The keypad starts with the text of the data object's UCPadlix1 and follows its textoCambiado
    // signal; edits made on the keypad go to UCPadlix1_CambioTexto.
    UCPadlix1->setTexto(DialogoCotiz::UCPadlix1.Text());
    connect(&(DialogoCotiz::UCPadlix1), &CajaTexto::textoCambiado, this,
            [this] { UCPadlix1->setTexto(DialogoCotiz::UCPadlix1.Text()); });
    connect(UCPadlix1, &UCPadlix::CambioTexto, this,
            [this](const QString& t) { manejador([&] { UCPadlix1_CambioTexto(t); }); });
    connect(UCPadlix1, &UCPadlix::TeclaEnter, this,
            [this] { manejador([this] { UCPadlix1_TeclaEnter(); }); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { manejador([this] { CmdOK_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });

    // Quantity first; Enter follows this order.
    QWidget::setTabOrder(wTxtCantidad, CmdOK);
    // The chain runs Cantidad, Aceptar, Cotización, Moneda, Importe, Cancelar.
    QWidget::setTabOrder(CmdOK, wTxtCotiz);
    QWidget::setTabOrder(wTxtCotiz, wCmbMoneda);
    QWidget::setTabOrder(wCmbMoneda, wTxtImporte);
    QWidget::setTabOrder(wTxtImporte, CmdCancelar);

    auto* eventos = new EventosTexto(this);
    eventos->GotFocus = [this](QLineEdit* box) {
        manejador([&] {
            if (box == wTxtCotiz) TxtCotiz_GotFocus();
            if (box == wTxtCantidad) TxtCantidad_GotFocus();
            if (box == wTxtImporte) TxtImporte_GotFocus();
        });
    };
    // Amounts take a comma or a point as the decimal mark.
    eventos->KeyPress = [this](QLineEdit* box, short& KeyAscii) {
        // Every box except Importe passes its keys through gTexto().ClsDatosOk; Importe takes keys
        // unfiltered.
        if (box != wTxtImporte) gTexto().ClsDatosOk(box, KeyAscii);
    };
    eventos->KeyDown = [this](QLineEdit* box, int& KeyCode, int) {
        // Only keys that ClsValidar accepts are handled; other keys pass on unchanged.
        if (!gTexto().ClsValidar(KeyCode)) return;
        manejador([&] {
            if (box == wTxtCantidad)
                TxtCantidad_Navegacion();
            else if (box == wTxtCotiz)
                Siguiente();
        });
        // A handled key is consumed; in Importe it is consumed with no action.
        KeyCode = 0;
    };
    for (QLineEdit* c : cajas) {
        eventos->vigilar(c);
        // The filter below sees focus loss in these boxes and watches the combo for keys.
        c->installEventFilter(this);
    }
    wCmbMoneda->installEventFilter(this);
    // Focus starts in Cantidad, the first box in the tab chain.
    wTxtCantidad->setFocus();
    Utiles().PreparaForm(this, false);
}

bool FrmCotiz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only Cotización and Cantidad have lost-focus handlers; focus loss in Importe runs
        // nothing here.
        if (watched == wTxtCotiz) manejador([this] { TxtCotiz_LostFocus(); });
        if (watched == wTxtCantidad) manejador([this] { TxtCantidad_LostFocus(); });
    } else if (event->type() == QEvent::KeyPress && watched == wCmbMoneda) {
        // The list only moves on; any other key is discarded.
        if (gTexto().ClsValidar(EventosTexto::codigoTecla(static_cast<QKeyEvent*>(event)))) Siguiente();
        return true;
    }
    // Other events get the default QDialog filtering.
    return QDialog::eventFilter(watched, event);
}

void FrmCotiz::Siguiente() {
    // Passes key code 13, Enter, to gTexto().ClsKeyDown.
    gTexto().ClsKeyDown(13);
}

void registrarDialogosPago() {
    // Each factory returns the window subclass, so code that asks Fabrica for a DialogoCotiz,
    // DialogoTarjeta or DialogoCuotas gets its Qt window; this registration has to run before
    // those dialogs are made.
    Fabrica<DialogoCotiz>::registrar([] { return std::make_unique<FrmCotiz>(); });
    Fabrica<DialogoTarjeta>::registrar([] { return std::make_unique<FrmDatosTarjeta>(); });
    Fabrica<DialogoCuotas>::registrar([] { return std::make_unique<FrmCuotas>(); });
}
