/*
 * Builds the sales-form placeholder: two FlexGrids bound to the model grids MSFlexGrid3 and
 * MSFlexGrid1, and a strip of five checkable print buttons stacked with no margins or spacing.
 * setBotonImpresion keeps the state in MiembrosVentas and mirrors it on the matching button.
 */
#include "vouchers/totalsdialog/forms/frmmvventas.h"

#include "vouchers/payments/forms/vinculo.h"

#include "platform/widgets/flexgrid.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

using vinculo::twips;

FrmMvVentas::FrmMvVentas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMvVentas"));
    setWindowTitle(QStringLiteral("Form1"));
    setGeometry(twips(120, 450, 5955, 3030));
    wMSFlexGrid3 = new platform::FlexGrid(this, &MSFlexGrid3);
    wMSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    wMSFlexGrid3->setGeometry(twips(120, 1560, 3135, 1215));
    wMSFlexGrid1 = new platform::FlexGrid(this, &MSFlexGrid1);
    wMSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    wMSFlexGrid1->setGeometry(twips(2760, 120, 2895, 1215));
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("TbarImp"));
    barra->setGeometry(twips(0, 0, 765, 990));
    auto* capas = new QVBoxLayout(barra);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    // Text i becomes the tooltip of button slot i, which setBotonImpresion addresses as number
    // i+1.
    const char* const textos[5] = {"Imprimir Comprobante", "Fijar Fecha de Facturación", "Fijar Cliente",
                                   "Cambiar usuario", "Mensaje"};
    for (int i = 0; i < 5; ++i) {
        TbarImpBotones[i] = new QToolButton(barra);
        TbarImpBotones[i]->setToolTip(QString::fromUtf8(textos[i]));
        TbarImpBotones[i]->setCheckable(true);
        capas->addWidget(TbarImpBotones[i]);
    }
}

void FrmMvVentas::setBotonImpresion(int boton, int valor) {
    MiembrosVentas::setBotonImpresion(boton, valor);
    // Numbers 1 to 5 map to slots 0 to 4, so setBotonImpresion(3, 1) checks "Fijar Cliente". Any
    // valor but 1 unchecks the button, and any other number reaches only the base.
    if (boton >= 1 && boton <= 5) TbarImpBotones[boton - 1]->setChecked(valor == 1);
}
