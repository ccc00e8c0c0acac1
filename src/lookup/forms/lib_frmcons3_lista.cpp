// The lookup list dialog: loading the list, its columns and their saved widths, and the layout.
#include "lookup/forms/lib_frmcons3.h"
#include "lookup/forms/lib_frmcons3_comun.h"

#include "lookup/filasconsulta.h"
#include "lookup/forms/anchoscolumnas.h"
#include "lookup/forms/modelolista.h"
#include "lookup/sqlconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/error.h"
#include "platform/fieldtypes.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>

using platform::db::Recordset;
using namespace frmcons3;

namespace {

// Rows the query reads at the open: what the window shows first.
constexpr int kPrimerasFilas = 200;

} // namespace

// ---- loading

void Lib_FrmCons3::Form_Load() {
    // The dialog counts as loaded from the start, even if a step is abandoned, so mostrar will not
    // load it again.
    cargado_ = true;
    // The connection is chosen once for the whole load; Form_Unload sets UsarUDBC back to false.
    DB_Dll& db = UsarUDBC ? ModGlobal::UDBC : ModGlobal::gDB;
    // A failed step goes to the operator: retry runs it again, ignore goes on with the next, any
    // other answer ends the loading where it stands.
    const platform::Pasos paso = pasosAviso(QStringLiteral("FORM_LOAD"));
    try {
        paso([this] { EsArticulos = SqlConsulta::contiene(sql, QStringLiteral("articulos")); });
        // The results and the list are emptied before any query runs. Rows get the height of the
        // bold 10-point font plus 4 pixels, and the header then keeps every row at that height.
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
        // An empty query means option-list mode: llenarLista fills the dialog later, so loading
        // stops after preparing the form.
        if (sql.trimmed().isEmpty()) {
            Utiles().PreparaForm(this, false);
            return;
        }
        paso([this] { sql += QLatin1Char(' '); });
        paso([this] { TablaConsulta = SqlConsulta::tablaConsulta(sql); });
        paso([this] {
            // Kept only from the first load, so CmdNueva_Click can go back to it after later
            // queries.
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
            // The rows are sorted as OrdenarPorLwv asks, and then the first row is selected when
            // there are any.
            lista_.ordenar = OrdenarPorLwv;
            lista_.ordenarFilas();
            lista_.seleccionada = lista_.cantidadFilas() > 0 ? 1 : 0;
            mostrarLista();
        });
        paso([this] {
            // Putting the text in box 0 raises its text-change signal, which runs the search for
            // column 0.
            if (!FiltroInicial.trimmed().isEmpty()) CmbSearch[0]->setEditText(FiltroInicial);
        });
        // The list keeps reading from its own copy of the recordset.
        paso([this, &db] { db.CierraRecordset(RsConsulta); });
        // The saved widths must be in place before CalcularAncho, because it reads the widths back
        // from the header.
        paso([this] { CargarAnchosColumnas(); });
        paso([this] { CalcularAncho(); });
        paso([this] { Utiles().PreparaForm(this, false); });
    } catch (const platform::PasoAbandonado&) {
    }
}

// Gives the width of that many X letters in the dialog's font, in twips. For example, at 7 pixels
// per X, 12 letters are 84 pixels, which is 1260 twips.
int Lib_FrmCons3::textoATwips(int letras) const {
    if (letras <= 0) return 0;
    return QFontMetrics(font()).horizontalAdvance(QString(letras, QLatin1Char('X'))) * kTwips;
}

// Builds one column for each field, with widths counted in letters. On a field error the message
// is shown and the columns built so far are kept. Boxes past the last field are hidden.
void Lib_FrmCons3::Encolumnar() {
    lista_.columnas.clear();
    const bool articulos = SqlConsulta::contiene(sql, QStringLiteral("V_MA_ARTICULOS")) ||
                           SqlConsulta::contiene(sql, QStringLiteral("STK_MA_ARTICULOS"));
    const int campos = RsConsulta.State() != 0 ? RsConsulta.FieldCount() : 0;
    try {
        for (int i = 0; i < campos; ++i) {
            platform::db::Field campo = RsConsulta.Fields(i);
            int w = campo.DefinedSize();
            // Currency and numeric fields get 12 letters whatever size they declare.
            if (campo.Type() == platform::adtype::Currency || campo.Type() == platform::adtype::Numeric)
                w = 12;
            // Search boxes loaded by an earlier load are used again.
            if (i >= CmbSearch.size()) CmbSearch.append(nuevaCaja(i));
            CmbSearch[i]->setProperty("DataField", campo.Name());
            CmbSearch[i]->show();
            // The cap of 60 comes before the "@10" extra, so a column can reach 70 letters.
            if (w >= 60) w = 60;
            QString titulo = campo.Name();
            if (articulos) {
                static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                                       QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch m = precio.match(campo.Name());
                // On article views a price column takes its title from the configuration: PRECIO3,
                // for example, reads NOM_PCLASE3.
                if (m.hasMatch()) titulo = ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + m.captured(1));
            } else if (ValoresDefault.compare(QStringLiteral("@10"), Qt::CaseInsensitive) == 0) {
                w += 10;
            }
            lista_.columnas.append(ListaConsulta::Columna{titulo, textoATwips(w)});
        }
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::OKOnly, QString());
    }
    // Box 0 stays visible even when the query has no fields.
    for (int i = std::max(campos, 1); i < CmbSearch.size(); ++i)
        CmbSearch[i]->hide();
    mostrarLista();
}

