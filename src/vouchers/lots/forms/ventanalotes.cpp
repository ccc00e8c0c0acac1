/*
 * Builds the window shared by the lot dialogs, converting twip geometry to pixels, and wraps each
 * widget handler in sinManejador so a platform::Error is shown rather than leaving the event loop.
 * Typing on the grid goes to EditorLotes, which decides whether the editor opens; abreCaja then
 * copies field, limit, tag, text and caret into the QLineEdit and places it over the cell. Keys in
 * the box go to EditKeyCode, and its Foco result decides where focus goes. Grid focus, leaving a
 * cell, the toolbar and accept all settle a pending value first. The dialog's ocultado signal ends
 * the window with the matching result.
 */
#include "vouchers/lots/forms/ventanalotes.h"

#include "vouchers/lots/dialogolotes.h"

#include "platform/grid/grid.h"
#include "platform/utiles.h"
#include "platform/widgets/flexgrid.h"
#include "shell/forms/aspectoformulario.h"
#include "shell/forms/caja.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

using platform::FlexGrid;

namespace {

constexpr int kTwips = platform::Grid::kTwipsPerPixel;

QRect twips(int x, int y, int w, int h) {
    // Integer division: each coordinate is truncated to whole pixels.
    return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}

// Runs a handler at the event loop's boundary: no error goes past it.
template <typename F> void sinManejador(F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        // Only platform::Error is caught here; other exceptions pass on.
        Utiles().MuestraError(e);
    }
}

// Icons are picked by button index modulo 3, so a fourth button would reuse the first icon.
const QStyle::StandardPixmap kIconos[] = {QStyle::SP_ArrowDown, QStyle::SP_DialogResetButton,
                                          QStyle::SP_BrowserReload};

} // namespace

VentanaLotes::VentanaLotes(DialogoLotes& dialogo, const QStringList& botones, const QString& aceptar,
                           QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), dialogo_(dialogo), editor_(dialogo),
      medidor_(this) {
    setObjectName(dialogo.objectName());
    setFixedSize(6675 / kTwips, 4005 / kTwips);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(0, 0, width(), 420 / kTwips);
    Toolbar1->setIconSize(QSize(16, 16));
    for (int i = 0; i < botones.size(); ++i) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(kIconos[i % 3]), botones.at(i));
        a->setToolTip(botones.at(i));
        connect(a, &QAction::triggered, this,
                [this, i] { sinManejador([&] { Toolbar1_ButtonClick(i + 1); }); });
    }

    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    lblArticulo->setObjectName(QStringLiteral("lblArticulo"));
    lblArticulo->setGeometry(twips(0, 480, 6615, 255));
    lblArticulo->setAlignment(Qt::AlignCenter);
    lblArticulo->setAutoFillBackground(true);
    QPalette p = lblArticulo->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    lblArticulo->setPalette(p);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(9);
    f.setItalic(true);
    lblArticulo->setFont(f);

    // The widget is given the dialog's own platform::Grid, the one the dialog's logic reads and
    // writes.
    MSFlexGrid1 = new FlexGrid(this, &dialogo.MSFlexGrid1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twips(0, 720, 6615, 2895));

    TxtEdit = new QLineEdit(this);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setGeometry(twips(1080, 1350, 855, 285));
    TxtEdit->setFrame(false);
    // Hidden until the editor opens; only muestraCaja shows it.
    TxtEdit->hide();

    CmdAceptar = new QPushButton(aceptar, this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(1080, 3690, 1695, 300));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(3720, 3690, 1695, 300));
    // Enter belongs to the grid and its editor; only a focused button takes it.
    CmdCancelar->setAutoDefault(false);

    eventos_ = new EventosTexto(this);
    eventos_->KeyDown = [this](QLineEdit*, int& KeyCode, int Shift) {
        sinManejador([&] { TxtEdit_KeyDown(KeyCode, Shift); });
    };
    eventos_->KeyPress = [this](QLineEdit*, short& KeyAscii) {
        sinManejador([&] { TxtEdit_KeyPress(KeyAscii); });
    };
    // Only TxtEdit's keys reach the two handlers set above.
    eventos_->vigilar(TxtEdit);

    connect(MSFlexGrid1, &FlexGrid::KeyDown, this,
            [this](int& KeyCode, int Shift) { sinManejador([&] { MSFlexGrid1_KeyDown(KeyCode, Shift); }); });
    connect(MSFlexGrid1, &FlexGrid::KeyPress, this,
            [this](int& KeyAscii) { sinManejador([&] { MSFlexGrid1_KeyPress(KeyAscii); }); });
    connect(MSFlexGrid1, &FlexGrid::LeaveCell, this,
            [this] { sinManejador([this] { MSFlexGrid1_LeaveCell(); }); });
    connect(MSFlexGrid1, &FlexGrid::GotFocus, this,
            [this] { sinManejador([this] { MSFlexGrid1_GotFocus(); }); });
    connect(CmdAceptar, &QPushButton::clicked, this,
            [this] { sinManejador([this] { CmdAceptar_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this,
            [this] { sinManejador([this] { CmdCancelar_Click(); }); });
    connect(&dialogo, &DialogoLotes::ocultado, this,
            [this](bool aceptado) { done(aceptado ? Accepted : Rejected); });

    // Runs last, after every child widget exists.
    Form_Load();
}

int VentanaLotes::MedidorCelda::TextWidth(const QString& texto) const {
    // Adds the cell margins, converted to twips, to the font width, so a column sized to its
    // widest text does not clip it.
    return MedidorFuente::TextWidth(texto) + FlexGrid::kCellMargins * kTwips;
}

VentanaLotes::~VentanaLotes() {
    // Clears the dialog's pointer only while it still points here, so the dialog is not left
    // holding a destroyed measurer.
    if (dialogo_.medidor == &medidor_) dialogo_.medidor = nullptr;
}

void VentanaLotes::Form_Load() {
    Utiles().PreparaForm(this, false);
    ModGlobal::PreparaFormulario(this);
}

void VentanaLotes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(dialogo_.Caption);
    lblArticulo->setText(dialogo_.lblArticulo);
    // The columns take the width of their texts in this window's font.
    dialogo_.medidor = &medidor_;
    sinManejador([this] { dialogo_.AjustaAnchoColumnas(); });
    MSFlexGrid1->setFocus();
}

// ---- the floating editor

void VentanaLotes::muestraCaja() {
    if (!editor_.TxtEdit.Visible) {
        TxtEdit->hide();
        return;
    }
    // placeOver puts the box on the grid's current cell.
    MSFlexGrid1->placeOver(TxtEdit);
    TxtEdit->show();
    TxtEdit->setFocus();
}

void VentanaLotes::abreCaja() {
    const EditorCelda& c = editor_.TxtEdit;
    caja::setDataField(TxtEdit, c.DataField);
    caja::setMaxLength(TxtEdit, c.MaxLength);
    caja::setTag(TxtEdit, c.Tag);
    TxtEdit->setText(c.Text);
    TxtEdit->setCursorPosition(editor_.SelStart);
    muestraCaja();
}

namespace {
constexpr int kEsc = 27;
}

// Esc is the cancel button's, wherever the focus is.
void VentanaLotes::MSFlexGrid1_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != kEsc) return;
    // The code is zeroed so later handling of this key sees nothing.
    KeyCode = 0;
    CmdCancelar_Click();
}

