/*
 * The main window of the daily rate table, with a day view where the operator loads a date and
 * types the rates of currencies 2 to 5, a history tab with a grid, a toolbar and the
 * automatic-rate switch. The constructor only builds and wires the controls, each handler wrapped
 * so its errors become messages, and Form_Load then opens the session, fills missing days and
 * loads today. The day view keeps diaMostrado_, IdCotizacionCargada and textosCargados_ (the box
 * texts as last loaded or saved); saving and closing compare the boxes against them. Saving goes
 * through Cotizaciones, and a saved change on today's date opens FrmConfirmaCotizar for the
 * article costs.
 */
#include "rates/forms/frmtacotizacion.h"

#include "rates/cotizaciones.h"
#include "rates/forms/frmconfirmacotizar.h"
#include "rates/pasostasas.h"
#include "rates/remota.h"
#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "platform/widgets/flexgrid.h"
#include "shell/forms/aspectoformulario.h"
#include "shell/forms/caja.h"
#include "shell/forms/eventostexto.h"
#include "shell/forms/skinframework.h"
#include "shell/forms/utilvex.h"
#include "shell/modglobal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ModGlobal {
// ConsultarCampo hands this to PideFecha and, when that returns true, copies its text into the
// active box.
QString gFechaElegida;
}

namespace {

using platform::FlexGrid;
namespace mb = platform::mb;

// Every twip figure below is divided by this with integer division, so a remainder smaller than
// one pixel is dropped.
constexpr int kTwips = platform::Grid::kTwipsPerPixel;
// Controls on a tab were placed below the tab strip, which Qt's pages leave out.
constexpr int kAltoSolapa = 330;

// Each of the four figures is converted on its own, so a rectangle's right edge can differ by a
// pixel from converting its right side.
QRect twips(int x, int y, int w, int h) {
    return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}
// Positions on a tab were measured from the top of the whole tab control; e.g. Frame1 drawn at 375
// lands 45 twips below the top of its page.
QRect twipsEnSolapa(int x, int y, int w, int h) {
    return twips(x, y - kAltoSolapa, w, h);
}

// The value packs red in the lowest byte, green in the next and blue in the third; e.g. 0xC00000
// gives red 0, green 0, blue 0xC0.
QColor color(qint32 vb) {
    return QColor(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF);
}

// Base is the colour a line edit paints behind its text, Window the one other widgets fill with;
// both are set so any widget shows it.
void pintarFondo(QWidget* w, qint32 vb) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color(vb));
    p.setColor(QPalette::Window, color(vb));
    w->setPalette(p);
}

// A plain coloured block used as drawing; without autoFillBackground the palette colour would
// never be painted. The parent owns and deletes it.
QFrame* rectangulo(QWidget* parent, const QRect& r, qint32 vb) {
    auto* f = new QFrame(parent);
    f->setGeometry(r);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color(vb));
    f->setPalette(p);
    return f;
}

// An error in a handler that has no error routine of its own: the operator sees it and the
// handler stops, instead of the program ending.
template <typename F> void sinManejador(F&& f) {
    // Exceptions that are neither of the two types below are not caught and leave the handler.
    try {
        f();
    } catch (const platform::PasoAbandonado&) {
        // Told where it happened; the operator chose to leave.
    } catch (const platform::Error& e) {
        // Only the description is shown; the error number is not.
        platform::msgBox(e.description(), mb::Critical, QStringLiteral("Aviso al operador"));
    }
}

// The date box is filled with this text and grabarCajas compares the box with it as text, so both
// must come from the same formatting.
QString hoy() {
    return platform::formatDate(platform::clock::today());
}

// A toolbar switch turned on while the date box has the focus and off when it leaves; Form_Load
// also turns it off at start.
constexpr quint32 kSwitchFecha = 0x6803000E;
// The toolbar key that reads the history again.
const QString kRecargar = QStringLiteral("CANCELAR");

} // namespace

