/*
 * A modal window for entering perceptions by province: a province list and an amount box feed a
 * list of rows, with add and remove buttons and Accept and Cancel. The Qt widgets are bound to the
 * form's data members (CmbProvincias, txtImporte, LstPercepciones) through vinculo; the visible
 * list is rebuilt from LstPercepciones whenever that signals a change, and the widget's selection
 * is copied back into it. Clicks and keys reach the *_Click handlers through manejador, and an
 * event filter on every child turns F2 into Accept and Enter into the province, amount, add
 * sequence.
 */
#include "vouchers/totalsdialog/forms/frmcargapercepciones.h"

#include "vouchers/payments/forms/vinculo.h"

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using vinculo::manejador;
using vinculo::twips;

FrmCargaPercepciones::FrmCargaPercepciones(QWidget* parent)
    : VentanaModal(parent,
                   Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmCargaPercepciones"));
    // Escape runs the Cancel handler, and closing the window by its title bar leaves pAcepto
    // false, so only the Accept path can report acceptance.
    alEscape = [this] { CmdCancelar_Click(); };
    alCerrar = [this] { pAcepto = false; };
    setWindowTitle(QStringLiteral("Carga de Percepciones"));
    // Every size and position here is in twips, turned into pixels by vinculo::twips; the window
    // is fixed at 6945 by 5070 twips.
    setFixedSize(twips(0, 0, 6945, 5070).size());

    wCmbProvincias = new QComboBox(this);
    wCmbProvincias->setObjectName(QStringLiteral("CmbProvincias"));
    wCmbProvincias->setGeometry(twips(60, 60, 4455, 315));
    wtxtImporte = new QLineEdit(this);
    wtxtImporte->setObjectName(QStringLiteral("txtImporte"));
    wtxtImporte->setGeometry(twips(4560, 60, 1455, 315));
    wtxtImporte->setAlignment(Qt::AlignRight);
    imgAgregar = new QToolButton(this);
    imgAgregar->setObjectName(QStringLiteral("imgAgregar"));
    imgAgregar->setGeometry(twips(6150, 90, 300, 300));
    imgAgregar->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    imgAgregar->setToolTip(QStringLiteral("Agregar Item"));
    imgAgregar->setCursor(Qt::PointingHandCursor);
    // Neither picture button takes the focus, so a click leaves the cursor in the province list or
    // the amount box.
    imgAgregar->setFocusPolicy(Qt::NoFocus);
    imgEliminar = new QToolButton(this);
    imgEliminar->setObjectName(QStringLiteral("imgEliminar"));
    imgEliminar->setGeometry(twips(6510, 90, 300, 300));
    imgEliminar->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    imgEliminar->setToolTip(QStringLiteral("Eliminar Item"));
    imgEliminar->setCursor(Qt::PointingHandCursor);
    imgEliminar->setFocusPolicy(Qt::NoFocus);
    wLstPercepciones = new QTreeWidget(this);
    wLstPercepciones->setObjectName(QStringLiteral("LstPercepciones"));
    wLstPercepciones->setGeometry(twips(30, 480, 6840, 3975));
    wLstPercepciones->setRootIsDecorated(false);
    wLstPercepciones->setHeaderLabels(
        {QStringLiteral("Provincia"), QStringLiteral("Descripcion"), QStringLiteral("Percepcion")});
    wLstPercepciones->setColumnWidth(0, 70);
    wLstPercepciones->setColumnWidth(1, 250);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(3840, 4560, 1455, 375));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(5400, 4560, 1455, 375));
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        // No button is default or auto-default, so Enter never presses Accept; Enter is handled in
        // eventFilter instead.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // From here on, the province list and the amount box read and write CmbProvincias and
    // txtImporte through these bindings.
    vinculo::lista(wCmbProvincias, &CmbProvincias);
    vinculo::caja(wtxtImporte, &txtImporte);
    const QIcon fila = style()->standardIcon(QStyle::SP_FileIcon);
    // Clears the tree and adds one item per row of LstPercepciones, with the amount column
    // right-aligned, then reselects the row the data marks as selected; -1 selects nothing.
    const auto filas = [this, fila] {
        wLstPercepciones->clear();
        for (const QStringList& f : LstPercepciones.Filas()) {
            auto* item = new QTreeWidgetItem(wLstPercepciones, f);
            item->setIcon(0, fila);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (LstPercepciones.Seleccionada() >= 0)
            wLstPercepciones->setCurrentItem(wLstPercepciones->topLevelItem(LstPercepciones.Seleccionada()));
    };
    connect(&LstPercepciones, &ListaFilas::cambio, this, filas);
    // A null item maps to -1. The data's selection is set only when it differs, so the
    // setCurrentItem made by a rebuild does not write the same index back.
    connect(wLstPercepciones, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        const int i = actual ? wLstPercepciones->indexOfTopLevelItem(actual) : -1;
        if (i != LstPercepciones.Seleccionada()) LstPercepciones.setSeleccionada(i);
    });
    connect(imgAgregar, &QToolButton::clicked, this, [this] { manejador([this] { imgAgregar_Click(); }); });
    connect(imgEliminar, &QToolButton::clicked, this, [this] { manejador([this] { imgEliminar_Click(); }); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { manejador([this] { CmdAceptar_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });
    // The filter is installed only on the children that exist now, so widgets added later get no
    // F2 or Enter handling.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Utiles().PreparaForm(this, false);
}

bool FrmCargaPercepciones::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the widget holding the focus are handled; every other event goes on to
    // QDialog unchanged.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_F2) {
        manejador([this] { CmdAceptar_Click(); });
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && watched == wCmbProvincias) {
        wtxtImporte->setFocus();
        return true;
    }
    if (enter && watched == wtxtImporte) {
        // The province list gets the focus whether the row went in or not.
        manejador([this] { imgAgregar_Click(); });
        wCmbProvincias->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
