// The connection dialog: its window, the list of registered connections, accepting and
// cancelling, and the boxes' keys.
#include "frmacceso.h"

#include "basesregistradas.h"

#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/archivoini.h"
#include "platform/blanks.h"
#include "platform/error.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace mb = platform::mb;
namespace answer = platform::answer;
using platform::Error;

namespace {

using platform::trimBlanks;

// A centred, bold, white caption of fixed height on the given background colour.
QLabel* header(const QString& text, const char* background, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; padding: 2px; }")
            .arg(QLatin1String(background)));
    return label;
}

} // namespace

// The order matters: the widgets must exist before the handlers are connected. Form_Load must come
// last, because selecting the first row in llenarlist reaches lstBases_Click only through the
// currentRowChanged connection.
frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    buildLayout();
    connectHandlers();
    Form_Load();
}

frmAcceso::~frmAcceso() = default;

// The maker's address is the installation's to give: key "Web" of section "Fabricante" in
// ZT740KB.INI. Without one the label stays hidden rather than pointing somewhere made up.
QString frmAcceso::sitioFabricante() {
    // The file is read again on every call, and a blank value counts as no site.
    return ArchivoIni().LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("Fabricante"), QStringLiteral("Web"))
        .trimmed();
}

void frmAcceso::buildLayout() {
    // 8685 x 4695 twips.
    setFixedSize(579, 313);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    Label1[2] = header(QStringLiteral("Control de Acceso"), "black", this);
    named(Label1[2], "Label1_2");
    Label7 = new QLabel(QStringLiteral("VEXA NET"), this);
    named(Label7, "Label7");
    Label7->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Tahoma"), 24);
    big.setBold(true);
    Label7->setFont(big);
    Label8 = new QLabel(this);
    named(Label8, "Label8");
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%1</a>")
                        .arg(sitioFabricante()));
    Label8->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, a click reaches Label8_Click through linkActivated, where errors
    // are reported to the operator.
    Label8->setOpenExternalLinks(false);
    Label8->setCursor(Qt::PointingHandCursor);
    Label8->setVisible(!sitioFabricante().isEmpty());

    // Left column: who and where.
    framAcceso = new QFrame(this);
    named(framAcceso, "framAcceso");
    framAcceso->setFrameShape(QFrame::NoFrame);
    Label1[0] = header(QStringLiteral("AUTENTICACION"), "blue", framAcceso);
    named(Label1[0], "Label1_0");
    Label2 = new QLabel(QStringLiteral("Usuario"), framAcceso);
    Label3 = new QLabel(QStringLiteral("Contraseña"), framAcceso);
    Label4 = new QLabel(QStringLiteral("Base de datos"), framAcceso);
    Label5 = new QLabel(QStringLiteral("Servidor"), framAcceso);
    Label6 = new QLabel(QStringLiteral("Plataforma"), framAcceso);
    named(Label2, "Label2");
    named(Label3, "Label3");
    named(Label4, "Label4");
    named(Label5, "Label5");
    named(Label6, "Label6");
    // This box starts with a single blank, which MensajeInicial clears in Form_Load.
    TxtUserId = new QLineEdit(QStringLiteral(" "), framAcceso);
    named(TxtUserId, "TxtUserId");
    TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword = new QLineEdit(framAcceso);
    named(TxtUserPassword, "TxtUserPassword");
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
    TxtDbName = new QLineEdit(framAcceso);
    named(TxtDbName, "TxtDbName");
    TxtDbName->setToolTip(QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor = new QLineEdit(framAcceso);
    named(TxtServidor, "TxtServidor");
    TxtServidor->setToolTip(QStringLiteral("ingrese el nombre del servidor e instancia"));
    CboPlataformaDB = new QComboBox(framAcceso);
    named(CboPlataformaDB, "CboPlataformaDB");
    // Row 0, "SQL Server", is the platform selected at the start.
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    CboPlataformaDB->setCurrentIndex(0);
    // The 1433 is replaced whenever a list entry is chosen, by whatever port was last taken from a
    // server text.
    TxtPuerto = new QLineEdit(QStringLiteral("1433"), framAcceso);
    named(TxtPuerto, "TxtPuerto");
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));
    TxtPuerto->setMaximumWidth(60);

    auto* left = new QGridLayout(framAcceso);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Label1[0], 0, 0, 1, 3);
    left->addWidget(Label2, 1, 0);
    left->addWidget(TxtUserId, 1, 1, 1, 2);
    left->addWidget(Label3, 2, 0);
    left->addWidget(TxtUserPassword, 2, 1, 1, 2);
    left->addWidget(Label4, 3, 0);
    left->addWidget(TxtDbName, 3, 1, 1, 2);
    left->addWidget(Label5, 4, 0);
    left->addWidget(TxtServidor, 4, 1, 1, 2);
    // Row 5 is an 8-pixel gap, and the stretch on row 7 keeps the rows packed at the top.
    left->setRowMinimumHeight(5, 8);
    left->addWidget(Label6, 6, 0);
    left->addWidget(CboPlataformaDB, 6, 1);
    left->addWidget(TxtPuerto, 6, 2);
    left->setRowStretch(7, 1);

    // Right column: the registered connections.
    auto* right = new QVBoxLayout;
    Label1[1] = header(QStringLiteral("Conexiones registradas"), "blue", this);
    named(Label1[1], "Label1_1");
    lstBases = new QListWidget(this);
    named(lstBases, "lstBases");
    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    named(CmdRegistrar, "CmdRegistrar");
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    named(CmdLineaComando, "CmdLineaComando");
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(CmdRegistrar);
    listButtons->addWidget(CmdLineaComando);
    right->addWidget(Label1[1]);
    right->addWidget(lstBases, 1);
    right->setSpacing(4);
    right->addLayout(listButtons);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addWidget(framAcceso, 1);
    columns->addLayout(right, 1);

    Line1 = new QFrame(this);
    named(Line1, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setMinimumHeight(12);

    QFont bold = font();
    bold.setBold(true);
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    named(bcAceptar, "bcAceptar");
    bcAceptar->setFont(bold);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    named(bcCancelar, "bcCancelar");
    bcCancelar->setFont(bold);
    // Enter in a box moves on; it never presses a button by itself.
    for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bcAceptar);
    bottom->addSpacing(24);
    bottom->addWidget(bcCancelar);
    bottom->addStretch(1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(Label7);
    body->addWidget(Label8);
    body->addLayout(columns, 1);
    body->addWidget(Line1);
    body->addLayout(bottom);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Label1[2]);
    outer->addLayout(body, 1);

    // The Tab order ends at Conectar. The Enter chain of the KeyPress handlers goes user,
    // password, database, server, Conectar, and skips the platform box and the port.
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, TxtPuerto);
    setTabOrder(TxtPuerto, bcAceptar);
}

