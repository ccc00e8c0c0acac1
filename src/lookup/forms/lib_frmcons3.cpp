#include "lookup/forms/lib_frmcons3.h"

#include "lookup/filasconsulta.h"
#include "lookup/forms/anchoscolumnas.h"
#include "lookup/forms/modelolista.h"
#include "lookup/sqlconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "platform/widgets/vbkeys.h"
#include "shell/lanzador.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>

using platform::db::Recordset;

namespace {

constexpr int kTwips = 15;
// Rows the query reads at the open: what the window shows first.
constexpr int kPrimerasFilas = 200;
constexpr int kTeclaF5 = 116;
constexpr int kTeclaF12 = 123;

QRect twips(int x, int y, int w, int h) {
    return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}
int px(int t) {
    return std::max(0, int(std::lround(double(t) / kTwips)));
}

// Layout, scrolling and searching pass over their errors.
template <typename F> void ignorarErrores(F&& f) {
    platform::pasosSinAviso()(std::forward<F>(f));
}

// Handlers whose errors go to the operator; true when the handler ran to its end or the
// operator chose to go on.
template <typename F> bool conAviso(const QString& rutina, F&& f) {
    return pasosAviso(rutina).sigue(std::forward<F>(f));
}

QFont fuenteCalibri() {
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(8.25);
    return f;
}

// "&H0080C0FF" and the like, 0x00BBGGRR, as a style colour.
QString colorEstilo(qint32 c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

} // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setSizeGripEnabled(true);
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
    ListView1->horizontalHeader()->setMinimumSectionSize(0);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->installEventFilter(this);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twips(0, 4200, 7215, 255));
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
    for (QPushButton* b : {CmdNuevo, CmdTodos, CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    CmdAceptar->setDefault(true);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { ignorarErrores([this] { CmdTodos_Click(); }); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    connect(ListView1, &QTableView::doubleClicked, this, [this] { ListView1_DblClick(); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (!sincronizando_ && actual.isValid()) lista_.seleccionada = actual.row() + 1;
            });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { ListView1_ColumnClick(section + 1); });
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

QComboBox* Lib_FrmCons3::nuevaCaja(int index) {
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch%1").arg(index));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    // The box, not its line edit, is what has the focus: typed keys pass through here.
    caja->installEventFilter(this);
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
    Form_Load();
}

void Lib_FrmCons3::mostrar() {
    if (!cargado_) Form_Load();
    cerradoPorCaja_ = false;
    platform::showModal(this);
}

void Lib_FrmCons3::descargar() {
    Form_Unload();
}

void Lib_FrmCons3::llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) {
    setWindowTitle(titulo);
    CmdNueva->hide();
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
    lista_.seleccionada = dadas.isEmpty() ? 0 : 1;
    for (int i = 1; i < CmbSearch.size(); ++i)
        CmbSearch[i]->hide();
    CmbSearch[0]->setProperty("DataField", titulo);
    CmbSearch[0]->show();
    mostrarLista();
    ignorarErrores([this] { ubicarCajas(); });
    Form_Resize();
}

void Lib_FrmCons3::fijarAncho(int twipsAncho) {
    resize(px(twipsAncho), height());
}

int Lib_FrmCons3::anchoPantalla() const {
    const QScreen* s = screen();
    return s ? s->geometry().width() * kTwips : 15360;
}

// ---- loading

void Lib_FrmCons3::Form_Load() {
    cargado_ = true;
    DB_Dll& db = UsarUDBC ? ModGlobal::UDBC : ModGlobal::gDB;
    // A failed step goes to the operator: retry runs it again, ignore goes on with the next, any
    // other answer ends the loading where it stands.
    const platform::Pasos paso = pasosAviso(QStringLiteral("FORM_LOAD"));
    try {
        paso([this] { EsArticulos = SqlConsulta::contiene(sql, QStringLiteral("articulos")); });
        paso([this] {
            Valores = QVariantList();
            Cantidades = QVariantList();
            lista_.filas.vaciar();
            lista_.seleccionada = 0;
            QFont f = ListView1->font();
            f.setBold(true);
            f.setPointSize(10);
            ListView1->setFont(f);
            ListView1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
            mostrarLista();
        });
        if (sql.trimmed().isEmpty()) {
            Utiles().PreparaForm(this, false);
            return;
        }
        paso([this] { sql += QLatin1Char(' '); });
        paso([this] { TablaConsulta = SqlConsulta::tablaConsulta(sql); });
        paso([this] {
            if (SqlOriginal.isEmpty()) SqlOriginal = sql;
        });
        paso([this] { SqlBase = sql; });
        paso([this, &db] {
            // The first rows come with the open; the rest as the list reaches them.
            RsConsulta.setFetchSize(kPrimerasFilas);
            db.AbrirRecordset(sql, RsConsulta, nullptr, 0, 1, -1, true);
        });
        paso([this] { modelo_->setCasillas(CheckBoxes); });
        paso([this] {
            // A query that did not open has been reported by the database layer already.
            if (RsConsulta.State() != 0) Encolumnar();
        });
        paso([this] { Leer(); });
        paso([this] {
            lista_.ordenar = OrdenarPorLwv;
            lista_.ordenarFilas();
            lista_.seleccionada = lista_.cantidadFilas() > 0 ? 1 : 0;
            mostrarLista();
        });
        paso([this] {
            if (!FiltroInicial.trimmed().isEmpty()) CmbSearch[0]->setEditText(FiltroInicial);
        });
        // The list keeps reading from its own copy of the recordset.
        paso([this, &db] { db.CierraRecordset(RsConsulta); });
        paso([this] { CargarAnchosColumnas(); });
        paso([this] { CalcularAncho(); });
        paso([this] { Utiles().PreparaForm(this, false); });
    } catch (const platform::PasoAbandonado&) {
    }
}

int Lib_FrmCons3::textoATwips(int letras) const {
    if (letras <= 0) return 0;
    return QFontMetrics(font()).horizontalAdvance(QString(letras, QLatin1Char('X'))) * kTwips;
}

void Lib_FrmCons3::Encolumnar() {
    lista_.columnas.clear();
    const bool articulos = SqlConsulta::contiene(sql, QStringLiteral("V_MA_ARTICULOS")) ||
                           SqlConsulta::contiene(sql, QStringLiteral("STK_MA_ARTICULOS"));
    const int campos = RsConsulta.State() != 0 ? RsConsulta.FieldCount() : 0;
    try {
        for (int i = 0; i < campos; ++i) {
            platform::db::Field campo = RsConsulta.Fields(i);
            int w = campo.DefinedSize();
            if (campo.Type() == platform::adtype::Currency || campo.Type() == platform::adtype::Numeric)
                w = 12;
            // Search boxes loaded by an earlier load are used again.
            if (i >= CmbSearch.size()) CmbSearch.append(nuevaCaja(i));
            CmbSearch[i]->setProperty("DataField", campo.Name());
            CmbSearch[i]->show();
            if (w >= 60) w = 60;
            QString titulo = campo.Name();
            if (articulos) {
                static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                                       QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch m = precio.match(campo.Name());
                if (m.hasMatch()) titulo = ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + m.captured(1));
            } else if (ValoresDefault.compare(QStringLiteral("@10"), Qt::CaseInsensitive) == 0) {
                w += 10;
            }
            lista_.columnas.append(ListaConsulta::Columna{titulo, textoATwips(w)});
        }
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::OKOnly, QString());
    }
    for (int i = std::max(campos, 1); i < CmbSearch.size(); ++i)
        CmbSearch[i]->hide();
    mostrarLista();
}

