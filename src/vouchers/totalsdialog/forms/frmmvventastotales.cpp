/*
 * Builds the totals-and-payments window and wires it to TotalesDialogo. construirTotales and
 * construirPagos lay out each tab's widgets at fixed pixel positions and bind each one to its
 * model member through vinculo. conectar then routes the widgets' signals, keys and focus changes
 * to the dialog's handlers, each call wrapped in manejador. A key preview in eventFilter and
 * keyPressEvent gives the dialog the keys it owns before any control sees them. Keys queued by
 * EncolarTecla wait in teclaPendiente_ until the window is active and are then posted as real key
 * events. Each widget copies its model's object name, which is how Enfocar finds a control by
 * name.
 */
#include "vouchers/totalsdialog/forms/frmmvventastotales.h"

#include "vouchers/payments/forms/frmcotiz.h"
#include "vouchers/payments/forms/vinculo.h"
#include "vouchers/totalsdialog/forms/frmcargapercepciones.h"
#include "vouchers/totalsdialog/forms/frmmvventas.h"

#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/utiles.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/vbkeys.h"
#include "shell/forms/aspectoformulario.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

using vinculo::manejador;

namespace {

// Takes pixels as they are; the whole layout is written in pixels, and twips divided by 15 appear
// only in the window size.
QRect px(int x, int y, int w, int h) {
    return QRect(x, y, w, h);
}

// Totals rows are kFila pixels apart and kAlto high, so row n sits at y = 10 + 21n; row 14, the
// total, starts at y 304.
constexpr int kFila = 21;
constexpr int kAlto = 19;
// Wider than the design's 9765 twips, whose font was narrower: the payment grid's wide layout
// keeps the columns up to the amount in sight, and the quick-pick panel's longest descriptions
// ("RETENCION INGRESOS BRUTOS") do not run off the window.
constexpr int kMasAncho = 120;
// 636 + 120 = 756 pixels: the totals frame, the payments title and the payment grid all span this
// width.
constexpr int kAnchoInterior = 636 + kMasAncho;
// The total, the change and the quick-pick panel keep to the right edge.
constexpr int kDerecha = 440 + kMasAncho - 40;

} // namespace

// The frame keeps a title and a close button but no minimize or maximize; closing it goes through
// closeEvent as a cancel.
FrmMvVentasTotales::FrmMvVentasTotales(QWidget* parent)
    : VentanaDialogo(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmMvVentasTotales"));
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    // Fixed at 771 by 469 pixels: 9765 / 15 = 651 plus the extra 120 wide, and 7035 / 15 = 469
    // high.
    setFixedSize(9765 / 15 + kMasAncho, 7035 / 15);
    setWindowTitle(Caption.Caption());
    // The title follows the Caption model: it is set once here and again on each change signal.
    connect(&Caption, &Etiqueta::cambio, this, [this] { setWindowTitle(Caption.Caption()); });

    wSSTab1 = new QTabWidget(this);
    wSSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tabs take the full width and 420 pixels; the button bar sits below them from y 422.
    wSSTab1->setGeometry(px(0, 0, width(), 420));
    auto* totales = new QWidget;
    auto* pagos = new QWidget;
    wSSTab1->addTab(totales, QStringLiteral("&Totales"));
    wSSTab1->addTab(pagos, QStringLiteral("Carga de &Medios de pago"));
    // Both tabs must be built before conectar, which wires and orders their widgets through these
    // pointers.
    construirTotales(totales);
    construirPagos(pagos);

    FrmBtn = new QGroupBox(this);
    FrmBtn->setObjectName(QStringLiteral("FrmBtn"));
    FrmBtn->setGeometry(px(0, 422, width(), 46));
    const struct {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
    } botones[] = {{&CmdAceptar, "CmdAceptar", "[F2]  Aceptar"},
                   {&Command2, "Command2", "Aceptar e imprimir"},
                   {&Command1, "Command1", "Aceptar / enviar e-mail"},
                   {&CmdConsulta, "CmdConsulta", "[F5] Consultar"},
                   {&CmdCancelar, "CmdCancelar", "[ESC] Cancelar"}};
    // The buttons are laid out left to right from x 66, half the extra width, with 4-pixel gaps;
    // the last ends at 66 + 615 + 16 = 697.
    const int anchos[5] = {110, 125, 150, 115, 115};
    int x = 6 + kMasAncho / 2, i = 0;
    for (const auto& b : botones) {
        *b.boton = new QPushButton(QString::fromUtf8(b.texto), FrmBtn);
        (*b.boton)->setObjectName(QLatin1String(b.nombre));
        (*b.boton)->setGeometry(px(x, 8, anchos[i], 32));
        (*b.boton)->setAutoDefault(false);
        (*b.boton)->setDefault(false);
        x += anchos[i++] + 4;
    }
    conectar();
}

