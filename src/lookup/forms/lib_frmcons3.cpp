// The lookup list dialog: its window, what the lookup service asks of it, and the choice.
#include "lookup/forms/lib_frmcons3.h"
#include "lookup/forms/lib_frmcons3_comun.h"

#include "lookup/filasconsulta.h"
#include "lookup/forms/modelolista.h"

#include "data/modglobal.h"
#include "platform/operator.h"
#include "shell/lanzador.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

using namespace frmcons3;

namespace {

// The small font shared by the top row of controls; it is built again for each control that uses
// it.
QFont fuenteCalibri() {
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(8.25);
    return f;
}

} // namespace

// Lays every control out in twips, converted by twips() with integer division by 15, so the window
// shows only a title and a close box.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setSizeGripEnabled(true);
    // For example, twips(60, 300, 7260, 5115) gives x 4, y 20, width 484 and height 341 pixels.
    const QRect g = twips(60, 300, 7260, 5115);
    move(g.topLeft());
    resize(g.size());

    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
    CmdNuevo->setGeometry(twips(0, 0, 1095, 375));
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("background-color: %1;").arg(colorEstilo(0x0080C0FF)));
    Label1->setGeometry(twips(1080, 0, 6135, 375));
    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
    CmdTodos->setGeometry(twips(1680, 0, 1455, 375));
    for (QWidget* w :
         {static_cast<QWidget*>(CmdNuevo), static_cast<QWidget*>(Label1), static_cast<QWidget*>(CmdTodos)})
        w->setFont(fuenteCalibri());

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(twips(0, 360, 7200, 4215));
    // Box 0 always exists from here on: llenarLista, the tab order of later boxes and
    // CmdNueva_Click all use CmbSearch[0]. Encolumnar adds one box for each further field.
    CmbSearch.append(nuevaCaja(0));
    CmbSearch[0]->setGeometry(twips(0, 0, 1815, 315));

    ListView1 = new QTableView(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(twips(0, 360, 7335, 3495));
    modelo_ = new ModeloLista(lista_, this);
    // A piece of rows that fails to read goes to the operator as the loading's errors do.
    modelo_->leerTramo = [this] {
        try {
            return pasosAviso(QStringLiteral("FORM_LOAD"))([this] { lista_.filas.leerTramo(); });
        } catch (const platform::PasoAbandonado&) {
            return false;
        }
    };
    ListView1->setModel(modelo_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListView1->setWordWrap(false);
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    // Every row is as high as the first: a scroll step costs the same anywhere in a long list.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets the operator drag a column shut, and that width of 0 is what gets saved.
    ListView1->horizontalHeader()->setMinimumSectionSize(0);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    // The dialog's eventFilter sees the view's events before the view handles them.
    ListView1->installEventFilter(this);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twips(0, 4200, 7215, 255));
    // HScroll1_Change treats the value as twips, so one step of 480 shifts the fields by 32
    // pixels.
    HScroll1->setSingleStep(480);
    HScroll1->setPageStep(480);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(twips(15, 4560, 7080, 375));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(323, 0, 1695, 375));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(2760, 0, 1695, 375));
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    CmdNueva->setGeometry(twips(5160, 0, 1695, 375));
    // No button claims Enter as it gets the focus, so Enter presses only CmdAceptar, the default.
    for (QPushButton* b : {CmdNuevo, CmdTodos, CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    CmdAceptar->setDefault(true);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    // Errors in CmdTodos_Click are dropped without telling the operator.
    connect(CmdTodos, &QPushButton::clicked, this, [this] { ignorarErrores([this] { CmdTodos_Click(); }); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    connect(ListView1, &QTableView::doubleClicked, this, [this] { ListView1_DblClick(); });
    // The view counts rows from 0 and the list from 1. sincronizando_ stops row changes made by
    // mostrarLista and seleccionar from being written back.
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (!sincronizando_ && actual.isValid()) lista_.seleccionada = actual.row() + 1;
            });
    // Header sections count from 0, but ListView1_ColumnClick takes 1-based column numbers.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { ListView1_ColumnClick(section + 1); });
    // Only a drag by the operator gets here. aplicarAnchos sets sincronizando_, so its own resizes
    // are skipped. The new widths go back into the list in twips, and the search boxes follow
    // their columns.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (sincronizando_) return;
        ignorarErrores([this] {
            leerAnchos();
            ubicarCajas();
        });
    });
}