void Lib_FrmCons3::Leer() {
    if (RsConsulta.State() == 0 || RsConsulta.Bof()) return;
    FilasConsulta::Ajustes a;
    a.esArticulos = EsArticulos;
    a.muestraStock = MuestraStock.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    a.checkBoxes = CheckBoxes;
    a.campoDevuelto = CampoDevuelto;
    a.valoresDefault = ValoresDefault;
    a.stkNivel[0] = StkNivel1;
    a.stkNivel[1] = StkNivel2;
    a.stkNivel[2] = StkNivel3;
    a.stkNivel[3] = StkNivel4;
    lista_.filas.fijarOrigen(std::make_unique<FilasConsulta>(RsConsulta, a));
    mostrarLista();
}

// ---- what the list shows

void Lib_FrmCons3::mostrarLista() {
    sincronizando_ = true;
    modelo_->reiniciar();
    aplicarAnchos();
    if (lista_.seleccionada > 0) ListView1->setCurrentIndex(modelo_->index(lista_.seleccionada - 1, 0));
    sincronizando_ = false;
}

void Lib_FrmCons3::seleccionar(int r) {
    if (r < 1 || !lista_.filas.asegurar(r - 1)) return;
    lista_.seleccionada = r;
    sincronizando_ = true;
    const QModelIndex i = modelo_->index(r - 1, 0);
    ListView1->setCurrentIndex(i);
    sincronizando_ = false;
    ListView1->scrollTo(i);
}