// Each box goes into wTxtFields under its model index and takes that model's object name. All
// boxes and the filled label slots are bound at the end, once their geometry and fonts are set.
void FrmMvVentasTotales::construirTotales(QWidget* solapa) {
    FrameTot = new QGroupBox(solapa);
    FrameTot->setObjectName(QStringLiteral("FrameTot"));
    FrameTot->setGeometry(px(4, 2, kAnchoInterior, 386));
    // caja(i, x, fila, ancho) puts right-aligned box i on row fila; for example, caja(0, 260, 3,
    // 95) lands at (260, 73), 95 by 19.
    const auto caja = [this](int i, int x, int fila, int ancho) {
        auto* w = new QLineEdit(FrameTot);
        w->setObjectName(TxtFields[i]->objectName());
        w->setGeometry(px(x, 10 + fila * kFila, ancho, kAlto));
        w->setAlignment(Qt::AlignRight);
        wTxtFields[i] = w;
        return w;
    };
    const auto etiqueta = [this](Etiqueta& m, int x, int fila, int ancho, QWidget* padre) {
        auto* l = new QLabel(padre);
        l->setObjectName(m.objectName());
        l->setGeometry(px(x, 10 + fila * kFila, ancho, kAlto));
        return l;
    };
    // Cleared so that the binding loop at the end skips label slots that no row fills.
    for (int i = 0; i < kEtiquetasTotales; ++i)
        wlblTotales[i] = nullptr;

    // The three sections with their own discounts.
    Etiqueta* secciones[3] = {&lbldescServicios, &lbldescArticulos, &LblOtrosConceptos};
    QList<QLabel*> seccionesW;
    // Section row s holds its label, box 14+s, a percentage label, box 29+s (50 wide) and box
    // 32+s; for s = 2 that is boxes 16, 31 and 34 on row 2.
    for (int s = 0; s < 3; ++s) {
        seccionesW << etiqueta(*secciones[s], 8, s, 120, FrameTot);
        caja(14 + s, 130, s, 95);
        auto* dto = etiqueta(lblPorcDto[s], 232, s, 40, FrameTot);
        vinculo::etiqueta(dto, &lblPorcDto[s]);
        caja(29 + s, 272, s, 50);
        caja(32 + s, 326, s, 95);
    }
    const struct {
        int etiqueta;
        int fila;
    } filas[] = {{0, 3},  {1, 4},  {8, 5},  {9, 6},  {3, 7},  {4, 8},
                 {21, 9}, {2, 10}, {7, 11}, {5, 12}, {6, 13}, {10, 14}};
    // Row f.fila gets label lblTotales[f.etiqueta]. The labels are not in index order: label 21
    // sits on row 9 beside AlicIVA2, and label 10 on row 14 beside the total.
    for (const auto& f : filas)
        wlblTotales[f.etiqueta] = etiqueta(lblTotales[f.etiqueta], 8, f.fila, 195, FrameTot);
    // Three columns: rates at x 205, amounts at 260 and a third column at 360, which holds
    // SubTOTAL and, shifted 30, ITC.
    constexpr int xTasa = 205, xImporte = 260, xTercera = 360;
    caja(0, xImporte, 3, 95);        // Parcial
    caja(1, xTasa, 4, 50);           // PorcentDescuento
    caja(2, xImporte, 4, 95);        // ImpDescuento
    caja(13, xTercera, 4, 95);       // SubTOTAL
    caja(10, xImporte, 5, 95);       // NetoGravado
    caja(11, xImporte, 6, 95);       // NetoNoGravado
    caja(3, xTasa, 7, 50);           // AlicIva
    caja(4, xImporte, 7, 95);        // ImporteIVA
    caja(5, xTasa, 8, 50);           // AlicIVARec
    caja(6, xImporte, 8, 95);        // ImpIVARec
    caja(27, xTasa, 9, 50);          // AlicIVA2
    caja(28, xImporte, 9, 95);       // ImpIVA2
    caja(35, xTasa, 10, 50);         // AlicIVA3
    caja(36, xImporte, 10, 95);      // ImpIVA3
    caja(9, xImporte, 11, 95);       // ImpuestoInt
    caja(37, xTercera + 30, 11, 65); // ITC
    caja(7, xImporte, 12, 95);       // PercepIVA
    caja(8, xImporte, 13, 95);       // PercepIb
    QLineEdit* total = caja(12, xImporte, 14, 195);
    // The total is taller than the other rows. caja gave it kAlto, and this resets the height to
    // 24 for its 11-point bold font.
    total->setGeometry(px(xImporte, 10 + 14 * kFila, 195, 24));
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    arial.setPointSizeF(11);
    total->setFont(arial);
    // This relies on the filas table having created label 10; without that entry the slot would
    // still be null here.
    wlblTotales[10]->setFont(arial);
    for (int i : {14, 15, 16}) {
        QFont times(QStringLiteral("Times New Roman"));
        times.setBold(true);
        times.setItalic(true);
        wTxtFields[i]->setFont(times);
    }
    for (int s = 0; s < 3; ++s)
        vinculo::etiqueta(seccionesW[s], secciones[s]);
    auto* itc = new QLabel(QStringLiteral("ITC"), FrameTot);
    itc->setGeometry(px(xTercera + 2, 10 + 11 * kFila, 26, kAlto));

    // The five cascaded discounts of a purchase.
    auto* label1 = new QLabel(FrameTot);
    label1->setObjectName(Label1.objectName());
    label1->setGeometry(px(470, 8, 160, kAlto));
    QFont negrita = label1->font();
    negrita.setBold(true);
    label1->setFont(negrita);
    vinculo::etiqueta(label1, &Label1);
    wFrame1 = new QGroupBox(FrameTot);
    wFrame1->setObjectName(Frame1.objectName());
    wFrame1->setGeometry(px(466, 26, 166, 270));
    // Discount k takes two rows: percentage label 11+k with box 22+k, then subtotal label 16+k
    // with box 17+k. For k = 4 the pair starts at y 6 + 168 = 174.
    for (int k = 0; k < 5; ++k) {
        const int y = 6 + k * 2 * kFila;
        auto* pct = new QLabel(wFrame1);
        pct->setGeometry(px(4, y, 60, kAlto));
        wlblTotales[11 + k] = pct;
        auto* sub = new QLabel(wFrame1);
        sub->setGeometry(px(4, y + kFila, 60, kAlto));
        wlblTotales[16 + k] = sub;
        auto* p = new QLineEdit(wFrame1);
        p->setObjectName(TxtFields[22 + k]->objectName());
        p->setGeometry(px(66, y, 50, kAlto));
        p->setAlignment(Qt::AlignRight);
        wTxtFields[22 + k] = p;
        auto* s = new QLineEdit(wFrame1);
        s->setObjectName(TxtFields[17 + k]->objectName());
        s->setGeometry(px(66, y + kFila, 94, kAlto));
        s->setAlignment(Qt::AlignRight);
        wTxtFields[17 + k] = s;
    }
    // The result sits below the five pairs: the heading on row 10 (y 216) and the amount on row 11
    // (y 237), within the frame's 270 pixels.
    auto* label3 = new QLabel(QStringLiteral("DESCUENTO OBTENIDO"), wFrame1);
    label3->setGeometry(px(4, 6 + 10 * kFila, 158, kAlto));
    auto* descontado = new QLabel(wFrame1);
    descontado->setObjectName(lblTotalDescontado.objectName());
    descontado->setGeometry(px(66, 6 + 11 * kFila, 94, kAlto));
    descontado->setFrameShape(QFrame::Box);
    descontado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalDescontado.setBackColor(colores::AmarilloClaro);
    vinculo::etiqueta(descontado, &lblTotalDescontado);
    auto* linea = new QLabel(wFrame1);
    // The line label shares row 11 with the total discount, to its left.
    linea->setGeometry(px(4, 6 + 11 * kFila, 60, kAlto));
    vinculo::etiqueta(linea, &lblLineaDtos);
    vinculo::control(wFrame1, &Frame1);

    wCmdCargaPercepciones = new QPushButton(FrameTot);
    wCmdCargaPercepciones->setObjectName(CmdCargaPercepciones.objectName());
    wCmdCargaPercepciones->setGeometry(px(466, 302, 166, 23));
    wCmdCargaPercepciones->setToolTip(QStringLiteral("Carga de Percepciones"));
    wCmdCargaPercepciones->setAutoDefault(false);
    vinculo::control(wCmdCargaPercepciones, &CmdCargaPercepciones);
    wChkNoPasarACosto =
        new QCheckBox(QStringLiteral("** sin uso aqui ** No trasladar el Dto Total a Costos"), FrameTot);
    wChkNoPasarACosto->setObjectName(ChkNoPasarACosto.objectName());
    wChkNoPasarACosto->setGeometry(px(8, 10 + 16 * kFila, 400, kAlto));
    vinculo::casilla(wChkNoPasarACosto, &ChkNoPasarACosto);

    // Only slots that a row or a discount filled are bound; the rest stay null from the clearing
    // loop.
    for (int i = 0; i < kEtiquetasTotales; ++i)
        if (wlblTotales[i]) vinculo::etiqueta(wlblTotales[i], &lblTotales[i]);
    // Each box is bound to the model TxtFields entry with the same index.
    for (auto it = wTxtFields.cbegin(); it != wTxtFields.cend(); ++it)
        vinculo::caja(it.value(), TxtFields[it.key()]);
}