// Building the window reads no data; the day view and the history are filled by Form_Load. The
// fixed size set here may still grow when the toolbar needs more room.
FrmTaCotizacion::FrmTaCotizacion(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmTaCotizacion"));
    setWindowTitle(QStringLiteral("Tabla diaria de Cotización"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(9360 / kTwips, 4425 / kTwips);

    Utilvex1 = new Utilvex(this);
    Utilvex1->setObjectName(QStringLiteral("Utilvex1"));
    Utilvex1->setGeometry(twips(0, 0, 9855, 975));

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // A little wider than drawn: the caption is set in a wider font than the original's.
    Frame3->setGeometry(twips(6780, 0, 2550, 735));
    cmdObtenerCot = new QPushButton(QStringLiteral("&Obtener Cotizacion Actual"), Frame3);
    cmdObtenerCot->setObjectName(QStringLiteral("cmdObtenerCot"));
    cmdObtenerCot->setGeometry(twips(60, 120, 2430, 345));
    Label3 = new QLabel(QStringLiteral("..."), Frame3);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twips(240, 480, 2055, 240));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twips(-105 + 120, 960, 9345 - 120, 3045));
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    // Each control has its own access key: Alt+C is the load button's.
    SSTab1->addTab(tab0, QStringLiteral("Cotización del &Día"));
    SSTab1->addTab(tab1, QStringLiteral("Cotización &Histórica"));

    // ---- day view
    Frame1 = new QGroupBox(QStringLiteral(" Fecha de la Cotización "), tab0);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsEnSolapa(105, 375, 9000, 825));
    Label2 = new QLabel(QStringLiteral("Ingrese la fecha de la cotización a visualizar:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(270, 375, 5025, 315));
    auto* fecha = new QLineEdit(Frame1);
    fecha->setObjectName(QStringLiteral("TxtFields0"));
    fecha->setGeometry(twips(5280, 330, 1950, 300));
    fecha->setAlignment(Qt::AlignCenter);
    // Ten characters, room for a short date typed with its separators.
    caja::setMaxLength(fecha, 10);
    // ConsultarCampo opens the date picker only for a box whose tag is "Fecha".
    caja::setTag(fecha, QStringLiteral("Fecha"));
    caja::setDataField(fecha, QStringLiteral("Fecha"));
    TxtFields[0] = fecha;
    cmdCargar = new QPushButton(QStringLiteral("&Cargar Cotización"), Frame1);
    cmdCargar->setObjectName(QStringLiteral("cmdCargar"));
    cmdCargar->setGeometry(twips(7290, 330, 1600, 300));

    Frame2 = new QGroupBox(QStringLiteral(" Cotización "), tab0);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsEnSolapa(210, 1200, 8895, 1590));
    // A grey panel behind the labels and boxes, with a coloured band across its top that the white
    // labels sit on.
    rectangulo(Frame2, twips(135, 270, 8625, 1230), 0xC0C0C0);
    rectangulo(Frame2, twips(135, 270, 8625, 360), 0xC00000);
    // Labels and boxes share these left edges and widths, so each label stands over its box.
    const int xs[4] = {135, 2415, 4575, 6750};
    const int anchos[4] = {2280, 2160, 2175, 2010};
    // Step i serves Moneda(i+2): label lblMoneda[i], box TxtFields[i+1]; so a box index plus 1 is
    // its currency code, e.g. TxtFields[2] holds Moneda3.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QStringLiteral("Moneda") + QString::number(i + 2), Frame2);
        l->setObjectName(QStringLiteral("lblMoneda") + QString::number(i + 2));
        l->setGeometry(twips(xs[i], 330, anchos[i], 255));
        l->setAlignment(Qt::AlignCenter);
        QFont lf(QStringLiteral("Arial"));
        lf.setPointSizeF(8.25);
        lf.setBold(true);
        l->setFont(lf);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        lblMoneda[i] = l;

        auto* t = new QLineEdit(Frame2);
        t->setObjectName(QStringLiteral("TxtFields") + QString::number(i + 1));
        t->setGeometry(twips(xs[i], 900, anchos[i], 300));
        t->setAlignment(Qt::AlignCenter);
        caja::setDataField(t, QStringLiteral("Moneda") + QString::number(i + 2));
        // The grey of a rate box without the focus; TxtFields_LostFocus paints the same value
        // back.
        pintarFondo(t, 0xE0E0E0);
        TxtFields[i + 1] = t;
        // A one-pixel line left of every column but the first, separating the four rates.
        if (i > 0)
            rectangulo(Frame2, QRect(xs[i] / kTwips - 1, 285 / kTwips, 1, (1485 - 285) / kTwips), 0x808080);
    }

    // ---- history
    MSFlexGrid1 = new FlexGrid(tab1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twipsEnSolapa(90, 375, 9000, 2580));
    MSFlexGrid1->grid().setName(QStringLiteral("MSFlexGrid1"));
    // Seven columns: the rate columns start at kPrimeraColumnaTasa, as the grid helpers in
    // Cotizaciones expect.
    MSFlexGrid1->grid().setCols(Cotizaciones::kColumnasHistorico);
    MSFlexGrid1->grid().setFixedCols(0);
    MSFlexGrid1->grid().setCol(0);
    // A hidden frameless editor the size of one cell, kept separate from the day view's boxes.
    TxtEdit = new QLineEdit(tab1);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->resize(855 / kTwips, 285 / kTwips);
    TxtEdit->setFrame(false);
    TxtEdit->hide();

    Label1 =
        new QLabel(QStringLiteral("La cotizacion expresada está referida a la unidad de la Moneda."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120, 4080, 5460, 255));
    Check1 = new QCheckBox(QStringLiteral("Obtener Cotizacion &Automaticamente"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips(5640, 4080, 3660, 255));
    // Utilvex1 spans the full width and overlaps the frame; raising keeps the frame's button on
    // top and clickable.
    Frame3->raise();
    // The toolbar's captions are words, wider than the original's pictures: when they would run
    // under the frame of the central server's button, the window grows and the frame moves right.
    const int sobra = Utilvex1->sizeHint().width() - Frame3->x();
    // E.g. a toolbar wanting 500 pixels with the frame at x 452 gives 48: the window, the toolbar
    // and the frame all shift by 48.
    if (sobra > 0) {
        setFixedSize(width() + sobra, height());
        Utilvex1->resize(Utilvex1->width() + sobra, Utilvex1->height());
        Frame3->move(Frame3->x() + sobra, Frame3->y());
    }

    SkinFramework1 = new SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    // ---- events
    connect(Utilvex1, &Utilvex::ClickBoton, this, &FrmTaCotizacion::Utilvex1_ClickBoton);
    // toggled also fires when Form_Load sets the box from the setting and the state changes, so
    // Check1_Click then writes the same value back.
    connect(Check1, &QCheckBox::toggled, this, [this] { sinManejador([this] { Check1_Click(); }); });
    connect(cmdObtenerCot, &QPushButton::clicked, this,
            [this] { sinManejador([this] { cmdObtenerCot_Click(); }); });
    // Not wrapped here: cmdCargar_Click wraps its own work.
    connect(cmdCargar, &QPushButton::clicked, this, &FrmTaCotizacion::cmdCargar_Click);
    // previa is the tab shown before the change, handed to SSTab1_Click; it starts at 0 because
    // the window opens on the day tab.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this, previa = 0](int actual) mutable {
        sinManejador([&] { SSTab1_Click(previa); });
        previa = actual;
    });

    eventos_ = new EventosTexto(this);
    // KeyCode is passed on by reference, so the handler may change the key the box goes on to see.
    eventos_->KeyDown = [this](QLineEdit* box, int& KeyCode, int Shift) {
        sinManejador([&] { TxtFields_KeyDown(indice(box), KeyCode, Shift); });
    };
    eventos_->KeyPress = [this](QLineEdit* box, short& KeyAscii) {
        sinManejador([&] { TxtFields_KeyPress(indice(box), KeyAscii); });
    };
    eventos_->GotFocus = [this](QLineEdit* box) { sinManejador([&] { TxtFields_GotFocus(indice(box)); }); };
    for (QLineEdit* box : TxtFields) {
        eventos_->vigilar(box);
        // The filter is what turns each box's FocusOut into TxtFields_LostFocus.
        box->installEventFilter(this);
    }

    auto* editor = new EventosTexto(this);
    editor->KeyDown = [this](QLineEdit*, int& KeyCode, int Shift) { TxtEdit_KeyDown(KeyCode, Shift); };
    editor->KeyPress = [this](QLineEdit*, short& KeyAscii) {
        sinManejador([&] { TxtEdit_KeyPress(KeyAscii); });
    };
    editor->vigilar(TxtEdit);
    TxtEdit->installEventFilter(this);

    // Enter on a focused button presses it, as Space does.
    for (QPushButton* b : {cmdCargar, cmdObtenerCot})
        b->installEventFilter(this);

    connect(MSFlexGrid1, &FlexGrid::KeyPress, this,
            [this](int& KeyAscii) { sinManejador([&] { MSFlexGrid1_KeyPress(KeyAscii); }); });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this,
            [this] { sinManejador([this] { MSFlexGrid1_DblClick(); }); });
    connect(MSFlexGrid1, &FlexGrid::LeaveCell, this,
            [this] { sinManejador([this] { MSFlexGrid1_LeaveCell(); }); });
    connect(MSFlexGrid1, &FlexGrid::GotFocus, this,
            [this] { sinManejador([this] { MSFlexGrid1_GotFocus(); }); });
}