void Lib_FrmCons3::aplicarAnchos() {
    sincronizando_ = true;
    for (int k = 1; k <= lista_.cantidadColumnas() && k <= modelo_->columnCount(); ++k)
        ListView1->horizontalHeader()->resizeSection(k - 1, px(lista_.columnas[k - 1].ancho));
    sincronizando_ = false;
}

void Lib_FrmCons3::leerAnchos() {
    for (int k = 1; k <= lista_.cantidadColumnas() && k <= modelo_->columnCount(); ++k)
        lista_.columnas[k - 1].ancho = ListView1->horizontalHeader()->sectionSize(k - 1) * kTwips;
}

void Lib_FrmCons3::ubicarCajas() {
    for (int k = 1; k <= lista_.cantidadColumnas() && k <= CmbSearch.size(); ++k) {
        QComboBox* caja = CmbSearch[k - 1];
        caja->setGeometry(px(lista_.izquierda(k)), caja->y(), px(lista_.columnas[k - 1].ancho - 50),
                          caja->height());
    }
}

// ---- layout

Lib_FrmCons3::Medidas Lib_FrmCons3::calcularMedidas(const QList<int>& anchos, int pantalla) {
    Medidas m;
    int t = 0;
    for (int w : anchos) {
        m.izquierdaCajas.append(t);
        m.anchoCajas.append(w - 50);
        t += w;
    }
    m.anchoLista = t + 360;
    m.anchoPicFields = t + 360;
    m.anchoScroll = t;
    m.maximoScroll = m.anchoPicFields > 32700 ? 32700 : int(std::lround((m.anchoPicFields + 480) * 0.6));
    m.anchoDialogo = m.anchoLista + 360 < pantalla ? m.anchoLista + 280 : pantalla - 480;
    return m;
}

void Lib_FrmCons3::CalcularAncho() {
    leerAnchos();
    QList<int> anchos;
    for (const auto& c : lista_.columnas)
        anchos.append(c.ancho);
    const Medidas m = calcularMedidas(anchos, anchoPantalla());
    ubicarCajas();
    ListView1->resize(px(m.anchoLista), ListView1->height());
    picFields->resize(px(m.anchoPicFields), picFields->height());
    HScroll1->resize(px(m.anchoScroll), HScroll1->height());
    HScroll1->setMaximum(m.maximoScroll);
    resize(px(m.anchoDialogo), height());
    Form_Resize();
}

