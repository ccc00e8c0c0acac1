/*
 * Shows the rows of a SQL statement as a tree of nested codes and lets the operator pick one node,
 * or tick several, then looks the choice up in the table that owns CampoDevuelto. mostrar() runs
 * Form_Load, which empties the tree, puts back the root and picks a builder: a statement naming
 * v_ta_familias is replaced by one that gives each family its parent code, and any other statement
 * nests each row under the longest key prefix already added. Each node is kept in nodos_
 * (insertion order) and in claves_ (key to node), with key "A" plus the row's code. Typing in the
 * search box selects the first matching node, F5 adds a LIKE filter and reloads, and a tick is
 * copied down the subtree while propagando_ is set. Load and accept steps run through paso, and a
 * false result abandons the handler.
 */
#include "lookup/forms/lib_frmcons3tree.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"
#include "platform/widgets/vbkeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>

namespace {

// Positions and sizes are given in twips, as the form was laid out; 15 twips make a pixel.
QRect twips(int x, int y, int w, int h) {
    // Integer division truncates, so 5790 twips become 386 pixels and a value under 15 becomes 0.
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

constexpr int kKeyF5 = 116;
// The key lives in this role of column 0, while the visible text is "code - description".
constexpr int kClaveRol = Qt::UserRole;
// Below a ticked node, this many levels follow its tick.
constexpr int kNivelesMarcados = 6;

// Every other key is this prefix plus the row's code, which is why codigoDe drops the first
// character and why the root's key is a prefix of every key.
const QString kRaiz = QStringLiteral("A");

// The tick of every descendant follows its parent's, level by level, down to `niveles`.
void copiarMarca(QTreeWidgetItem* node, int niveles) {
    // The tick is copied one level at a time, each child taking its parent's freshly set state.
    // With 6 the children of the ticked node down to the sixth level below it follow, and deeper
    // levels keep their own tick.
    if (niveles <= 0) return;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        // setCheckState emits itemChanged for the child; TreeV_NodeCheck sets propagando_ so the
        // connection in the constructor ignores these copies instead of starting a new propagation
        // from every child.
        child->setCheckState(0, node->checkState(0));
        copiarMarca(child, niveles - 1);
    }
}

// The operator's search text as it goes between the quotes of a LIKE pattern: an apostrophe
// doubled, so the text can only ever be part of the pattern.
QString textoEnPatron(const QString& texto) {
    QString out = texto;
    // For example it's becomes it''s, so the quote closes no string in the statement built by
    // CmbSearch_KeyDown.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

} // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    resize(twips(0, 0, 5790, 4245).size());

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(twips(0, 0, 5790, 3735));

    CmbSearch[0] = new QComboBox(picFields);
    CmbSearch[0]->setObjectName(QStringLiteral("CmbSearch"));
    CmbSearch[0]->setEditable(true);
    // Typed text is a search, never a new item of the list.
    CmbSearch[0]->setInsertPolicy(QComboBox::NoInsert);
    CmbSearch[0]->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    CmbSearch[0]->setGeometry(twips(0, 0, 5790, 315));
    // The filter lets eventFilter take the navigation keys and F5 before the combo box handles
    // them.
    CmbSearch[0]->installEventFilter(this);

    lblFieldName[0] = new QLabel(picFields);
    lblFieldName[0]->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName[0]->setVisible(false);

    TreeV = new QTreeWidget(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setColumnCount(1);
    TreeV->header()->setVisible(false);
    TreeV->setRootIsDecorated(true);
    TreeV->setUniformRowHeights(true);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV->setGeometry(twips(0, 315, 5790, 3420));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(twips(0, 3735, 5790, 510));

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips(60, 90, 1215, 345));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(twips(1335, 90, 1215, 345));
    CmdCancelar->setAutoDefault(false);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    CmdNueva->setGeometry(twips(2610, 90, 1500, 345));
    CmdNueva->setAutoDefault(false);