Lib_FrmCons3::~Lib_FrmCons3() {
    // QDialog hides a dialog that is still up as it goes, and the view's header then asks the
    // model for the list's column titles; the view's signals reach this dialog's handlers. All
    // of that happens here, while the list and the handlers' members are whole: the dialog
    // hides, then the view and its model go, before the members do.
    hide();
    delete ListView1;
    ListView1 = nullptr;
    delete modelo_;
    modelo_ = nullptr;
}

// Builds the search box for column index inside picFields, so it scrolls sideways with the list.
// Boxes must be created in index order, because a later box copies box 0's font and tooltip and is
// tabbed to after box index - 1.
QComboBox* Lib_FrmCons3::nuevaCaja(int index) {
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch%1").arg(index));
    caja->setEditable(true);
    // Typed text is only a search; it never becomes an item of the box.
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    // The box, not its line edit, is what has the focus: typed keys pass through here.
    caja->installEventFilter(this);
    // Both typing and picking an entry run the same search handler for this column.
    connect(caja, &QComboBox::editTextChanged, this, [this, index] { CmbSearch_Change(index); });
    connect(caja, &QComboBox::activated, this, [this, index] { CmbSearch_Change(index); });
    if (index > 0) {
        caja->setFont(CmbSearch[0]->font());
        caja->setToolTip(CmbSearch[0]->toolTip());
        setTabOrder(CmbSearch[index - 1], caja);
    }
    return caja;
}

// ---- the service's view

void Lib_FrmCons3::cargar() {
    // Loads every time, even when the dialog is already loaded.
    Form_Load();
}

void Lib_FrmCons3::mostrar() {
    // Loads only when needed, and clears the close-box flag so it reflects this showing alone.
    if (!cargado_) Form_Load();
    cerradoPorCaja_ = false;
    platform::showModal(this);
}

void Lib_FrmCons3::descargar() {
    Form_Unload();
}

// Fills the dialog from a given list instead of a query. It makes one column named after the
// title, hides CmdNueva because there is no query to run again, and keeps only search box 0, tied
// to that column.
void Lib_FrmCons3::llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) {
    setWindowTitle(titulo);
    CmdNueva->hide();
    // The column gets the list's width less 360 twips. For example, 489 pixels is 7335 twips,
    // which gives 6975. max() keeps a very narrow list from giving a negative width.
    const int ancho = std::max(0, ListView1->width() * kTwips - 360);
    lista_.columnas = {ListaConsulta::Columna{titulo, ancho}};
    QList<ListaConsulta::Fila> dadas;
    for (const FilaConsulta& f : filas) {
        ListaConsulta::Fila fila;
        fila.textos = QStringList{f.Texto};
        fila.marcada = f.Marcada;
        dadas.append(fila);
    }
    lista_.filas.llenar(dadas);
    // The first row is selected when there are rows; with none, 0 means no selection.
    lista_.seleccionada = dadas.isEmpty() ? 0 : 1;
    for (int i = 1; i < CmbSearch.size(); ++i)
        CmbSearch[i]->hide();
    CmbSearch[0]->setProperty("DataField", titulo);
    CmbSearch[0]->show();
    mostrarLista();
    ignorarErrores([this] { ubicarCajas(); });
    // With CmdNueva hidden, Form_Resize moves Cancelar into its place on the right.
    Form_Resize();
}

void Lib_FrmCons3::fijarAncho(int twipsAncho) {
    // Twips are rounded to pixels, and the height stays as it is.
    resize(px(twipsAncho), height());
}

int Lib_FrmCons3::anchoPantalla() const {
    const QScreen* s = screen();
    // With no screen, 15360 twips is assumed, which is 1024 pixels.
    return s ? s->geometry().width() * kTwips : 15360;
}

// ---- the choice

void Lib_FrmCons3::CmdAceptar_Click() {
    // The dialog closes as accepted only when aceptar finished or the operator chose to go on;
    // otherwise it stays open.
    if (conAviso(QStringLiteral("CmdAceptar_Click"), [this] { aceptar(); })) QDialog::done(QDialog::Accepted);
}