void Lib_FrmCons3::Form_Resize() {
    const int h = height() * kTwips;
    const int w = width() * kTwips;
    const int alto = Frame1->height() * kTwips;
    const auto twipsDe = [](const QWidget* c) { return c->width() * kTwips; };
    const int altoPic = h - alto - 480;
    picFields->resize(picFields->width(), px(altoPic));
    ListView1->resize(ListView1->width(), px(altoPic - alto - 600));
    picFields->resize(px(w - 120), picFields->height());
    ListView1->resize(px(w - 120 - 20), ListView1->height());
    Frame1->move(Frame1->x(), px(h - alto - 520));
    HScroll1->move(HScroll1->x(), px(altoPic - HScroll1->height() * kTwips - 120));
    HScroll1->resize(px(w - 120), HScroll1->height());
    Frame1->setGeometry(0, Frame1->y(), px(w), Frame1->height());
    const int anchoFrame = w;
    CmdAceptar->move(px(100), 0);
    CmdCancelar->move(px((anchoFrame - twipsDe(CmdCancelar)) / 2), 0);
    CmdNueva->move(px(anchoFrame - (twipsDe(CmdCancelar) + 150)), 0);
    if (CmdNueva->isHidden()) {
        if (twipsDe(CmdAceptar) + twipsDe(CmdCancelar) + 400 > anchoFrame) {
            CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
            CmdCancelar->resize(CmdAceptar->width(), CmdCancelar->height());
            CmdAceptar->move(px(100), 0);
            CmdCancelar->move(px(anchoFrame - (twipsDe(CmdCancelar) + 150)), 0);
            CmdNueva->move(CmdCancelar->pos());
        } else {
            CmdCancelar->move(CmdNueva->pos());
        }
    }
    Label1->resize(std::max(0, ListView1->width() - CmdNuevo->width()), Label1->height());
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Lib_FrmCons3::HScroll1_Change() {
    picFields->move(-px(HScroll1->value()), picFields->y());
}

// ---- saved widths

void Lib_FrmCons3::CargarAnchosColumnas() {
    if (!QFile::exists(AnchosColumnas::archivo())) return;
    TablaConsulta = AnchosColumnas::tablaGuardada(TablaConsulta);
    QList<double> anchos;
    for (const auto& c : lista_.columnas)
        anchos.append(c.ancho);
    AnchosColumnas::leer(TablaConsulta, anchos);
    for (int k = 0; k < anchos.size(); ++k)
        lista_.columnas[k].ancho = int(std::lround(anchos[k]));
    aplicarAnchos();
    ubicarCajas();
}

void Lib_FrmCons3::GrabarAnchosColumnas() {
    if (!GrabarCfg) return;
    leerAnchos();
    QList<double> anchos;
    for (const auto& c : lista_.columnas)
        anchos.append(c.ancho);
    AnchosColumnas::grabar(TablaConsulta, anchos);
}

void Lib_FrmCons3::Form_Unload() {
    UsarUDBC = false;
    try {
        GrabarAnchosColumnas();
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::Critical, QStringLiteral("Aviso al Operador"));
    }
    lista_.filas.vaciar();
    lista_.seleccionada = 0;
    mostrarLista();
    cargado_ = false;
}

// ---- search

int Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor) {
    return lista_.busqueda(int(Clave), QueValor);
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    return lista_.indiceColumna(Columna);
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
    IndiceComboActivo = Index;
    CmbSearch[Index]->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; }").arg(colorEstilo(0x00FFFF00)));
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) {
    CmbSearch[Index]->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; }").arg(colorEstilo(0x00FFFFFF)));
}

void Lib_FrmCons3::CmbSearch_Change(int Index) {
    ignorarErrores([&] {
        const int r = Busqueda(Index, CmbSearch[Index]->currentText().trimmed());
        if (r != 0) seleccionar(r);
    });
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    switch (KeyCode) {
    case kTeclaF5:
        KeyCode = 0;
        ignorarErrores([&] {
            QComboBox* caja = CmbSearch[Index];
            const SqlConsulta::Filtro f = SqlConsulta::agregarFiltro(
                sql, caja->property("DataField").toString(), caja->currentText(), CfgUsaConsultaLIKE);
            ColaSql = f.colaSql;
            sql = f.sql;
            SqlBase = f.sqlBase;
            caja->setEditText(QString());
            recargar();
        });
        break;
    case 33:
    case 34:
    case 38:
    case 40:
        KeyCode = 0;
        ListView1->setFocus();
        break;
    default:
        break;
    }
}

void Lib_FrmCons3::recargar() {
    Form_Load();
}

// ---- sorting

