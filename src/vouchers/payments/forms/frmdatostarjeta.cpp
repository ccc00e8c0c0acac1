/*
 * Builds the card data window over DialogoTarjeta: four single-line boxes bound through vinculo,
 * and an observations box kept in step by hand, because vinculo binds only line edits. Gaining
 * focus arms a box's validation. Losing focus paints it white on black and runs CampoValida when
 * armed. Navigation keys ask TeclaNavegacion for a target, which navegar carries out. Escape
 * cancels; this window sets no F2 shortcut and nothing to run on closing.
 */
#include "vouchers/payments/forms/frmdatostarjeta.h"

#include "vouchers/payments/forms/vinculo.h"

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"
#include "shell/modglobal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using vinculo::manejador;
using vinculo::twips;

FrmDatosTarjeta::FrmDatosTarjeta(QWidget* parent)
    : VentanaModal(parent,
                   Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmDatosTarjeta"));
    alEscape = [this] { CmdCancelar_Click(); };
    setWindowTitle(QStringLiteral("Datos Tarjeta de Crédito"));
    // 6240 by 2580 twips give a fixed window of 416 by 172 pixels.
    setFixedSize(twips(0, 0, 6240, 2580).size());

    wlblTarjeta = new QLabel(this);
    wlblTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    wlblTarjeta->setGeometry(twips(60, 60, 6120, 300));
    wlblTarjeta->setAlignment(Qt::AlignCenter);
    QFont f = wlblTarjeta->font();
    f.setBold(true);
    f.setItalic(true);
    wlblTarjeta->setFont(f);
    // The light blue background is set on the model before binding, so the first apply already
    // paints it.
    lblTarjeta.setBackColor(colores::CelesteClaro);
    vinculo::etiqueta(wlblTarjeta, &lblTarjeta);

    struct Lugar {
        const char* campo;
        const char* etiqueta;
        int x, y, w;
    };
    const Lugar lugares[] = {{"SOCIO", "Tarjeta Nº", 1440, 450, 4680},
                             {"CUPONNRO", "Cupón Nº", 1440, 1380, 1800},
                             {"CUOTAS", "Cuotas", 4320, 1380, 1800},
                             {"AUTORIZACION", "Autorización", 1440, 1740, 1800}};
    for (const Lugar& l : lugares) {
        CajaTexto& modelo = Caja(l.campo);
        auto* et = new QLabel(QString::fromUtf8(l.etiqueta), this);
        // Labels are 1320 twips wide and end 60 twips before their box. The Cuotas label shares
        // its row with Cupón, so it starts 900 twips to the left instead of 1380: at 4320 - 900 =
        // 3420.
        et->setGeometry(
            twips(l.x - (QLatin1String(l.campo) == QLatin1String("CUOTAS") ? 900 : 1380), l.y, 1320, 300));
        auto* box = new QLineEdit(this);
        box->setObjectName(modelo.objectName());
        box->setGeometry(twips(l.x, l.y, l.w, 300));
        vinculo::caja(box, &modelo);
        // Keyed by the model's Index, the same key TxtFields uses, so the focus and key handlers
        // map a box back to its model.
        wTxtFields[modelo.Index] = box;
    }
    auto* etObs = new QLabel(QStringLiteral("Observaciones"), this);
    etObs->setGeometry(twips(60, 810, 1380, 300));
    Observaciones_ = new QPlainTextEdit(this);
    CajaTexto& obs = Caja("OBSERVACIONES");
    Observaciones_->setObjectName(obs.objectName());
    Observaciones_->setGeometry(twips(1440, 810, 4680, 540));
    Observaciones_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Observaciones_->setPlainText(obs.Text());
    // Model to widget only when the texts differ, so the write-back from the widget below does not
    // set the box's text a second time.
    connect(&obs, &CajaTexto::textoCambiado, this, [this, &obs] {
        if (Observaciones_->toPlainText() != obs.Text()) Observaciones_->setPlainText(obs.Text());
    });
    connect(Observaciones_, &QPlainTextEdit::textChanged, this, [this, &obs] {
        QString t = Observaciones_->toPlainText();
        // Text over MaxLength is cut and written back. That write raises textChanged once more
        // with a text that fits, which ends the re-entry. With MaxLength 5, a sixth character is
        // dropped and the model gets the first five.
        if (t.size() > obs.MaxLength) {
            t.truncate(obs.MaxLength);
            Observaciones_->setPlainText(t);
        }
        obs.setText(t);
    });

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(1680, 2130, 1335, 360));
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] &Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(3240, 2130, 1335, 360));
    vinculo::alTexto({CmdAceptar, CmdCancelar});
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { manejador([this] { CmdAceptar_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });

    // The observations box sits between the box at key 0 and those at keys 2, 3 and 4; seven
    // widgets give six links.
    QWidget* orden[] = {wTxtFields[0], Observaciones_, wTxtFields[2], wTxtFields[3],
                        wTxtFields[4], CmdAceptar,     CmdCancelar};
    for (int i = 0; i + 1 < 7; ++i)
        QWidget::setTabOrder(orden[i], orden[i + 1]);

    auto* eventos = new EventosTexto(this);
    eventos->GotFocus = [this](QLineEdit* box) {
        // Only validation is armed here; unlike the instalments window, no focus colours are
        // painted.
        TxtFields.value(wTxtFields.key(box))->CausesValidation = true;
    };
    eventos->KeyPress = [](QLineEdit* box, short& KeyAscii) { gTexto().ClsDatosOk(box, KeyAscii); };
    eventos->KeyDown = [this](QLineEdit* box, int& KeyCode, int) {
        // Keys that ClsValidar rejects pass through; any other key is swallowed and resolved by
        // navegar.
        if (!gTexto().ClsValidar(KeyCode)) return;
        const int k = KeyCode;
        KeyCode = 0;
        manejador([&] { navegar(*TxtFields.value(wTxtFields.key(box)), k); });
    };
    for (QLineEdit* box : std::as_const(wTxtFields)) {
        eventos->vigilar(box);
        box->installEventFilter(this);
    }
    Observaciones_->installEventFilter(this);
    wTxtFields[0]->setFocus();
    Utiles().PreparaForm(this, false);
}