// Lays out the payments tab: the quick entry (code, description, amount) at the top, the total and
// change at the right, the payment grid with its floating editor, the quick-pick panel, and the
// totals frame below.
void FrmMvVentasTotales::construirPagos(QWidget* solapa) {
    wLabel2 = new QLabel(solapa);
    wLabel2->setObjectName(Label2.objectName());
    wLabel2->setGeometry(px(4, 4, kAnchoInterior, 20));
    wLabel2->setAlignment(Qt::AlignCenter);
    QFont negrita = wLabel2->font();
    negrita.setBold(true);
    wLabel2->setFont(negrita);
    vinculo::etiqueta(wLabel2, &Label2);

    const char* const titulos[3] = {"CODIGO", "DETALLE", "IMPORTE"};
    const int xs[3] = {4, 92, 300};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QLatin1String(titulos[i]), solapa);
        l->setGeometry(px(xs[i], 28, 100, 16));
        l->setFont(negrita);
    }
    QFont grande(QStringLiteral("Arial"));
    grande.setPointSizeF(12);
    grande.setBold(true);
    wTxtAux1 = new QLineEdit(solapa);
    wTxtAux1->setObjectName(TxtAux1.objectName());
    wTxtAux1->setGeometry(px(4, 45, 84, 28));
    wTxtAux1->setFont(grande);
    vinculo::caja(wTxtAux1, &TxtAux1);
    wLblDescAux = new QLabel(solapa);
    wLblDescAux->setObjectName(LblDescAux.objectName());
    wLblDescAux->setGeometry(px(92, 45, 204, 28));
    vinculo::etiqueta(wLblDescAux, &LblDescAux);
    wTxtAux2 = new QLineEdit(solapa);
    wTxtAux2->setObjectName(TxtAux2.objectName());
    wTxtAux2->setGeometry(px(300, 45, 135, 28));
    wTxtAux2->setFont(grande);
    wTxtAux2->setAlignment(Qt::AlignRight);
    vinculo::caja(wTxtAux2, &TxtAux2);

    QFont banner(QStringLiteral("Arial"));
    banner.setPointSizeF(14);
    banner.setBold(true);
    wLBLTOTAL = new QLabel(solapa);
    wLBLTOTAL->setObjectName(LBLTOTAL.objectName());
    wLBLTOTAL->setGeometry(px(kDerecha, 24, 200, 24));
    wLBLTOTAL->setFont(banner);
    vinculo::etiqueta(wLBLTOTAL, &LBLTOTAL);
    wlblVuelto = new QLabel(solapa);
    wlblVuelto->setObjectName(lblVuelto.objectName());
    wlblVuelto->setGeometry(px(kDerecha, 50, 200, 26));
    wlblVuelto->setFont(banner);
    wlblVuelto->setAlignment(Qt::AlignCenter);
    vinculo::etiqueta(wlblVuelto, &lblVuelto);

    wMSFlexGrid2 = new platform::FlexGrid(solapa, &MSFlexGrid2);
    wMSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    wMSFlexGrid2->setGeometry(px(4, 80, kAnchoInterior, 160));
    wtxtEdit2 = new QLineEdit(solapa);
    wtxtEdit2->setObjectName(txtEdit2.objectName());
    // The grid's cell editor has no frame because it is placed over a grid cell rather than laid
    // out.
    wtxtEdit2->setFrame(false);
    vinculo::caja(wtxtEdit2, &txtEdit2);
    connect(&txtEdit2, &CajaTexto::cambio, this, [this] {
        // Each change to the editor's model while it is visible places the editor over the grid
        // again with placeOver.
        if (txtEdit2.Visible()) wMSFlexGrid2->placeOver(wtxtEdit2);
    });

    // The quick-pick panel.
    const QIcon dinero = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // Quick-pick row i sits at y 244 + 14i, beside the totals frame: an icon, a bold code at
    // kDerecha+16 and a 196-wide description at kDerecha+46.
    for (int i = 0; i < kRapidos; ++i) {
        const int y = 244 + i * 14;
        wImgMP[i] = new QToolButton(solapa);
        wImgMP[i]->setObjectName(ImgMP[i].objectName());
        wImgMP[i]->setGeometry(px(kDerecha, y, 14, 14));
        wImgMP[i]->setIcon(dinero);
        wImgMP[i]->setAutoRaise(true);
        wImgMP[i]->setFocusPolicy(Qt::NoFocus);
        wLblCod[i] = new QLabel(solapa);
        wLblCod[i]->setObjectName(LblCod[i].objectName());
        wLblCod[i]->setGeometry(px(kDerecha + 16, y, 30, 14));
        wLblCod[i]->setFont(negrita);
        vinculo::etiqueta(wLblCod[i], &LblCod[i]);
        wLblMPDesc[i] = new QLabel(solapa);
        wLblMPDesc[i]->setObjectName(LblMPDesc[i].objectName());
        wLblMPDesc[i]->setGeometry(px(kDerecha + 46, y, 196, 14));
        vinculo::etiqueta(wLblMPDesc[i], &LblMPDesc[i]);
        // A description longer still ends in "…" and shows whole as the label's tip.
        connect(&LblMPDesc[i], &Etiqueta::cambio, wLblMPDesc[i], [l = wLblMPDesc[i]] {
            // A description wider than the label is cut with an ellipsis and its full text goes to
            // the tooltip, while one that fits clears the tooltip. Only the widget text is cut;
            // the model keeps the whole description.
            const QString todo = l->text();
            const QString cabe = l->fontMetrics().elidedText(todo, Qt::ElideRight, l->width());
            l->setToolTip(cabe == todo ? QString() : todo);
            if (cabe != todo) l->setText(cabe);
        });
        for (QLabel* l : {wLblCod[i], wLblMPDesc[i]}) {
            l->setCursor(Qt::PointingHandCursor);
            // Presses on either label reach eventFilter, which runs LblCod_Click for row i.
            l->installEventFilter(this);
        }
        // The icon runs ImgMP_Click(i), a different handler from the one the labels run.
        connect(wImgMP[i], &QToolButton::clicked, this, [this, i] { manejador([&] { ImgMP_Click(i); }); });
    }

    FrmTotales = new QGroupBox(QStringLiteral("TOTALES"), solapa);
    FrmTotales->setObjectName(QStringLiteral("FrmTotales"));
    FrmTotales->setGeometry(px(4, 244, 432, 112));
    const struct {
        CajaTexto* caja;
        const char* titulo;
        int x, y;
    } totales[] = {{&TxtTot_Debitos, "Comprobantes                      ", 6, 20},
                   {&TxtTot_Cobrado, "Total Medios de Pago       ", 6, 48},
                   {&TxtTot_Creditos, "Anticipos/N.Creditos Aplicados", 6, 76},
                   {&TxtTot_Descuentos, "Importe Descuentos Otorgados", 220, 20},
                   {&TxtAnticipo, "Anticipo a Generar", 220, 48},
                   {&TxtImporteRecargo, "Importe Recargo ", 220, 76}};
    for (const auto& t : totales) {
        // Titles lose the table's trailing spaces and shrink to 85% of the font so they fit 120 by
        // 22 pixels with word wrap.
        auto* l = new QLabel(QString::fromUtf8(t.titulo).trimmed(), FrmTotales);
        l->setGeometry(px(t.x, t.y, 120, 22));
        l->setWordWrap(true);
        QFont chica = l->font();
        chica.setPointSizeF(chica.pointSizeF() * 0.85);
        l->setFont(chica);
        auto* b = new QLineEdit(FrmTotales);
        b->setObjectName(t.caja->objectName());
        b->setGeometry(px(t.x + 122, t.y, 84, 22));
        b->setAlignment(Qt::AlignRight);
        vinculo::caja(b, t.caja);
    }
    wChkImprimeCobranza = new QCheckBox(QStringLiteral("&Imprimir Recibo"), solapa);
    wChkImprimeCobranza->setObjectName(ChkImprimeCobranza.objectName());
    wChkImprimeCobranza->setGeometry(px(8, 360, 190, 22));
    vinculo::casilla(wChkImprimeCobranza, &ChkImprimeCobranza);
    // Frame2 is created hidden and holds no controls.
    auto* frame2 = new QGroupBox(QStringLiteral("FRAME OCULTO"), solapa);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->hide();
}