void Lib_FrmCons3::ListView1_ColumnClick(int columna) {
    ignorarErrores([&] {
        leerAnchos();
        lista_.ordenar = true;
        lista_.columnaOrden = columna;
        lista_.descendente = !lista_.descendente;
        lista_.ordenarFilas();
        mostrarLista();
        const QString titulo =
            columna <= lista_.cantidadColumnas() ? lista_.columnas[columna - 1].titulo : QString();
        if (SqlConsulta::contiene(titulo, QStringLiteral("fecha")) ||
            SqlConsulta::contiene(titulo, QStringLiteral("VENCIMIENTO")))
            OrdenarPorFecha(titulo);
    });
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual) {
    const QString guardada = sql;
    if (const auto ordenada = SqlConsulta::ordenarPorFecha(sql, Cual)) {
        lista_.ordenar = false;
        lista_.columnaOrden = 1;
        OrdenarPorLwv = false;
        sql = *ordenada;
    }
    recargar();
    sql = guardada;
}

// ---- keys of the list

void Lib_FrmCons3::ListView1_KeyDown(int& KeyCode, int Shift) {
    const bool conShift = (Shift & 1) != 0;
    const int tecla = KeyCode;
    if (tecla == 32 && CheckBoxes) {
        KeyCode = 0;
        const int r = lista_.seleccionada;
        if (r >= 1) {
            ListaConsulta::Fila& fila = lista_.filaEditable(r);
            fila.marcada = !fila.marcada;
            modelo_->filaCambiada(r);
        }
        return;
    }
    if (tecla == 13) {
        KeyCode = 0;
        CmdAceptar_Click();
        return;
    }
    if (UsaCantidades && (tecla == 45 || (tecla == 46 && !conShift))) {
        KeyCode = 0;
        cantidad(tecla, conShift);
        return;
    }
    QComboBox* caja = CmbSearch.value(IndiceComboActivo, CmbSearch[0]);
    if (tecla >= 47 && tecla <= 93) {
        KeyCode = 0;
        caja->setFocus();
        caja->setEditText(caja->currentText() + QChar(tecla));
        return;
    }
    // Keypad and function keys and Backspace only take the operator to the search box: the
    // character of their code would be a stray letter or a control character.
    if ((tecla >= 97 && tecla <= 125 && tecla != kTeclaF12) || tecla == 8) {
        KeyCode = 0;
        caja->setFocus();
        return;
    }
    if (tecla == 32) {
        KeyCode = 0;
        caja->setFocus();
        caja->setEditText(caja->currentText() + QLatin1Char(' '));
    }
}

void Lib_FrmCons3::cantidad(int tecla, bool conShift) {
    const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
    const int r = lista_.seleccionada;
    if (c == 0 || r == 0) return;
    ListaConsulta::Fila& fila = lista_.filaEditable(r);
    const QString actual = lista_.valor(r, c);
    if (tecla == 45 && conShift) {
        const auto respuesta = platform::op().inputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                       QStringLiteral("Carga de Datos"), actual);
        const double n = DB_Dll::leadingNumber(respuesta.value_or(QString()));
        lista_.setValor(r, c, n == 0 ? QStringLiteral("0.00") : QString::number(n, 'f', 2));
        fila.marcada = true;
    } else if (tecla == 45) {
        lista_.setValor(r, c, QString::number(DB_Dll::leadingNumber(actual) + 1, 'f', 1));
        fila.marcada = true;
    } else {
        const QString nueva = QString::number(DB_Dll::leadingNumber(actual) - 1, 'f', 1);
        lista_.setValor(r, c, nueva);
        if (DB_Dll::leadingNumber(nueva) <= 0) {
            fila.marcada = false;
            lista_.setValor(r, c, QStringLiteral("0.00"));
        }
    }
    modelo_->filaCambiada(r);
}

void Lib_FrmCons3::ListView1_DblClick() {
    CmdAceptar_Click();
}