// TeclaNavegacion names where the focus goes. An empty name keeps it. "+" or "-" hands the key to
// the text service's ClsKeyDown. Any other name is an object name looked up among the children,
// which is why the boxes copy their model's name.
void FrmDatosTarjeta::navegar(CajaTexto& caja, int KeyCode) {
    const QString destino = TeclaNavegacion(caja, KeyCode);
    if (destino.isEmpty()) return;
    if (destino == QLatin1String("+") || destino == QLatin1String("-")) {
        gTexto().ClsKeyDown(KeyCode);
        return;
    }
    if (auto* w = findChild<QWidget*>(destino)) w->setFocus();
}

bool FrmDatosTarjeta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(watched);
        CajaTexto* modelo = nullptr;
        // The observations box has no key in wTxtFields, so its model is fetched by name.
        if (w == Observaciones_)
            modelo = &Caja("OBSERVACIONES");
        else if (auto* box = qobject_cast<QLineEdit*>(watched))
            modelo = TxtFields.value(wTxtFields.key(box));
        if (modelo) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            w->setPalette(p);
            if (modelo->CausesValidation) manejador([&] { CampoValida(*modelo); });
        }
    } else if (event->type() == QEvent::FocusIn && watched == Observaciones_) {
        // EventosTexto watches only the line edits, so the observations box arms its own
        // validation here.
        Caja("OBSERVACIONES").CausesValidation = true;
    } else if (event->type() == QEvent::KeyPress && watched == Observaciones_) {
        const int k = EventosTexto::codigoTecla(static_cast<QKeyEvent*>(event));
        // The keys stay the box's own (it holds several lines); it is checked all the same.
        if (gTexto().ClsValidar(k)) manejador([&] { navegar(Caja("OBSERVACIONES"), k); });
    }
    return QDialog::eventFilter(watched, event);
}