void frmAcceso::connectHandlers() {
    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    // Both signals call lstBases_Click, so a click that also changes the row fills the boxes
    // twice, reading the file each time.
    connect(lstBases, &QListWidget::currentRowChanged, this, &frmAcceso::lstBases_Click);
    connect(lstBases, &QListWidget::itemClicked, this, &frmAcceso::lstBases_Click);
    connect(lstBases, &QListWidget::itemDoubleClicked, this, &frmAcceso::lstBases_DblClick);
    connect(Label8, &QLabel::linkActivated, this, &frmAcceso::Label8_Click);
    // These three boxes clear themselves through MensajeInicial on every change. Typing a blank
    // into an empty box, or typing exactly the placeholder, empties it again.
    connect(TxtDbName, &QLineEdit::textChanged, this, &frmAcceso::TxtDbName_Change);
    connect(TxtServidor, &QLineEdit::textChanged, this, &frmAcceso::TxtServidor_Change);
    connect(TxtUserPassword, &QLineEdit::textChanged, this, &frmAcceso::TxtUserPassword_Change);
    // Focus and keys have no signals: the boxes and the list report them here.
    for (QObject* o : {static_cast<QObject*>(TxtUserId), static_cast<QObject*>(TxtUserPassword),
                       static_cast<QObject*>(TxtDbName), static_cast<QObject*>(TxtServidor),
                       static_cast<QObject*>(lstBases), static_cast<QObject*>(CmdRegistrar),
                       static_cast<QObject*>(CmdLineaComando), static_cast<QObject*>(bcAceptar),
                       static_cast<QObject*>(bcCancelar)})
        o->installEventFilter(this);
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed, so the box still receives focus normally.
    if (event->type() == QEvent::FocusIn && watched == TxtUserId) {
        TxtUserId_GotFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter presses the focused button, as Space does; no button is the dialog's default,
    // so Enter elsewhere presses nothing.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (!enter) return false;
        button->click();
        return true;
    }
    // The handler runs before the list moves, so an arrow key first fills the boxes from the row
    // being left; currentRowChanged then fills them from the new row.
    if (watched == lstBases) {
        lstBases_KeyDown(key->key(), int(key->modifiers()));
        return false;
    }
    // Enter counts as 13, and any other key counts as the first character of its text. Keys
    // without text, such as arrows, pass through untouched.
    int keyAscii = 0;
    if (enter)
        keyAscii = 13;
    else if (!key->text().isEmpty())
        keyAscii = key->text().at(0).unicode();
    if (keyAscii == 0) return false;
    const int before = keyAscii;
    if (watched == TxtUserId)
        TxtUserId_KeyPress(keyAscii);
    else if (watched == TxtUserPassword)
        TxtUserPassword_KeyPress(keyAscii);
    else if (watched == TxtDbName)
        TxtDbName_KeyPress(keyAscii);
    else if (watched == TxtServidor)
        TxtServidor_KeyPress(keyAscii);
    else
        return false;
    // A handler that took the key (Enter) consumes it.
    return keyAscii != before;
}