    // Kept for the form's menu bar; nothing shows it.
    MNU_Emergente = new QMenu(this);
    MNU_Emergente->setObjectName(QStringLiteral("MNU_Emergente"));
    MNU_Emergente->addAction(QStringLiteral("Llenar Con Posibles Valores"));
    MNU_Emergente->addSeparator();
    MNU_Emergente->addAction(QStringLiteral("Cancelar"));

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(CmbSearch[0], &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(0); });
    connect(CmbSearch[0], &QComboBox::activated, this, [this] { CmbSearch_Click(0); });
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { TreeV_DblClick(); });
    // itemChanged fires for any change of an item's data, text included. Only column 0 of a
    // checkable node reaches TreeV_NodeCheck, and only while no propagation is under way.
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && !propagando_ && (item->flags() & Qt::ItemIsUserCheckable)) TreeV_NodeCheck(item);
    });
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() {
    // Clears the tree and both registries, which hold pointers to the items the tree owns.
    Form_Unload();
}

void Lib_FrmCons3Tree::mostrar() {
    // The tree is built before the dialog appears, so sql, CampoDevuelto and CheckBoxes must
    // already be set.
    Form_Load();
    platform::showModal(this);
}

void Lib_FrmCons3Tree::descargar() {
    Form_Unload();
}

QString Lib_FrmCons3Tree::claveDe(const QTreeWidgetItem* node) {
    return node ? node->data(0, kClaveRol).toString() : QString();
}

QString Lib_FrmCons3Tree::codigoDe(const QTreeWidgetItem* node) {
    // The root "A" gives an empty code; "A0101" gives "0101".
    return claveDe(node).mid(1);
}

bool Lib_FrmCons3Tree::paso(const QString& rutina, const std::function<void()>& step) {
    return pasosAviso(rutina).sigue(step);
}

// ---- loading and the tree

void Lib_FrmCons3Tree::Form_Load() {
    const QString rutina = QStringLiteral("FORM_LOAD");
    // Valores is emptied on each load, so ticks from an earlier showing are not returned again.
    if (!paso(rutina, [this] { Valores = QStringList(); })) return;
    if (!paso(rutina, [this] { limpiarArbol(); })) return;
    paso(rutina, [this] { armarArbol(); });
}

void Lib_FrmCons3Tree::armarArbol() {
    // The test is case-insensitive on the statement text. ArmarTreeVFamilias puts in its own
    // statement that still names V_TA_FAMILIAS, so later reloads keep using the family builder.
    if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::limpiarArbol() {
    // clear() deletes the items, so the registries are emptied together with the tree; otherwise
    // they would point at deleted nodes.
    TreeV->clear();
    nodos_.clear();
    claves_.clear();
    QTreeWidgetItem* root = agregarNodo(nullptr, kRaiz, QStringLiteral("Consulta..."));
    root->setExpanded(true);
    // A freshly built tree always has a current item, the root, for acceptance to find.
    TreeV->setCurrentItem(root);
}

QTreeWidgetItem* Lib_FrmCons3Tree::agregarNodo(QTreeWidgetItem* parent, const QString& key,
                                               const QString& text) {
    // A repeated key raises error 35602 before any item is made, so neither the tree nor the
    // registries change; inside a builder the error goes to paso.
    if (claves_.contains(key))
        throw platform::Error(35602, QStringLiteral("Key is not unique in collection"));
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, kClaveRol, key);
    // Set before the node joins the tree, so that no tick change is reported for it.
    if (CheckBoxes) {
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
    if (parent)
        parent->addChild(node);
    else
        TreeV->addTopLevelItem(node);
    // Insertion order is what the prefix builder and the incremental search walk, with the root
    // first.
    nodos_.push_back(node);
    claves_.insert(key, node);
    return node;
}

std::vector<std::vector<QVariant>> Lib_FrmCons3Tree::leerFilas(int columnas) {
    std::vector<std::vector<QVariant>> filas;
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A statement that did not open has been reported by the data class already.
    if (rs.State() == 0 || (rs.Bof() && rs.Eof())) return filas;
    const int presentes = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        // Each row is padded to the requested width. A field the statement lacks stays a null
        // QVariant, which the family builder treats as "no parent", so the node goes under the
        // root.
        std::vector<QVariant> fila(static_cast<size_t>(columnas));
        for (int c = 0; c < columnas && c < presentes; ++c)
            fila[static_cast<size_t>(c)] = rs.value(c);
        filas.push_back(std::move(fila));
    }
    return filas;
}

