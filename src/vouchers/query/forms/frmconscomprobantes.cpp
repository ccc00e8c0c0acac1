/*
 * The voucher picker dialog. It lays out two search boxes, a list and three buttons in twips
 * converted to pixels, runs the voucher query on load and on each search, and fills the list one
 * row at a time. On accept, it passes the list's texts, selection and ticks to
 * Columnas::EligeComprobante, which sets NroComprobante, IdComplemento and Proveedor. The counter
 * corrida_ goes up with every run and every unload, so a fill left over from an earlier run stops
 * adding rows; cargado_ records that the load has run. Focus and Enter events of the boxes and the
 * list reach their handlers through eventFilter.
 */
#include "vouchers/query/forms/frmconscomprobantes.h"

#include "vouchers/query/consultas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "shell/forms/aspectoformulario.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// Twips per pixel: twips() divides every coordinate by this, and the integer division drops any
// remainder.
constexpr int kTwips = 15;
// The key code the KeyPress and KeyDown handlers test for; eventFilter passes it for both the
// Return key and the keypad Enter key.
constexpr int kEnter = 13;
// The picture indexes of a row, kept on its first cell.
constexpr int kRolImagenGrande = Qt::UserRole + 1;

// Example: twips(45, 330, 9090, 5220) gives QRect(3, 22, 606, 348), the dialog's own position and
// size.
QRect twips(int x, int y, int w, int h) {
    return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}

const QString kHintNombre = QStringLiteral("Buscar por nombre...");
const QString kHintNumero = QStringLiteral("Buscar por Numero...");

// Rows sort by the text of the sort column, without regard to case.
class ItemTexto : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the text of the tree's current sort column, or of column 0 for an item outside a
    // tree, so numbers sort as text: "10" comes before "9".
    bool operator<(const QTreeWidgetItem& other) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
    }
};

// A small picture per tag: a coloured square with a short mark.
QIcon iconoDe(const QString& etiqueta) {
    struct Dibujo {
        const char* tag;
        QColor color;
        const char* marca;
    };
    // Each tag appears once, so the loop below matches at most one entry; an unknown tag keeps the
    // grey square with "?".
    static const Dibujo dibujos[] = {{"PR", QColor(70, 130, 180), "PR"},
                                     {"Anulado", QColor(200, 30, 30), "X"},
                                     {"Aprobado", QColor(40, 160, 60), "\u2713"},
                                     {"FC", QColor(30, 90, 200), "FC"},
                                     {"NC", QColor(150, 60, 170), "NC"},
                                     {"ND", QColor(220, 120, 20), "ND"},
                                     {"OT", QColor(100, 100, 100), "OT"},
                                     {"Generico", QColor(160, 160, 160), "\u2022"},
                                     {"T3", QColor(0, 140, 140), "T3"},
                                     {"OC", QColor(120, 80, 40), "OC"},
                                     {"OCG", QColor(200, 170, 0), "G"}};
    QColor color(160, 160, 160);
    QString marca = QStringLiteral("?");
    for (const Dibujo& d : dibujos) {
        if (etiqueta == QLatin1String(d.tag)) {
            color = d.color;
            marca = QString::fromUtf8(d.marca);
        }
    }
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    // Two-letter marks use an 8-pixel font so they fit the 16-pixel square; single marks use 11
    // pixels.
    f.setPixelSize(marca.size() > 1 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, marca);
    return QIcon(pm);
}

} // namespace