// A linear search over the boxes; -1 for a box that is not one of them, which eventFilter then
// ignores.
int FrmTaCotizacion::indice(const QLineEdit* box) const {
    for (auto it = TxtFields.cbegin(); it != TxtFields.cend(); ++it)
        if (it.value() == box) return it.key();
    return -1;
}

// Twelve 'A's in this font, converted back to twips because InicializaGrid and AsignarExistentes
// take the width in twips.
int FrmTaCotizacion::anchoFecha() const {
    return QFontMetrics(font()).horizontalAdvance(QString(12, QLatin1Char('A'))) * kTwips;
}

// Enter on a watched button clicks it and is consumed; FocusOut runs the matching LostFocus
// handler and then still goes on to the widget.
bool FrmTaCotizacion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* boton = qobject_cast<QPushButton*>(watched);
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (boton && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            boton->click();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == TxtEdit) {
            sinManejador([this] { TxtEdit_LostFocus(); });
        } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            const int i = indice(box);
            if (i >= 0) sinManejador([&] { TxtFields_LostFocus(i); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- load, unload, toolbar

void FrmTaCotizacion::Form_Load() {
    // The session must be started before any setting is read or any row is touched below.
    ModGlobal::PreparaFormulario(this);
    Utiles().PreparaForm(this);
    QString conexion;
    int cursor = 3;
    ModGlobal::IniciarAplicacion(false, pLineaComandos, conexion, cursor);
    // Without a session the program has been told to end.
    if (!ModGlobal::gDB.gOpenFlag) return;
    ModGlobal::AplicarSkin(this);
    // Compared as it stands, without trimming: " SI" is not "SI".
    if (ModGlobal::Cfg(QStringLiteral("UsaMultilesMonedas"))
            .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0)
        CrearDiasCotizacion(Utiles().TextoAEntero(ModGlobal::Cfg(QStringLiteral("Periodo"))));
    // The window already starts on tab 0, so this emits no tab change and the history is not read
    // here.
    SSTab1->setCurrentIndex(0);
    TxtFields[0]->setText(hoy());
    cmdCargar_Click();
    // Wrapped on its own, so a grid failure is told and the rest of the loading still runs.
    sinManejador([this] { InicializaGrid(); });
    // These toolbar switches start off; the one in kSwitchFecha comes on again whenever the date
    // box takes the focus.
    for (quint32 id :
         {0x68030010u, 0x6803000Cu, 0x68030011u, 0x6803000Fu, 0x6803000Du, 0x6803000Eu, 0x6803000Bu})
        Utilvex1->setInterruptor(id, false);
    Check1->setChecked(ModGlobal::Cfg(QStringLiteral("COTIZACION_AUTO"))
                           .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0);
    // Typing works at once: the first rate has the focus when the window opens.
    TxtFields[1]->setFocus();
}

// Runs once: descargado_ makes a later call return at once and stops closeEvent from asking about
// unsaved rates again. Closing this window ends the program.
void FrmTaCotizacion::Form_Unload() {
    if (descargado_) return;
    descargado_ = true;
    hide();
    platform::endProgram();
}

// The rates have already been saved, so the close must not ask about them.
void FrmTaCotizacion::descargar() {
    guardarAlSalir_ = false;
    close();
}

// No leaves the typed rates unsaved; Cancel, or Yes with a save that fails, keeps the window open.
void FrmTaCotizacion::closeEvent(QCloseEvent* event) {
    // Rates typed and not saved are not dropped without a word.
    if (guardarAlSalir_ && !descargado_ && !cajasModificadas().isEmpty()) {
        const int r =
            platform::msgBox(QStringLiteral("Hay cotizaciones modificadas sin grabar. ¿Desea grabarlas?"),
                             mb::YesNoCancel | mb::Question, QStringLiteral("Aviso al usuario"));
        if (r == platform::answer::Cancel || (r == platform::answer::Yes && !ActualizarDatos())) {
            event->ignore();
            return;
        }
    }
    // Reset so that a later close asks again.
    guardarAlSalir_ = true;
    event->accept();
    Form_Unload();
}

// Exact comparison with the text as loaded, so "350,50" over a loaded "350,5" counts as changed;
// returns the box indexes 1 to 4.
QList<int> FrmTaCotizacion::cajasModificadas() const {
    QList<int> cambiadas;
    for (int i = 1; i <= 4; ++i)
        if (TxtFields[i]->text() != textosCargados_[size_t(i - 1)]) cambiadas << i;
    return cambiadas;
}

// Nothing typed means nothing to save, and counts as success.
bool FrmTaCotizacion::ActualizarDatos() {
    const QList<int> cambiadas = cajasModificadas();
    if (cambiadas.isEmpty()) return true;
    return grabarCajas(cambiadas);
}

// All four boxes are written together whichever ones are listed; the list only chooses the
// currency for the cost confirmation.
bool FrmTaCotizacion::grabarCajas(const QList<int>& cajas) {
    // On failure the snapshot is kept, so the boxes still count as changed.
    if (!GrabarCotizacion()) return false;
    for (int i = 1; i <= 4; ++i)
        textosCargados_[size_t(i - 1)] = TxtFields[i]->text();
    // The costs follow every rate of the day at once: one confirmation, however many rates changed.
    if (hoy().compare(TxtFields[0]->text(), Qt::CaseInsensitive) == 0 && !cajas.isEmpty())
        confirmarCostos(QString::number(cajas.last() + 1));
    return true;
}

// Keys are compared in upper case; an error numbered 5 is dropped without a message.
void FrmTaCotizacion::Utilvex1_ClickBoton(const QString& Boton) {
    try {
        const QString clave = Boton.toUpper();
        if (clave == QStringLiteral("GRABAR")) {
            // A rate typed without Enter is saved before the window goes; a failed save keeps it open.
            if (!ActualizarDatos()) return;
            descargar();
        } else if (clave == QStringLiteral("CONSULTAR")) {
            ConsultarCampo();
        } else if (clave == QStringLiteral("CERRAR")) {
            // Goes through closeEvent, which asks about unsaved rates.
            close();
        } else if (clave == kRecargar) {
            InicializaGrid();
            AsignarExistentes();
        }
    } catch (const platform::Error& e) {
        if (e.number() != 5)
            platform::msgBox(e.description(), mb::Critical, QStringLiteral("Aviso al operador"));
    }
}

// Only the date box carries a tag, so on a rate box this does nothing.
void FrmTaCotizacion::ConsultarCampo() {
    if (!TextoActivo) return;
    const QString tag = caja::Tag(TextoActivo);
    if (tag.isEmpty()) return;
    if (tag.compare(QStringLiteral("Fecha"), Qt::CaseInsensitive) == 0) {
        // Cancel leaves the box as it was.
        if (Utiles().PideFecha(ModGlobal::gFechaElegida)) TextoActivo->setText(ModGlobal::gFechaElegida);
    }
}

// The switch is saved at once as the setting COTIZACION_AUTO, "SI" or "NO".
void FrmTaCotizacion::Check1_Click() {
    ModGlobal::GrabaDfg(QStringLiteral("COTIZACION_AUTO"),
                        Check1->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"), QString(), false,
                        QStringLiteral("DATOS"), true, false);
}

void FrmTaCotizacion::cmdObtenerCot_Click() {
    Label3->setText(QStringLiteral("Actualizando..."));
    Label3->adjustSize();
    // The day view is reloaded whether or not the refresh succeeded.
    const bool hecho = ModGlobal::ActualizarCotizacionRemota(true, false);
    cmdCargar_Click();
    // Today's row may have changed under the history grid.
    if (SSTab1->currentIndex() == 1) AsignarExistentes();
    // A refresh that failed has said why; the label does not say it finished.
    Label3->setText(hecho ? QStringLiteral("Finalizado.") : QStringLiteral("No actualizado."));
    Label3->adjustSize();
}

// ---- day view

void FrmTaCotizacion::cmdCargar_Click() {
    // A failing day is followed by today's; should today fail too, the boxes stay as they are.
    sinManejador([this] { cargarDia(2); });
}

// The labels are read first, so a box whose code has no currency is disabled before any rate lands
// in it. intentos bounds the retries: with 2 a failing date is replaced by today and tried once
// more; a second failure calls with 1 and stops.
void FrmTaCotizacion::cargarDia(int intentos) {
    for (int i = 0; i < 4; ++i) {
        lblMoneda[i]->setText(Cotizaciones::DescripcionMoneda(QString::number(i + 2)));
        // A box without a currency takes no rate; its tip says why it is grey.
        const bool conMoneda = !platform::trimBlanks(lblMoneda[i]->text()).isEmpty();
        TxtFields[i + 1]->setEnabled(conMoneda);
        TxtFields[i + 1]->setToolTip(conMoneda ? QString()
                                               : QStringLiteral("No hay moneda con el código ") +
                                                     QString::number(i + 2) +
                                                     QStringLiteral(": no se ingresa cotización."));
    }
    try {
        const QDate pedido = Cotizaciones::LeerFecha(TxtFields[0]->text());
        // A row found is shown and kept as the day shown.
        if (const auto dia = Cotizaciones::LeerDia(pedido)) {
            mostrarTasas(pedido, dia->id, dia->tasas);
            return;
        }
        platform::msgBox(QStringLiteral("Cotización no encontrada con la fecha establecida!!!"),
                         mb::Information, QStringLiteral("Aviso al usuario"));
        // The day shown before stays, with its rates as stored (today, new and empty, when none
        // was shown): what is typed next lands on the day the date box shows.
        const QDate dia = diaMostrado_.value_or(platform::clock::today());
        TxtFields[0]->setText(platform::formatDate(dia));
        if (const auto guardado = Cotizaciones::LeerDia(dia))
            mostrarTasas(dia, guardado->id, guardado->tasas);
        else
            mostrarTasas(dia, 0, QStringList{QString(), QString(), QString(), QString()});
    } catch (const platform::Error& e) {
        // An unreadable date or a rate without a value lands here; the message names it.
        platform::msgBox(e.description(), mb::Information, QStringLiteral("Aviso al Usuario"));
        TxtFields[0]->setText(hoy());
        if (intentos > 1) cargarDia(intentos - 1);
    }
}

// Each rate goes into the box found by its data field, and the snapshot gets the same text, so
// freshly loaded boxes never count as changed. A short list leaves the missing boxes empty.
void FrmTaCotizacion::mostrarTasas(const QDate& dia, qint32 id, const QStringList& tasas) {
    diaMostrado_ = dia;
    IdCotizacionCargada = id;
    for (int i = 0; i < 4; ++i) {
        const short n = gTexto().ClsID(QStringLiteral("Moneda") + QString::number(i + 2), TxtFields);
        TxtFields[n]->setText(tasas.value(i));
        textosCargados_[size_t(n - 1)] = tasas.value(i);
    }
}

// The date box turns on its toolbar switch while it has the focus; a rate box turns white.
// Selecting all lets typing replace the whole value.
void FrmTaCotizacion::TxtFields_GotFocus(int Index) {
    QLineEdit* box = TxtFields.value(Index);
    if (!box) return;
    TextoActivo = box;
    if (Index == 0) {
        pintarFondo(box, 0xFFFF00);
        Utilvex1->setInterruptor(kSwitchFecha, true);
    } else {
        pintarFondo(box, 0xFFFFFF);
    }
    box->selectAll();
}

// Undoes what TxtFields_GotFocus did for the same box.
void FrmTaCotizacion::TxtFields_LostFocus(int Index) {
    QLineEdit* box = TxtFields.value(Index);
    if (!box) return;
    if (Index == 0) {
        pintarFondo(box, 0xFFFFFF);
        Utilvex1->setInterruptor(kSwitchFecha, false);
    } else {
        pintarFondo(box, 0xE0E0E0);
    }
}

void FrmTaCotizacion::TxtFields_KeyPress(int Index, short& KeyAscii) {
    // The key is passed by reference, so ClsDatosOk can change it before the box sees it.
    gTexto().ClsDatosOk(TxtFields.value(Index), KeyAscii);
}

// Enter on a rate box compares it with grid column Index+2, e.g. box 1 with "3", Moneda2. On a new
// day, with ID 0, there is no row, so any value counts as changed and the day is saved.
void FrmTaCotizacion::TxtFields_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    QLineEdit* box = TxtFields.value(Index);
    if (box && KeyCode == 13 &&
        caja::DataField(box).contains(QStringLiteral("Moneda"), Qt::CaseInsensitive)) {
        if (CotizacionModificada(QString::number(IdCotizacionCargada), box->text(),
                                 QString::number(Index + 2))) {
            // A save that failed has been told: the focus stays on the box and nothing follows.
            if (!grabarCajas({Index})) return;
        }
    }
    // Reached for every key except Enter after a failed save.
    gTexto().ClsKeyDown(KeyCode);
}

bool FrmTaCotizacion::CotizacionModificada(const QString& Id, const QString& Valor, const QString& Columna) {
    return Cotizaciones::CotizacionModificada(Id, Valor, Columna);
}

// An unreadable date or no day shown passes this check; Cotizaciones::GrabarCotizacion then
// refuses the date with its own message.
bool FrmTaCotizacion::GrabarCotizacion() {
    const QString fecha = TxtFields[gTexto().ClsID(QStringLiteral("FECHA"), TxtFields)]->text();
    // The boxes hold the rates of the day shown: a date typed over it and not loaded would get
    // that other day's rates.
    const auto escrita = platform::parseDateTime(fecha);
    if (diaMostrado_ && escrita && escrita->date() != *diaMostrado_) {
        platform::msgBox(QStringLiteral("Las cotizaciones que se ven son las del ") +
                             platform::formatDate(*diaMostrado_) + QStringLiteral(", no las del ") +
                             fecha.trimmed() +
                             QStringLiteral(". Cargue ese día con \"Cargar Cotización\" antes de "
                                            "modificarlo.\r\nNo se grabó la cotización."),
                         mb::Exclamation, QStringLiteral("Aviso al usuario"));
        return false;
    }
    // The rates are gathered in order Moneda2 to Moneda5, the order Cotizaciones::GrabarCotizacion
    // expects.
    QStringList tasas;
    for (int i = 2; i <= 5; ++i)
        tasas << TxtFields[gTexto().ClsID(QStringLiteral("Moneda") + QString::number(i), TxtFields)]->text();
    return Cotizaciones::GrabarCotizacion(fecha, tasas);
}

void FrmTaCotizacion::confirmarCostos(const QString& moneda) {
    // Must be set before the dialog is built: its constructor lists the articles to recalculate at
    // once.
    RT_ARTICULOS::gMonedaActualizada = moneda;
    FrmConfirmaCotizar confirma(this);
    // Shown only when some article's cost would change; the dialog lives on the stack until the
    // modal run ends.
    if (confirma.HayRegistros) platform::showModal(&confirma);
}

// ---- missing days

void FrmTaCotizacion::LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta) {
    // Forwards to Cotizaciones, which adds the days or none.
    Cotizaciones::LlenarHuecos(Desde, Hasta);
}

void FrmTaCotizacion::CrearDiasCotizacion(qint64 Ejercicio) {
    // Forwards unchanged; the period is read from the setting there.
    Cotizaciones::CrearDiasCotizacion(Ejercicio);
}

// ---- the tabs

void FrmTaCotizacion::SSTab1_Click(int /*PreviousTab*/) {
    // Read again at every showing, since the day view may have saved rows meanwhile; the reload
    // button is only offered on this tab.
    const bool historico = SSTab1->currentIndex() == 1;
    // The day view or a refresh may have changed the rows since the grid was read: it is read
    // again at every showing, and its reload button is on while it is shown.
    Utilvex1->setBoton(kRecargar, historico);
    if (historico) AsignarExistentes();
}