namespace {

// Key and text of a row's node; a row without a code cannot have a node.
std::pair<QString, QString> claveYTexto(const std::vector<QVariant>& fila) {
    // A row with a null code raises error 94. In the builders paso reports it, and Ignore skips
    // that row.
    if (fila[0].isNull()) throw platform::Error(94, QStringLiteral("Invalid use of Null"));
    const QString codigo = fila[0].toString();
    const QString descripcion = Utiles().ValorCampo(fila[1]).toString();
    // Code "01" with description "Bebidas" gives key "A01" and text "01 - Bebidas".
    return {kRaiz + codigo, codigo + QStringLiteral(" - ") + descripcion};
}

} // namespace

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    const QString rutina = QStringLiteral("ArmarTreeVFamilias");
    if (!paso(rutina, [this] { limpiarArbol(); })) return;
    if (!paso(rutina, [this] {
            // For each family b, the subquery takes the greatest code that sorts below b's and is
            // shorter once trimmed, and returns it as [relative]. sql is overwritten, so a later
            // F5 filter builds on this statement.
            sql = QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
                  QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
                  QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                                 "Len(LTrim(RTrim(b.IdFamilia)))) ") +
                  QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where "
                                 "IdFamilia<>'' ORDER BY IdFamilia");
        }))
        return;
    std::vector<std::vector<QVariant>> filas;
    // Three values per row: code, description and parent code.
    if (!paso(rutina, [&] { filas = leerFilas(3); })) return;
    for (const auto& fila : filas) {
        const bool seguir = paso(rutina, [&] {
            const auto [clave, texto] = claveYTexto(fila);
            // The parent is the greatest shorter code before this one; rows come in code order,
            // so it is in the tree already.
            const QString clavePadre = fila[2].isNull() ? kRaiz : kRaiz + fila[2].toString();
            QTreeWidgetItem* padre = claves_.value(clavePadre);
            // A parent code missing from the tree raises error 35601 for this row.
            if (!padre) throw platform::Error(35601, QStringLiteral("Element not found"));
            agregarNodo(padre, clave, texto);
        });
        // The builder stops at the first row the operator does not retry or ignore.
        if (!seguir) return;
    }
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    const QString rutina = QStringLiteral("ArmarTreeVAutomatico");
    if (!paso(rutina, [this] { limpiarArbol(); })) return;
    std::vector<std::vector<QVariant>> filas;
    if (!paso(rutina, [&] { filas = leerFilas(2); })) return;
    for (const auto& fila : filas) {
        const bool seguir = paso(rutina, [&] {
            const auto [clave, texto] = claveYTexto(fila);
            // The parent is the node added so far whose key is the longest prefix of this one.
            QTreeWidgetItem* padre = nullptr;
            qsizetype largo = 0;
            for (QTreeWidgetItem* node : nodos_) {
                const QString k = claveDe(node);
                if (k.size() > largo && clave.startsWith(k, Qt::CaseInsensitive)) {
                    padre = node;
                    largo = k.size();
                }
            }
            // The root's key prefixes every key, so the match always finds at least the root.
            agregarNodo(padre ? padre : nodos_.front(), clave, texto);
        });
        if (!seguir) return;
    }
}

void Lib_FrmCons3Tree::Form_Unload() {
    try {
        if (TreeV) TreeV->clear();
        nodos_.clear();
        claves_.clear();
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::Critical, QStringLiteral("Aviso al Operador"));
    }
}