// ---------------------------------------------------------------- placeholders

QString frmAcceso::textoInicial(const QString& controlName) {
    // There is no placeholder for the password box or for any other name.
    if (controlName == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (controlName == QLatin1String("TxtDbName"))
        return QStringLiteral("ingrese el nombre de la base de datos");
    if (controlName == QLatin1String("TxtServidor"))
        return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

// A null box is ignored. The placeholder is set only when it differs. Text that is all blanks, or
// that equals the placeholder, is cleared.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
    if (!ObjTxt) return;
    const QString placeholder = textoInicial(ObjTxt->objectName());
    if (ObjTxt->placeholderText() != placeholder) ObjTxt->setPlaceholderText(placeholder);
    // The placeholder is shown, never held as text: an empty box reads as empty.
    const QString text = ObjTxt->text();
    if (!text.isEmpty() && (trimBlanks(text).isEmpty() || (!placeholder.isEmpty() && text == placeholder)))
        ObjTxt->clear();
}

// ---------------------------------------------------------------- load and list

void frmAcceso::Form_Load() {
    // The fixed size has already been set, so centring on the primary screen uses the final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    llenarlist();
    for (QLineEdit* box : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(box);
}

void frmAcceso::llenarlist() {
    // A platform::PasoAbandonado leaving any step skips the steps after it, and the list keeps
    // what it held at that moment.
    const platform::Pasos paso = pasosAviso(QStringLiteral("FormLoad"));
    try {
        bool hayArchivo = true;
        paso([&] {
            archivo_ = BasesRegistradas::rutaArchivo();
            // Without the file the list is emptied and nothing is selected, so the boxes keep
            // their text.
            if (!ModGlobal::ExisteArchivo(archivo_)) {
                lstBases->clear();
                hayArchivo = false;
            }
        });
        if (!hayArchivo) return;
        paso([&] {
            // The blocker stops clear and addItem from sending currentRowChanged to lstBases_Click
            // while the list is half built.
            const QSignalBlocker quiet(lstBases);
            lstBases->clear();
            for (const auto& base : BasesRegistradas::leer(archivo_))
                if (!trimBlanks(base.Nombre).isEmpty()) lstBases->addItem(base.Nombre);
        });
        paso([&] {
            // Selecting the first entry chooses it, as a click does.
            if (lstBases->count() > 0) {
                // When the row is already 0, setCurrentRow would emit nothing, so the handler is
                // called directly.
                if (lstBases->currentRow() == 0)
                    lstBases_Click();
                else
                    lstBases->setCurrentRow(0);
            }
        });
    } catch (const platform::PasoAbandonado&) {
    }
}

// The file is read again on every call. When no line has the name, servidorEncontrado_ and
// baseEncontrada_ keep the values from the earlier choice.
void frmAcceso::DatosBase(const QString& nombre) {
    pasosAviso(QStringLiteral("DatosBase")).sigue([&] {
        if (!ModGlobal::ExisteArchivo(archivo_)) return;
        const auto bases = BasesRegistradas::leer(archivo_);
        if (const auto* found = BasesRegistradas::buscar(bases, nombre)) {
            servidorEncontrado_ = found->Servidor;
            baseEncontrada_ = found->Base;
        }
    });
}

void frmAcceso::AsignarDatosBase() {
    // Nothing selected, nothing chosen: the boxes keep what they hold.
    const QListWidgetItem* item = lstBases->currentItem();
    if (!item) return;
    DatosBase(trimBlanks(item->text()));
    QString host, port;
    // A server text with a numeric port gives its port to puerto_ and its host upper-cased and
    // trimmed: "srv1:1433" gives "SRV1" and "1433". Without a port the text is used as it stands
    // and puerto_ keeps its earlier value.
    if (BasesRegistradas::separaPuerto(servidorEncontrado_, host, port)) {
        puerto_ = port;
        servidorEncontrado_ = trimBlanks(host.toUpper());
    }
    TxtServidor->setText(servidorEncontrado_);
    // Choosing an entry always empties the user and password; the file's login fields are not used
    // here.
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(baseEncontrada_);
    TxtPuerto->setText(puerto_);
}

void frmAcceso::lstBases_Click() {
    AsignarDatosBase();
}
void frmAcceso::lstBases_KeyDown(int, int) {
    AsignarDatosBase();
}

// The boxes are filled from the entry before connecting, so Conectar uses the chosen connection.
void frmAcceso::lstBases_DblClick() {
    AsignarDatosBase();
    bcAceptar_Click();
}

// ---------------------------------------------------------------- accept and cancel

void frmAcceso::bcAceptar_Click() {
    // The user and password are copied as typed, untrimmed, before RegistrarBases runs and the
    // dialog closes.
    ModGlobal::gUsuarioLogeado = TxtUserId->text();
    ModGlobal::gClaveUsuario = TxtUserPassword->text();
    Aceptar = true;
    RegistrarBases();
    QDialog::accept();
}

void frmAcceso::bcCancelar_Click() {
    Aceptar = false;
    // The base-class call is qualified so that it does not re-enter the reject override below.
    QDialog::reject();
}

// Escape and closing the window come through reject, so they also leave Aceptar false.
void frmAcceso::reject() {
    bcCancelar_Click();
}

// ---------------------------------------------------------------- the maker's link and the boxes

void frmAcceso::Label8_Click() {
    const QString sitio = sitioFabricante();
    // With no site the label is hidden anyway, and nothing is opened.
    if (sitio.isEmpty()) return;
    try {
        ModGlobal::AbrirDocumento(sitio, true);
    } catch (const Error& e) {
        ModGlobal::AvisoAlOperador(e, mb::OKOnly | mb::Critical, QStringLiteral("Label8_Click"));
    }
}

void frmAcceso::TxtDbName_Change() {
    MensajeInicial(TxtDbName);
}
void frmAcceso::TxtServidor_Change() {
    MensajeInicial(TxtServidor);
}
void frmAcceso::TxtUserPassword_Change() {
    MensajeInicial(TxtUserPassword);
}
void frmAcceso::TxtUserId_GotFocus() {
    MensajeInicial(TxtUserId);
}

void frmAcceso::TxtUserId_KeyPress(int& KeyAscii) {
    // Only Enter is handled. Zeroing KeyAscii is what makes eventFilter consume the key before
    // focus moves on.
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    TxtUserPassword->setFocus();
}

void frmAcceso::TxtUserPassword_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    TxtDbName->setFocus();
}

void frmAcceso::TxtDbName_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    TxtServidor->setFocus();
}

void frmAcceso::TxtServidor_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // Focus moves to Conectar, and a second Enter then presses it through eventFilter.
    bcAceptar->setFocus();
}