void Lib_FrmCons3::Leer() {
    // With no open recordset, or one with no rows, the list stays as Form_Load emptied it.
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
    // The row source takes a copy of the settings now, so later changes to those variables do not
    // reach rows still to be read.
    lista_.filas.fijarOrigen(std::make_unique<FilasConsulta>(RsConsulta, a));
    mostrarLista();
}

// ---- what the list shows

void Lib_FrmCons3::mostrarLista() {
    // Resets the model, puts the widths back and restores the current row. sincronizando_ keeps
    // the selection handler from recording these changes.
    sincronizando_ = true;
    modelo_->reiniciar();
    aplicarAnchos();
    if (lista_.seleccionada > 0) ListView1->setCurrentIndex(modelo_->index(lista_.seleccionada - 1, 0));
    sincronizando_ = false;
}

void Lib_FrmCons3::seleccionar(int r) {
    // Rows are read on to r when needed. If row r does not exist, nothing changes.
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
    // Only columns that both the list and the model have are touched.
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
        // Each box starts where its column starts and is 50 twips narrower, keeping its top and
        // height.
        caja->setGeometry(px(lista_.izquierda(k)), caja->y(), px(lista_.columnas[k - 1].ancho - 50),
                          caja->height());
    }
}

// ---- layout

Lib_FrmCons3::Medidas Lib_FrmCons3::calcularMedidas(const QList<int>& anchos, int pantalla) {
    // For widths {2400, 1200}: the boxes start at 0 and 2400 and are 2350 and 1150 wide. The list
    // and picFields are 3960, the scroll bar 3600 and its maximum round(4440 × 0.6) = 2664. On a
    // 15360-twip screen the dialog is 4240.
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
    // Past 32700 twips of fields, the scroll maximum stays at 32700.
    m.maximoScroll = m.anchoPicFields > 32700 ? 32700 : int(std::lround((m.anchoPicFields + 480) * 0.6));
    // When the list would not fit on the screen, the dialog takes the screen's width less 480.
    m.anchoDialogo = m.anchoLista + 360 < pantalla ? m.anchoLista + 280 : pantalla - 480;
    return m;
}

void Lib_FrmCons3::CalcularAncho() {
    // The header is read first so that widths dragged by the operator count. Form_Resize then sets
    // the list, picFields and scroll bar widths again from the dialog's width.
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

// Everything is measured in twips from the dialog's size. For a height of 5115 and a frame 375
// high, picFields is 4260 high, the list 3285 and the frame's top 4220.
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
    // In list mode Cancelar takes the right-hand place. If the two buttons and 400 twips do not
    // fit, Aceptar's current width is halved and Cancelar takes that same width.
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
    // The value is taken as twips, and picFields moves left by it, carrying the list and the boxes
    // together. For example, 480 gives -32 pixels.
    picFields->move(-px(HScroll1->value()), picFields->y());
}

// ---- saved widths

void Lib_FrmCons3::CargarAnchosColumnas() {
    // With no file, nothing changes. Otherwise TablaConsulta takes the table whose record applies,
    // so a later save writes under that same name.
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
    // Nothing is saved unless GrabarCfg is set. The header widths are read first so that drags by
    // the operator are included.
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
        // A failed save is shown to the operator, and unloading goes on anyway.
        GrabarAnchosColumnas();
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::Critical, QStringLiteral("Aviso al Operador"));
    }
    lista_.filas.vaciar();
    lista_.seleccionada = 0;
    mostrarLista();
    // Cleared last, so the next mostrar loads again.
    cargado_ = false;
}