// ---- search

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int Index, int KeyCode, int /*Shift*/) {
    using namespace platform;
    // The four navigation codes only move the focus to the tree.
    if (KeyCode == vbkey::Down || KeyCode == vbkey::Up || KeyCode == vbkey::PageDown ||
        KeyCode == vbkey::PageUp) {
        TreeV->setFocus();
        return;
    }
    if (KeyCode != kKeyF5) return;
    try {
        const QString texto = CmbSearch[static_cast<size_t>(Index)]->currentText();
        const QString campo = QStringLiteral("Descripcion");
        sqlOrden_.clear();
        // Only an ORDER BY clause splits the statement; a name holding "order" does not.
        const qsizetype orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
        if (orden >= 0) {
            sqlOrden_ = sql.mid(orden);
            sqlBase_ = sql.left(orden);
        } else {
            sqlBase_ = sql;
        }
        // A "where" anywhere in the base, whatever its case, makes the filter an extra condition.
        const QString union_ = sqlBase_.contains(QLatin1String("where"), Qt::CaseInsensitive)
                                   ? QStringLiteral(" and ")
                                   : QStringLiteral(" where ");
        // Trace: "select * from t order by x" with text "abc" gives "select * from t  where
        // Descripcion like '%abc%' order by x".
        const QString nueva = sqlBase_ + union_ + campo + QStringLiteral(" like '%") + textoEnPatron(texto) +
                              QStringLiteral("%' ") + sqlOrden_;
        CmbSearch[static_cast<size_t>(Index)]->setEditText(QString());
        // The filtered statement becomes the new base, so each F5 narrows the previous search.
        sqlBase_ = nueva;
        sql = nueva;
        Form_Load();
    } catch (const platform::Error&) {
        // The search key passes over its errors.
    }
}

void Lib_FrmCons3Tree::CmbSearch_Change(int Index) {
    try {
        const QString texto = CmbSearch[static_cast<size_t>(Index)]->currentText();
        // Before the first load there are no nodes and the search does nothing.
        if (nodos_.empty()) return;
        if (texto.isEmpty()) {
            // Empty text goes back to the root.
            TreeV->setCurrentItem(nodos_.front());
            TreeV->scrollToItem(nodos_.front());
            return;
        }
        for (QTreeWidgetItem* node : nodos_) {
            const QString t = node->text(0);
            const qsizetype guion = t.indexOf(QLatin1Char('-'));
            // In text with a dash, either the trimmed part before the first dash or the trimmed
            // part after it may start with the search. For example "01 - Bebidas" matches "01" or
            // "beb", ignoring case. Text without a dash, such as the root's, must start with it.
            const bool coincide =
                guion < 0 ? t.startsWith(texto, Qt::CaseInsensitive)
                          : platform::trimBlanks(t.left(guion)).startsWith(texto, Qt::CaseInsensitive) ||
                                platform::trimBlanks(t.mid(guion + 1)).startsWith(texto, Qt::CaseInsensitive);
            if (!coincide) continue;
            // Every ancestor is expanded so that the selected match is visible.
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                p->setExpanded(true);
            TreeV->setCurrentItem(node);
            TreeV->scrollToItem(node);
            return;
        }
    } catch (const platform::Error&) {
        // The incremental search passes over its errors.
    }
}

void Lib_FrmCons3Tree::CmbSearch_Click(int Index) {
    CmbSearch_Change(Index);
}

// ---- ticks

void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem* Node) {
    // The guard is held for the whole copy, so the itemChanged signals it causes are ignored.
    propagando_ = true;
    copiarMarca(Node, kNivelesMarcados);
    propagando_ = false;
}

// ---- acceptance and the other buttons

std::optional<QString> Lib_FrmCons3Tree::valorEnTabla(const QString& tabla, const QString& campo,
                                                      const QString& codigo) {
    Recordset rs;
    // Returns the stored value of CampoDevuelto from the found row, not the code that was searched
    // for.
    if (!ModGlobal::gDB.ExisteEnTabla(tabla, codigo, campo, &rs, 8, QString(), true)) return std::nullopt;
    return Utiles().ValorCampo(rs.value(CampoDevuelto)).toString();
}