// Connects the models and widgets to the dialog's handlers in groups, then installs the key
// preview and the focus order. It must run after both tabs and the buttons exist.
void FrmMvVentasTotales::conectar() {
    // The tab control and its model.
    const auto solapas = [this] {
        for (int t = 0; t < 2; ++t)
            wSSTab1->setTabVisible(t, SSTab1.TabVisible(t));
        // The index is set only when it differs, so no currentChanged fires when the tab control
        // already agrees with the model.
        if (wSSTab1->currentIndex() != SSTab1.Tab()) wSSTab1->setCurrentIndex(SSTab1.Tab());
    };
    solapas();
    connect(&SSTab1, &Solapas::cambio, this, solapas);
    // An operator's tab change goes back to the model only when it differs, which stops a round
    // trip with the lambda above. A t of -1 means no tab is current.
    connect(wSSTab1, &QTabWidget::currentChanged, this, [this](int t) {
        if (t >= 0 && t != SSTab1.Tab()) manejador([&] { SSTab1.setTab(t); });
    });

    // The totals boxes.
    auto* eventos = new EventosTexto(this);
    eventos->GotFocus = [this](QLineEdit* box) {
        // indice gives -1 for any widget outside wTxtFields, and those are ignored.
        const int i = indice(box);
        if (i >= 0) manejador([&] { TxtFields_GotFocus(i); });
    };
    eventos->KeyDown = [this](QLineEdit* box, int& KeyCode, int Shift) {
        const int i = indice(box);
        // Only keys that ClsValidar accepts reach the handler. Those keys are then consumed by
        // zeroing KeyCode, so the box does not act on them as well.
        if (i < 0 || !gTexto().ClsValidar(KeyCode)) return;
        manejador([&] { TxtFields_KeyDown(i, KeyCode, Shift); });
        KeyCode = 0;
    };
    eventos->KeyPress = [](QLineEdit* box, short& KeyAscii) { gTexto().ClsDatosOk(box, KeyAscii); };
    for (QLineEdit* box : std::as_const(wTxtFields)) {
        eventos->vigilar(box);
        box->installEventFilter(this);
    }

    // The grid and its editor.
    connect(wMSFlexGrid2, &platform::FlexGrid::EnterCell, this,
            [this] { manejador([this] { MSFlexGrid2_EnterCell(); }); });
    connect(wMSFlexGrid2, &platform::FlexGrid::LeaveCell, this,
            [this] { manejador([this] { MSFlexGrid2_LeaveCell(); }); });
    connect(wMSFlexGrid2, &platform::FlexGrid::GotFocus, this,
            [this] { manejador([this] { MSFlexGrid2_GotFocus(); }); });
    connect(wMSFlexGrid2, &platform::FlexGrid::DblClick, this,
            [this] { manejador([this] { MSFlexGrid2_DblClick(); }); });
    connect(wMSFlexGrid2, &platform::FlexGrid::KeyPress, this,
            [this](int& KeyAscii) { manejador([&] { MSFlexGrid2_KeyPress(KeyAscii); }); });
    connect(wMSFlexGrid2, &platform::FlexGrid::KeyDown, this,
            [this](int& KeyCode, int Shift) { manejador([&] { MSFlexGrid2_KeyDown(KeyCode, Shift); }); });
    auto* editor = new EventosTexto(this);
    editor->GotFocus = [this](QLineEdit*) { manejador([this] { txtEdit2_GotFocus(); }); };
    // The same rule applies to the grid editor: validated keys go to txtEdit2_KeyDown and are then
    // zeroed.
    editor->KeyDown = [this](QLineEdit*, int& KeyCode, int Shift) {
        if (!gTexto().ClsValidar(KeyCode)) return;
        manejador([&] { txtEdit2_KeyDown(KeyCode, Shift); });
        KeyCode = 0;
    };
    // The editor's handler runs first, and only then does the character go through ClsDatosOk.
    editor->KeyPress = [this](QLineEdit* box, short& KeyAscii) {
        manejador([this] { txtEdit2_KeyPress(); });
        gTexto().ClsDatosOk(box, KeyAscii);
    };
    editor->vigilar(wtxtEdit2);
    wtxtEdit2->installEventFilter(this);

    // The quick entry.
    auto* rapida = new EventosTexto(this);
    rapida->GotFocus = [this](QLineEdit* box) {
        manejador([&] {
            if (box == wTxtAux1)
                TxtAux1_GotFocus();
            else
                TxtAux2_GotFocus();
        });
    };
    // Only TxtAux1 has a KeyDown handler, so keys in TxtAux2 pass through untouched.
    rapida->KeyDown = [this](QLineEdit* box, int&, int) {
        if (box == wTxtAux1) manejador([this] { TxtAux1_KeyDown(); });
    };
    rapida->KeyPress = [this](QLineEdit* box, short& KeyAscii) {
        // An amount takes a comma or a point as its decimal mark.
        if (box == wTxtAux2 && (KeyAscii == ',' || KeyAscii == '.')) {
            const QString simbolo = gTexto().SimboloDec();
            // The typed mark becomes the locale's decimal symbol, or is dropped if the amount
            // already has one. With symbol ',', typing '.' after "12" gives "12,", while typing it
            // after "12,5" adds nothing. Neither handler runs for the mark.
            KeyAscii = box->text().contains(simbolo) ? short(0) : short(simbolo.at(0).unicode());
            return;
        }
        manejador([&] {
            if (box == wTxtAux1)
                TxtAux1_KeyPress(KeyAscii);
            else
                TxtAux2_KeyPress(KeyAscii);
        });
        // Enter commits; it types nothing.
        if (KeyAscii == 13) KeyAscii = 0;
    };
    for (QLineEdit* box : {wTxtAux1, wTxtAux2}) {
        rapida->vigilar(box);
        box->installEventFilter(this);
    }

    // Buttons.
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { manejador([this] { CmdAceptar_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { manejador([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { manejador([this] { Command2_Click(); }); });
    connect(CmdConsulta, &QPushButton::clicked, this, [this] { manejador([this] { CmdConsulta_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { manejador([this] { CmdCancelar_Click(); }); });
    connect(wCmdCargaPercepciones, &QPushButton::clicked, this,
            [this] { manejador([this] { CmdCargaPercepciones_Click(); }); });

    // The dialog sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The order Enter follows through the totals boxes.
    const int orden[] = {34, 33, 32, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 30, 29, 0, 6, 12,
                         14, 15, 16, 1,  2,  13, 10, 11, 3,  4,  5,  27, 28, 35, 36, 9,  7, 8, 37};
    // The chain starts at CmdAceptar, so Tab from Aceptar enters box 34. Every index from 0 to 37
    // appears once here, matching the boxes construirTotales puts in wTxtFields.
    QWidget* anterior = CmdAceptar;
    for (int i : orden) {
        QWidget::setTabOrder(anterior, wTxtFields[i]);
        anterior = wTxtFields[i];
    }
    QWidget::setTabOrder(anterior, wCmdCargaPercepciones);
    QWidget::setTabOrder(wCmdCargaPercepciones, CmdConsulta);
    QWidget::setTabOrder(CmdConsulta, wTxtAux1);
    QWidget::setTabOrder(wTxtAux1, wTxtAux2);
    QWidget::setTabOrder(wTxtAux2, wMSFlexGrid2);
}

// This is a linear search of wTxtFields by widget. It returns -1 when the object is not a totals
// box.
int FrmMvVentasTotales::indice(const QObject* caja) const {
    for (auto it = wTxtFields.cbegin(); it != wTxtFields.cend(); ++it)
        if (it.value() == caja) return it.key();
    return -1;
}

// The Qt key is converted to its VB code and shift mask, and code 0 means no mapping. Only 113,
// 116, 27, and 13 with exactly Shift go to Form_KeyDown (F2, F5, Esc and Shift+Enter in the
// header). Returning true tells the caller that the key is consumed.
bool FrmMvVentasTotales::teclaDelFormulario(QKeyEvent* e) {
    int codigo = platform::vbKeyCode(*e);
    if (codigo == 0) return false;
    const int shift = platform::vbShift(e->modifiers());
    const bool propia = codigo == 113 || codigo == 116 || codigo == 27 || (shift == 1 && codigo == 13);
    if (!propia) return false;
    manejador([&] { Form_KeyDown(codigo, shift); });
    return true;
}

bool FrmMvVentasTotales::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Checking the focus widget makes a key that bubbles up through parent widgets get previewed
    // only once, for the control that received it.
    case QEvent::KeyPress:
        // Key preview: the dialog first, once, for the control that has the focus.
        if (watched == QApplication::focusWidget() && teclaDelFormulario(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // A totals box runs Validate and then LostFocus, each in its own manejador call; the editor
    // and the quick-entry boxes run only their LostFocus handler.
    case QEvent::FocusOut: {
        const int i = indice(watched);
        if (i >= 0) {
            manejador([&] { TxtFields_Validate(i); });
            manejador([&] { TxtFields_LostFocus(i); });
        } else if (watched == wtxtEdit2) {
            manejador([this] { txtEdit2_LostFocus(); });
        } else if (watched == wTxtAux1) {
            manejador([this] { TxtAux1_LostFocus(); });
        } else if (watched == wTxtAux2) {
            manejador([this] { TxtAux2_LostFocus(); });
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A press on a quick-pick code or description runs LblCod_Click for that row and is
        // swallowed, so the label does nothing more with it.
        for (int i = 0; i < kRapidos; ++i)
            if (watched == wLblCod[i] || watched == wLblMPDesc[i]) {
                manejador([&] { LblCod_Click(i); });
                return true;
            }
        break;
    default:
        break;
    }
    // Any event the dialog does not take goes on through QDialog's filter.
    return QDialog::eventFilter(watched, event);
}

bool FrmMvVentasTotales::event(QEvent* event) {
    // Each activation runs Form_Activate first and then posts any key that EncolarTecla left
    // waiting.
    if (event->type() == QEvent::WindowActivate) {
        manejador([this] { Form_Activate(); });
        enviarTeclaPendiente();
    }
    return QDialog::event(event);
}

void FrmMvVentasTotales::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the dialog itself (a posted F2, or no control with the focus).
    if (teclaDelFormulario(event)) return;
    // An Escape the preview left goes no further (no alEscape).
    VentanaDialogo::keyPressEvent(event);
}

void FrmMvVentasTotales::closeEvent(QCloseEvent* event) {
    // Closed by its frame: a cancel.
    manejador([this] { CmdCancelar_Click(); });
    // The event is accepted unconditionally, so the window closes whatever the cancel handler did.
    event->accept();
}

// ---- the window's share of the dialog

void FrmMvVentasTotales::MostrarVentana() {
    // Already on screen: hidden and shown again.
    if (isVisible()) hide();
    platform::showModal(this);
}

void FrmMvVentasTotales::Ocultar() {
    TotalesDialogo::Ocultar();
    // done(0) ends the modal run started by showModal in MostrarVentana, and an already hidden
    // window is left alone.
    if (isVisible()) done(0);
}

void FrmMvVentasTotales::EncolarTecla(int KeyCode) {
    TotalesDialogo::EncolarTecla(KeyCode);
    // The key is for the dialog on screen: posted once it is active (the load may let events
    // through while it reads the database), and handled after the event running then.
    teclaPendiente_ = KeyCode;
    if (isActiveWindow()) enviarTeclaPendiente();
}

void FrmMvVentasTotales::enviarTeclaPendiente() {
    // Zero means no key is waiting.
    if (teclaPendiente_ == 0) return;
    // This maps the VB function-key code onto Qt's F keys, so 113 becomes Qt::Key_F2.
    const int tecla = Qt::Key_F1 + (teclaPendiente_ - 112);
    // The key is cleared before posting, so it is sent once even if the window is activated again.
    teclaPendiente_ = 0;
    // Posting, rather than sending, queues the key until the running event finishes; it then
    // reaches the preview through keyPressEvent.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
}

void FrmMvVentasTotales::AplicarAspecto() {
    ModGlobal::PreparaFormulario(this);
    Utiles().PreparaForm(this, false);
}

bool FrmMvVentasTotales::Enfocar(const QString& control) {
    DialogoPagos::Enfocar(control);
    auto* w = findChild<QWidget*>(control);
    // This returns false when no child has that name, or when the window or control is hidden or
    // disabled. The base call has already run either way.
    if (!w || !isVisible() || !w->isVisible() || !w->isEnabled()) return false;
    w->setFocus();
    return true;
}

void FrmMvVentasTotales::MoverFoco(int KeyCode) {
    DialogoPagos::MoverFoco(KeyCode);
    // After the base call, the key also goes to ClsKeyDown.
    gTexto().ClsKeyDown(KeyCode);
}

// The payment grid's columns are sized with it: a cell shows its sample whole beside its margins.
int FrmMvVentasTotales::AnchoTexto(const QString& texto) const {
    // The text's advance plus the grid's cell margins gives pixels, and kTwipsPerPixel scales that
    // to twips.
    return (QFontMetrics(font()).horizontalAdvance(texto) + platform::FlexGrid::kCellMargins) *
           platform::Grid::kTwipsPerPixel;
}

void FrmMvVentasTotales::DejarPasarEventos() {
    // Lets pending events run during long work; this is why a key can be queued while the window
    // is not yet active.
    platform::doEvents();
}

void registrarDialogoTotales() {
    // Each factory builds the Qt window for its interface: totals, perceptions and the sales form.
    // The payment dialogs are registered after them.
    Fabrica<TotalesDialogo>::registrar([] { return std::make_unique<FrmMvVentasTotales>(); });
    Fabrica<DialogoPercepciones>::registrar([] { return std::make_unique<FrmCargaPercepciones>(); });
    Fabrica<MiembrosVentas>::registrar([] { return std::make_unique<FrmMvVentas>(); });
    registrarDialogosPago();
}