// Appends to whatever Valores holds and creates it only if absent. Form_Load is what starts it
// empty.
void Lib_FrmCons3::aceptar() {
    if (!Valores) Valores = QVariantList();
    QString v;
    // A name that matches no column gives the empty text, not the value taken before it.
    const auto valor = [this](int r, const QString& nombre) {
        const int c = IndiceColumna(nombre);
        return c > 0 ? lista_.valor(r, c) : QString();
    };
    // In check-box mode, every row is read first so that the count covers the whole query. Each
    // ticked row adds the value of CampoDevuelto, which falls back to the first column's title.
    // ValorDevuelto is left untouched.
    if (CheckBoxes) {
        if (CampoDevuelto.isEmpty() && lista_.cantidadColumnas() > 0)
            CampoDevuelto = lista_.columnas[0].titulo;
        lista_.filas.leerTodas();
        for (int r = 1; r <= lista_.cantidadFilas(); ++r)
            if (lista_.fila(r).marcada) Valores->append(valor(r, CampoDevuelto));
        return;
    }
    const int r = lista_.seleccionada;
    // With no row selected, none of the results change.
    if (r == 0) return;
    // One value is added to Valores for each requested name, in that order.
    if (CmpsDevueltos)
        for (const QString& nombre : *CmpsDevueltos) {
            v = valor(r, nombre);
            Valores->append(v);
        }
    // When CampoDevuelto is blank, ValorDevuelto keeps the last value taken for CmpsDevueltos, or
    // empty text if there was none. For example, with CODIGO and NOMBRE requested, it gets
    // NOMBRE's value.
    if (!CampoDevuelto.trimmed().isEmpty()) v = valor(r, CampoDevuelto);
    ValorDevuelto = v;
}

// Cancelling clears all three results, including the list of requested names.
void Lib_FrmCons3::CmdCancelar_Click() {
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::done(QDialog::Rejected);
}

// Esc and any other rejection go through cancelling, so they clear the results, unlike the close
// box.
void Lib_FrmCons3::reject() {
    CmdCancelar_Click();
}

void Lib_FrmCons3::closeEvent(QCloseEvent* event) {
    // The close box hides the dialog without a choice and without touching the results.
    cerradoPorCaja_ = true;
    event->accept();
    QDialog::done(QDialog::Rejected);
}

// Goes back to the query of the first load and runs it again.
void Lib_FrmCons3::CmdNueva_Click() {
    ignorarErrores([this] {
        sql = SqlOriginal;
        recargar();
        CmbSearch[0]->setFocus();
    });
}

// Inverts every row's tick rather than setting them all. All rows are read first so that none is
// missed, and filasCambiadas then has the view show the new marks.
void Lib_FrmCons3::CmdTodos_Click() {
    lista_.filas.leerTodas();
    for (int r = 1; r <= lista_.cantidadFilas(); ++r) {
        ListaConsulta::Fila& fila = lista_.filaEditable(r);
        fila.marcada = !fila.marcada;
    }
    modelo_->filasCambiadas();
}

// Picks a maintenance program by the trimmed table name, compared without case. Any other table
// opens ABMTablas with the name as it stands. Clients pass "1" and suppliers "0"; the other named
// programs get no parameter.
void Lib_FrmCons3::CmdNuevo_Click() {
    ignorarErrores([this] {
        // The suite's maintenance programs, by the table looked up.
        const QString tabla = TablaConsulta.trimmed();
        const auto es = [&](const char* nombre) {
            return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
        };
        QString programa = QStringLiteral("SHELL:ABMTablas");
        QString parametro = TablaConsulta;
        if (es("VT_CLIENTES") || es("VT_PROVEEDORES")) {
            programa = QStringLiteral("SHELL:ABMClientesProveedores");
            parametro = es("VT_CLIENTES") ? QStringLiteral("1") : QStringLiteral("0");
        } else if (es("V_TA_Tecnicos")) {
            programa = QStringLiteral("SHELL:ABMTecnicos");
            parametro.clear();
        } else if (es("V_TA_VENDEDORES")) {
            programa = QStringLiteral("SHELL:ABMVendedores");
            parametro.clear();
        } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
            programa = QStringLiteral("SHELL:ABMArticulos");
            parametro.clear();
        }
        qint32 tarea = 0;
        ModGlobal::MenuExes(programa, parametro, tarea);
    });
}