void Lib_FrmCons3Tree::CmdAceptar_Click() {
    const QString rutina = QStringLiteral("CmdAceptar_Click");
    // The field is compared in upper case against the four names below.
    const QString campo = CampoDevuelto.toUpper();
    const QString familia = QStringLiteral("IDFAMILIA");
    const QString posicion = QStringLiteral("IDPOSICION");
    const QString codigo = QStringLiteral("CODIGO");
    const QString posiciones = QStringLiteral("MA_POSICIONES");

    if (CheckBoxes) {
        const std::vector<QTreeWidgetItem*> nodos = nodos_;
        // In tick mode every ticked node adds a value, in tree order. IDFAMILIA and CODIGO add the
        // trimmed code, IDPOSICION adds the stored value when a row exists, and any other field
        // adds nothing. Valores is created at the first ticked node, even when that node adds
        // nothing.
        for (QTreeWidgetItem* node : nodos) {
            const bool seguir = paso(rutina, [&] {
                if (node->checkState(0) != Qt::Checked) return;
                if (!Valores) Valores = QStringList();
                const QString cod = codigoDe(node);
                if (campo == familia || campo == codigo) {
                    Valores->append(platform::trimBlanks(cod));
                } else if (campo == posicion) {
                    if (const auto valor = valorEnTabla(posiciones, posicion, cod)) Valores->append(*valor);
                }
            });
            if (!seguir) return;
        }
        // Tick mode accepts even when nothing is ticked; Valores is then the empty list Form_Load
        // left.
        accept();
        return;
    }

    const bool seguir = paso(rutina, [&] {
        QTreeWidgetItem* node = TreeV->currentItem();
        if (!node)
            throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
        const QString cod = codigoDe(node);
        std::optional<QString> valor;
        if (campo == familia) {
            valor = valorEnTabla(QStringLiteral("@admin_V_TA_FAMILIAS"), familia, cod);
        } else if (campo == posicion) {
            valor = valorEnTabla(posiciones, posicion, cod);
        } else if (campo == codigo) {
            valor = valorEnTabla(QStringLiteral("TA_CCOSTO"), codigo, cod);
            // A CODIGO is looked for among cost centres first, then among accounts.
            if (!valor) valor = valorEnTabla(QStringLiteral("MA_CUENTAS"), codigo, cod);
        } else {
            return; // no table owns this field: the value stays as it was
        }
        // A code found in neither table still accepts, with an empty value.
        ValorDevuelto = valor.value_or(QString());
    });
    if (!seguir) return;
    accept();
}

void Lib_FrmCons3Tree::TreeV_DblClick() {
    CmdAceptar_Click();
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
    try {
        // Every result is cleared first, so a cancelled lookup returns nothing.
        ValorDevuelto = QString();
        CmpsDevueltos.reset();
        Valores.reset();
    } catch (const platform::Error&) {
        // Cancel passes over its errors.
    }
    QDialog::reject();
}

void Lib_FrmCons3Tree::CmdNueva_Click() {
    try {
        // Rebuilds from the current sql without Form_Load, so Valores is not emptied.
        armarArbol();
    } catch (const platform::Error&) {
        // A new search passes over its errors.
    }
}

// ---- window events

bool Lib_FrmCons3Tree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CmbSearch[0] && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only these five codes are taken from the box; every other key types into it.
        const int code = platform::vbKeyCode(*key);
        if (code == platform::vbkey::Down || code == platform::vbkey::Up ||
            code == platform::vbkey::PageDown || code == platform::vbkey::PageUp || code == kKeyF5) {
            CmbSearch_KeyDown(0, code, platform::vbShift(key->modifiers()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3Tree::keyPressEvent(QKeyEvent* event) {
    // Escape is the cancel button.
    if (event->key() == Qt::Key_Escape) {
        CmdCancelar_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Lib_FrmCons3Tree::closeEvent(QCloseEvent* event) {
    // Closing the window leaves without a choice, as cancel does.
    CmdCancelar_Click();
    event->accept();
}

void Lib_FrmCons3Tree::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the window that opened it.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void registrarConsultaArbol() {
    // Registers a factory that makes a new dialog each time it is called.
    setConsultaArbolFactory([] { return std::make_unique<Lib_FrmCons3Tree>(); });
}