// The flags give a fixed-size dialog with only a title bar and a close button.
FrmConsComprobantes::FrmConsComprobantes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmConsComprobantes"));
    setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
    const QRect g = twips(45, 330, 9090, 5220);
    move(g.topLeft());
    setFixedSize(g.size());

    TxtNombre = new QLineEdit(kHintNombre, this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));
    TxtNombre->setGeometry(twips(120, 120, 3615, 285));
    TxtNumero = new QLineEdit(kHintNumero, this);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));
    TxtNumero->setGeometry(twips(3840, 120, 3495, 285));
    CmdBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    CmdBuscar->setObjectName(QStringLiteral("CmdBuscar"));
    CmdBuscar->setGeometry(twips(7440, 120, 1575, 255));
    // None of the buttons becomes the default when focused, which leaves Enter to the handlers
    // reached through eventFilter.
    CmdBuscar->setAutoDefault(false);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(twips(0, 480, 9015, 4095));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Filtered so that Enter in the list accepts the current row.
    ListView1->installEventFilter(this);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(2198, 4680, 2055, 495));
    CmdAceptar->setAutoDefault(false);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(4838, 4680, 2055, 495));
    CmdCancelar->setAutoDefault(false);

    // ImageList1 follows the order of EtiquetasImagenes; agregarFila reads it with a 1-based
    // index.
    for (const QString& etiqueta : Columnas::EtiquetasImagenes())
        ImageList1.append(iconoDe(etiqueta));

    TxtNombre->installEventFilter(this);
    TxtNumero->installEventFilter(this);
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int logico) { ListView1_ColumnClick(logico + 1); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

// ---- life cycle

void FrmConsComprobantes::mostrar() {
    // Loads only once; a dialog that is already loaded is simply shown again.
    if (!cargado_) Form_Load();
    // Closed while it loaded (the load lets pending events run while it prepares the form and
    // opens the query): there is nothing left to show, and the call returns.
    if (!cargado_) return;
    platform::showModal(this);
}

void FrmConsComprobantes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by someone who did not call mostrar(): the load runs once the dialog's own event
    // loop is going, so a close at any moment during it ends that loop and the show returns.
    if (!cargado_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again at run time, because the dialog may have been hidden or loaded
                // between the posting of this call and the call itself.
                if (isVisible() && !cargado_) Form_Load();
            },
            Qt::QueuedConnection);
}

void FrmConsComprobantes::Form_Load() {
    // Set before the run so that a showEvent during it does not queue a second load; an unload
    // during the run sets it back to false, and mostrar checks for that.
    cargado_ = true;
    ConsultaCptes();
}

void FrmConsComprobantes::Form_Unload() {
    // Makes a fill that is still running stop at its next row.
    ++corrida_;
    ListView1->clear();
    cargado_ = false;
    hide();
}

// Every way out passes through here, so the list is cleared and cargado_ reset before done() ends
// the dialog with the given result.
void FrmConsComprobantes::cerrar(int resultado) {
    Form_Unload();
    QDialog::done(resultado);
}

// Escape follows the same path as the Cancel button.
void FrmConsComprobantes::reject() {
    CmdCancelar_Click();
}

void FrmConsComprobantes::closeEvent(QCloseEvent* event) {
    // The window's close button: no choice.
    event->accept();
    cerrar(QDialog::Rejected);
}

// ---- the run

