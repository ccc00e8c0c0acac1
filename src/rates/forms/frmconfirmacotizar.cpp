#include "rates/forms/frmconfirmacotizar.h"

#include "rates/forms/frmtacotizacion.h"
#include "rates/rt_articulos.h"

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/utiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>

namespace {

// Positions and sizes are given in twips, as the form was laid out; 15 twips make a pixel.
QRect twips(int x, int y, int w, int h) {
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

// Runs a handler so that no error reaches the event loop.
template <typename F> void manejador(F&& f) {
    try {
        f();
    } catch (const platform::PasoAbandonado&) {
        // Told where it happened.
    } catch (const platform::Error& e) {
        Utiles().MuestraError(e, QVariant(), QStringLiteral("FrmConfirmaCotizar"));
    }
}

// The main window whose Autoriza the cancel button clears: the dialog's owner, else the open one.
FrmTaCotizacion* formularioPrincipal(QWidget* desde) {
    for (QWidget* w = desde; w; w = w->parentWidget())
        if (auto* f = qobject_cast<FrmTaCotizacion*>(w)) return f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmTaCotizacion*>(w)) return f;
    return nullptr;
}

} // namespace

FrmConfirmaCotizar::FrmConfirmaCotizar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmConfirmaCotizar"));
    setWindowTitle(QStringLiteral("Confirmar"));
    setWindowIcon(QIcon());
    setFixedSize(twips(0, 0, 5085, 3810).size());

    Label1 = new QLabel(
        QStringLiteral(
            "Los siguientes artículos sufrirán cambios en su costo, por el cambio en la cotización de la "
            "moneda."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(twips(45, 15, 4980, 390));

    LvwActualizar = new QTreeWidget(this);
    LvwActualizar->setObjectName(QStringLiteral("LvwActualizar"));
    LvwActualizar->setRootIsDecorated(false);
    LvwActualizar->setUniformRowHeights(true);
    LvwActualizar->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvwActualizar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvwActualizar->setGeometry(twips(15, 480, 5040, 2490));

    PBActualizando = new QProgressBar(this);
    PBActualizando->setObjectName(QStringLiteral("PBActualizando"));
    PBActualizando->setGeometry(twips(15, 2985, 5040, 300));
    PBActualizando->setValue(0);

    cmdAutorizar = new QPushButton(QStringLiteral("&Autorizar"), this);
    cmdAutorizar->setObjectName(QStringLiteral("cmdAutorizar"));
    cmdAutorizar->setGeometry(twips(930, 3375, 1215, 345));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(twips(2790, 3375, 1215, 345));
    // Neither is the default button: Enter does not authorise by accident.
    for (QPushButton* b : {cmdAutorizar, cmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdAutorizar, &QPushButton::clicked, this,
            [this] { manejador([this] { cmdAutorizar_Click(); }); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });

    manejador([this] { Form_Load(); });
}

void FrmConfirmaCotizar::Form_Load() {
    // The articles the authorisation will rewrite, by the recalculation's own rule. A failure
    // has been told; there is nothing to confirm then.
    const auto cambios = RT_ARTICULOS::ArticulosARecalcular();
    InicializaLista();
    HayRegistros = cambios && !cambios->isEmpty();
    if (!HayRegistros) return;
    for (const RT_ARTICULOS::CambioDeCosto& c : *cambios) {
        auto* item = new QTreeWidgetItem(LvwActualizar);
        item->setText(1, c.IdArticulo);
        item->setText(2, c.Descripcion);
    }
}

void FrmConfirmaCotizar::InicializaLista() {
    LvwActualizar->clear();
    LvwActualizar->setColumnCount(3);
    LvwActualizar->setHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Descripción")});
    const QFontMetrics fm(font());
    LvwActualizar->setColumnWidth(0, 0);
    LvwActualizar->setColumnHidden(0, true);
    LvwActualizar->setColumnWidth(1, fm.horizontalAdvance(QString(20, QLatin1Char('X'))));
    LvwActualizar->setColumnWidth(2, fm.horizontalAdvance(QString(30, QLatin1Char('X'))));
}

void FrmConfirmaCotizar::cmdAutorizar_Click() {
    // The work lets window events through; a second press must not start it again.
    cmdAutorizar->setEnabled(false);
    cmdCancelar->setEnabled(false);
    // A run that failed has told why and changed no cost: it is not announced as done.
    if (!RT_ARTICULOS::ActualizaCostosArticulos(this)) {
        reject();
        return;
    }
    platform::msgBox(QStringLiteral("Actualización finalizada!!!"), platform::mb::Information,
                     QStringLiteral("Aviso al usuario"));
    accept();
}

void FrmConfirmaCotizar::CmdCancelar_Click() {
    if (FrmTaCotizacion* principal = formularioPrincipal(parentWidget())) principal->Autoriza = false;
    reject();
}

void FrmConfirmaCotizar::closeEvent(QCloseEvent* event) {
    // No control box: only the buttons close the dialog.
    event->ignore();
}

void FrmConfirmaCotizar::keyPressEvent(QKeyEvent* event) {
    // Escape is no cancel button here either.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmConfirmaCotizar::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the window that opened it.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