void VentanaLotes::MSFlexGrid1_KeyPress(int& KeyAscii) {
    // While the editor is open, keys reaching the grid do not reopen it.
    if (editor_.TxtEdit.Visible) return;
    if (!editor_.MsflexGridEdt(KeyAscii)) return;
    // The key is consumed, because its character already became the editor's text.
    KeyAscii = 0;
    abreCaja();
}

void VentanaLotes::MSFlexGrid1_GotFocus() {
    // A click on the grid writes the pending value only when it passes the validation; a
    // refused one has been told to the operator and is dropped.
    if (!editor_.TxtEdit.Visible) return;
    // A refused value is dropped by Cerrar, and the cell keeps its old text.
    if (!editor_.Confirmar(TxtEdit->text())) editor_.Cerrar();
    TxtEdit->hide();
}

void VentanaLotes::MSFlexGrid1_LeaveCell() {
    // Leaving a cell settles a pending value in the same way as a click on the grid.
    MSFlexGrid1_GotFocus();
}

void VentanaLotes::TxtEdit_KeyPress(short& KeyAscii) {
    gTexto().ClsDatosOk(TxtEdit, KeyAscii);
}

void VentanaLotes::TxtEdit_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == kEsc) {
        // Esc in the box cancels the whole dialog, as it does on the grid.
        MSFlexGrid1_KeyDown(KeyCode, Shift);
        return;
    }
    // Keys for which ClsValidar returns false stay with the box.
    if (!gTexto().ClsValidar(KeyCode)) return;
    // The key is kept, then zeroed in the event, so it is handled only here.
    const int tecla = KeyCode;
    KeyCode = 0;
    switch (editor_.EditKeyCode(tecla, TxtEdit->text())) {
    case EditorLotes::Foco::Editor:
        // A refused value, or a key that is not a navigation key, leaves focus in the box.
        TxtEdit->setFocus();
        break;
    case EditorLotes::Foco::Grilla:
        TxtEdit->hide();
        MSFlexGrid1->setFocus();
        break;
    case EditorLotes::Foco::Aceptar:
        TxtEdit->hide();
        CmdAceptar->setFocus();
        break;
    }
}

bool VentanaLotes::confirmaPendiente() {
    if (!editor_.TxtEdit.Visible) return true;
    if (!editor_.Confirmar(TxtEdit->text())) {
        // Focus goes back to the box so the operator can correct the refused value.
        TxtEdit->setFocus();
        return false;
    }
    TxtEdit->hide();
    return true;
}

// ---- toolbar and buttons

void VentanaLotes::Toolbar1_ButtonClick(int Boton) {
    if (!confirmaPendiente()) return;
    botonToolbar(Boton);
}

void VentanaLotes::CmdAceptar_Click() {
    if (!confirmaPendiente()) return;
    dialogo_.CmdAceptar_Click();
}

void VentanaLotes::CmdCancelar_Click() {
    // Cancel drops any pending value without validating it.
    editor_.Cerrar();
    TxtEdit->hide();
    dialogo_.CmdCancelar_Click();
}

void VentanaLotes::reject() {
    // Goes through the same path as the cancel button, so the dialog decides the outcome and
    // reports it through ocultado.
    sinManejador([this] { CmdCancelar_Click(); });
}