void FrmConsComprobantes::ConsultaCptes() {
    // This run's number; the fill compares it with corrida_ before each row.
    const int mia = ++corrida_;
    ListView1->clear();
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    casillas_ = false;
    // SeparaModo rewrites TC in place, and "RM-T" stays until ArmaConsulta turns it into "RM", so
    // Encolumnar lays out the transport columns before the statement is built.
    const Consultas::Modo modo = Consultas::SeparaModo(TC);
    Pendientes = modo.Pendientes;
    Transporte = modo.Transporte;
    if (Consultas::ConCasillas(TC)) casillas_ = true;
    Encolumnar();
    Utiles().PreparaForm(this, false);
    ModGlobal::PreparaFormulario(this);

    const std::optional<Consultas::Consulta> consulta =
        Consultas::ArmaConsulta(TC, Filtro, modo, TxtNombre->text(), TxtNumero->text());
    // The operator chose to leave after an error: the columns are set and the list stays empty.
    if (!consulta) return;
    const Consultas::Apertura apertura = Consultas::AbreConsulta(consulta->sql, RsConsulta);
    if (apertura == Consultas::Apertura::Abandonada) return;
    if (apertura == Consultas::Apertura::SinFilas) {
        // AbreConsulta leaves an empty result open for the caller, so it is closed here.
        ModGlobal::gDB.CierraRecordset(RsConsulta);
        return;
    }
    // No events run while the list fills: the rows go in one after the other, and a close or a
    // new search (which can only come between two loads) finds the list whole.
    Columnas::LlenaFilas(RsConsulta, TC, Transporte, Pendientes, [this, mia](const Columnas::Fila& fila) {
        // Returning false ends the fill once a later run or an unload has moved corrida_ on.
        if (mia != corrida_) return false;
        agregarFila(fila);
        return true;
    });
    // A superseded run leaves the ordering and selection to the run that replaced it.
    if (mia != corrida_) return;
    aplicarOrden();
    // The first row starts selected, so Enter in the list takes it.
    if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

int FrmConsComprobantes::ObtieneIndiceImagen(QString& tc) const {
    return Columnas::ObtieneIndiceImagen(tc);
}

void FrmConsComprobantes::Encolumnar() {
    try {
        // The layout runs under the error steps named "Encolumnar"; when those steps give up,
        // PasoAbandonado is caught here and the run goes on with whatever columns were already
        // set.
        pasosTratamiento(ModGlobal::gDB, QStringLiteral("Encolumnar"))([this] {
            const QList<Columnas::Columna> columnas = Columnas::ColumnasDe(TC);
            QStringList titulos;
            for (const Columnas::Columna& c : columnas)
                titulos << c.titulo;
            ListView1->setColumnCount(int(titulos.size()));
            ListView1->setHeaderLabels(titulos);
            const QFontMetrics fm(font());
            // Each width is the width of `letras` letters 'X' in the form's font, so letras 10
            // gives the width of "XXXXXXXXXX".
            for (int i = 0; i < columnas.size(); ++i)
                ListView1->setColumnWidth(
                    i, fm.horizontalAdvance(QString(columnas[i].letras, QLatin1Char('X'))));
        });
    } catch (const platform::PasoAbandonado&) {
    }
}

void FrmConsComprobantes::agregarFila(const Columnas::Fila& fila) {
    auto* item = new ItemTexto(ListView1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   (casillas_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (casillas_) item->setCheckState(0, Qt::Unchecked);
    for (int c = 0; c < fila.celdas.size(); ++c) {
        const Columnas::Celda& celda = fila.celdas[c];
        item->setText(c, celda.texto);
        if (celda.negrita) {
            QFont f = ListView1->font();
            f.setBold(true);
            item->setFont(c, f);
        }
        // The colour is packed as 0xBBGGRR: 0x0000FF gives red (255, 0, 0). A negative value keeps
        // the default text colour.
        if (celda.color >= 0)
            item->setForeground(
                c, QColor(celda.color & 0xFF, (celda.color >> 8) & 0xFF, (celda.color >> 16) & 0xFF));
    }
    // imagenChica counts from 1 into ImageList1; 0 or a value past the end leaves the row without
    // an icon.
    if (fila.imagenChica > 0 && fila.imagenChica <= ImageList1.size())
        item->setIcon(0, ImageList1[fila.imagenChica - 1]);
    // Stored on the first cell under kRolImagenGrande.
    item->setData(0, kRolImagenGrande, fila.imagenGrande);
}

void FrmConsComprobantes::aplicarOrden() {
    // The saved sort is applied only when it is on and its column exists in the current layout, so
    // a sort on column 7 is skipped for a type with five columns. SortOrder 0 means ascending and
    // any other value descending.
    if (!orden_.Sorted || orden_.SortKey >= ListView1->columnCount()) return;
    const Qt::SortOrder o = orden_.SortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    ListView1->sortItems(orden_.SortKey, o);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(orden_.SortKey, o);
}

// ---- the search boxes

void FrmConsComprobantes::CmdBuscar_Click() {
    ConsultaCptes();
}

void FrmConsComprobantes::seleccionar(QLineEdit* caja) {
    // Selects as many characters from the start as the trimmed text holds: "abc  " selects "abc".
    caja->setSelection(0, int(caja->text().trimmed().size()));
}

void FrmConsComprobantes::TxtNombre_GotFocus() {
    seleccionar(TxtNombre);
}

void FrmConsComprobantes::TxtNumero_GotFocus() {
    seleccionar(TxtNumero);
}

void FrmConsComprobantes::TxtNombre_KeyPress(int& KeyAscii) {
    // Enter walks the focus from the name box to the number box, then on to the Search button.
    if (KeyAscii == kEnter) TxtNumero->setFocus();
}

void FrmConsComprobantes::TxtNumero_KeyPress(int& KeyAscii) {
    if (KeyAscii == kEnter) CmdBuscar->setFocus();
}

// ---- the list

void FrmConsComprobantes::ListView1_BeforeLabelEdit(int& Cancel) {
    // Editing a label is always refused, before and after the edit.
    Cancel = 1;
}

void FrmConsComprobantes::ListView1_AfterLabelEdit(int& Cancel, QString&) {
    Cancel = 1;
}

void FrmConsComprobantes::ListView1_ColumnClick(int indice) {
    // A click that OrdenaPorColumna does not take leaves the current order as it is.
    if (!Columnas::OrdenaPorColumna(orden_, indice)) return;
    aplicarOrden();
}

void FrmConsComprobantes::ListView1_DblClick() {
    CmdAceptar_Click();
}

void FrmConsComprobantes::ListView1_KeyDown(int& KeyCode, int) {
    if (KeyCode == kEnter) CmdAceptar_Click();
}

// Rows come in their displayed order, after any sorting, with every column's text, so the index
// from filaSeleccionada and the ticks from filasMarcadas line up with them.
QList<QStringList> FrmConsComprobantes::textosFilas() const {
    QList<QStringList> filas;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        QStringList textos;
        for (int c = 0; c < ListView1->columnCount(); ++c)
            textos << item->text(c);
        filas << textos;
    }
    return filas;
}

int FrmConsComprobantes::filaSeleccionada() const {
    const QList<QTreeWidgetItem*> sel = ListView1->selectedItems();
    // -1 when no row is selected.
    return sel.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(sel.first());
}

QList<bool> FrmConsComprobantes::filasMarcadas() const {
    QList<bool> marcadas;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        marcadas << (casillas_ && ListView1->topLevelItem(i)->checkState(0) == Qt::Checked);
    return marcadas;
}

// ---- the choice

void FrmConsComprobantes::CmdAceptar_Click() {
    const Columnas::Eleccion e =
        Columnas::EligeComprobante(TC, textosFilas(), filaSeleccionada(), filasMarcadas());
    NroComprobante = e.NroComprobante;
    // IdComplemento and Proveedor are overwritten only when the choice carries them; otherwise
    // they keep their earlier values.
    if (e.IdComplemento) IdComplemento = *e.IdComplemento;
    if (e.Proveedor) Proveedor = *e.Proveedor;
    cerrar(QDialog::Accepted);
}

void FrmConsComprobantes::CmdCancelar_Click() {
    cerrar(QDialog::Rejected);
}

// Focus entering a box selects its text. Enter becomes kEnter for the handler of the widget that
// received it.
bool FrmConsComprobantes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtNombre) TxtNombre_GotFocus();
        if (watched == TxtNumero) TxtNumero_GotFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter) {
            int codigo = kEnter;
            if (watched == TxtNombre) TxtNombre_KeyPress(codigo);
            if (watched == TxtNumero) TxtNumero_KeyPress(codigo);
            if (watched == ListView1) {
                ListView1_KeyDown(codigo, 0);
                // Enter in the list is consumed here; in the boxes it goes on to
                // QDialog::eventFilter.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