void Lib_FrmCons3::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != kTeclaF12 || !EsArticulos) return;
    KeyCode = 0;
    // The report names the selected article; without one there is nothing to report.
    const int r = lista_.seleccionada;
    if (r == 0) return;
    const QString k = lista_.valor(r, IndiceColumna(QStringLiteral("idarticulo"))).trimmed();
    const QString d = lista_.valor(r, IndiceColumna(QStringLiteral("Descripcion"))).trimmed();
    const int respuesta =
        platform::msgBox(QStringLiteral("Desea informar el articulo ") + k + QLatin1Char(' ') + d +
                             QStringLiteral("\r\ncomo un faltante de stock?"),
                         platform::mb::YesNo | platform::mb::Question, QStringLiteral("Atención!"));
    if (respuesta != platform::answer::Yes) return;
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
        DB_Dll::SQLValue(platform::formatDateTime(platform::clock::now())) + QLatin1Char(',') +
        DB_Dll::SQLValue(Utiles().AlineaDerecha(k, 25)) + QLatin1Char(',') + DB_Dll::SQLValue(d) +
        QLatin1Char(',') + DB_Dll::SQLValue(ModGlobal::gDB.gUsuario) + QLatin1Char(')'));
}

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event) {
    const int indice = int(CmbSearch.indexOf(qobject_cast<QComboBox*>(watched)));
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Text the list has no key for would start the view's own search, which is not the
        // list's: the list takes its keys by code only.
        const bool texto = !tecla->text().isEmpty() && tecla->text().at(0).isPrint();
        // A key without a code of its own (ñ, ".", "*") is no key of the dialog: it types.
        int codigo = platform::vbKeyCode(*tecla);
        if (codigo == 0) return watched == ListView1 && texto ? true : QDialog::eventFilter(watched, event);
        const int shift = platform::vbShift(tecla->modifiers());
        Form_KeyDown(codigo, shift);
        if (codigo == 0) return true;
        if (indice >= 0) {
            CmbSearch_KeyDown(indice, codigo, shift);
            if (codigo == 0) return true;
        }
        if (watched == ListView1) {
            const int original = codigo;
            conAviso(QStringLiteral("ListView1_KeyDown"), [&] {
                codigo = original;
                ListView1_KeyDown(codigo, shift);
            });
            if (codigo == 0 || texto) return true;
        }
    } else if (indice >= 0 && event->type() == QEvent::FocusIn) {
        CmbSearch_GotFocus(indice);
    } else if (indice >= 0 && event->type() == QEvent::FocusOut) {
        CmbSearch_LostFocus(indice);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the choice

void Lib_FrmCons3::CmdAceptar_Click() {
    if (conAviso(QStringLiteral("CmdAceptar_Click"), [this] { aceptar(); })) QDialog::done(QDialog::Accepted);
}

void Lib_FrmCons3::aceptar() {
    if (!Valores) Valores = QVariantList();
    QString v;
    // A name that matches no column gives the empty text, not the value taken before it.
    const auto valor = [this](int r, const QString& nombre) {
        const int c = IndiceColumna(nombre);
        return c > 0 ? lista_.valor(r, c) : QString();
    };
    if (CheckBoxes) {
        if (CampoDevuelto.isEmpty() && lista_.cantidadColumnas() > 0)
            CampoDevuelto = lista_.columnas[0].titulo;
        lista_.filas.leerTodas();
        for (int r = 1; r <= lista_.cantidadFilas(); ++r)
            if (lista_.fila(r).marcada) Valores->append(valor(r, CampoDevuelto));
        return;
    }
    const int r = lista_.seleccionada;
    if (r == 0) return;
    if (CmpsDevueltos)
        for (const QString& nombre : *CmpsDevueltos) {
            v = valor(r, nombre);
            Valores->append(v);
        }
    if (!CampoDevuelto.trimmed().isEmpty()) v = valor(r, CampoDevuelto);
    ValorDevuelto = v;
}

void Lib_FrmCons3::CmdCancelar_Click() {
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::done(QDialog::Rejected);
}

void Lib_FrmCons3::reject() {
    CmdCancelar_Click();
}

void Lib_FrmCons3::closeEvent(QCloseEvent* event) {
    // The close box hides the dialog without a choice and without touching the results.
    cerradoPorCaja_ = true;
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void Lib_FrmCons3::CmdNueva_Click() {
    ignorarErrores([this] {
        sql = SqlOriginal;
        recargar();
        CmbSearch[0]->setFocus();
    });
}

void Lib_FrmCons3::CmdTodos_Click() {
    lista_.filas.leerTodas();
    for (int r = 1; r <= lista_.cantidadFilas(); ++r) {
        ListaConsulta::Fila& fila = lista_.filaEditable(r);
        fila.marcada = !fila.marcada;
    }
    modelo_->filasCambiadas();
}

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
