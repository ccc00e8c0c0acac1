#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Control de Acceso": the operator names the database, the server and the application user,
// picks or registers a connection of "BASES.TXT", or makes a desktop shortcut. The dialog
// opens no lasting connection: it publishes the user and password in
// ModGlobal::gUsuarioLogeado and gClaveUsuario and leaves database, server and platform in
// its boxes for the caller.
class frmAcceso : public QDialog {
    Q_OBJECT
public:
    // Loading runs Form_Load: the list is filled and the boxes get their placeholders.
    explicit frmAcceso(QWidget* parent = nullptr);
    ~frmAcceso() override;

    // ---- controls
    std::array<QLabel*, 3> Label1{}; // 0 "AUTENTICACION", 1 "Conexiones registradas", 2 the title strip
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr; // the maker's web address
    QFrame* framAcceso = nullptr;
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr; // 0 "SQL Server", 1 "ORACLE"
    QLineEdit* TxtPuerto = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;

    // True when closed through "Conectar" (or a double click on a registered connection).
    bool Aceptar = false;

    // ---- operations
    // Registers the typed connection when there is no "BASES.TXT" yet.
    void RegistrarBases();
    // Runs a command line and waits for it, letting the window work meanwhile.
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    // Fills lstBases from the file and selects (and so chooses) the first entry.
    void llenarlist();
    // Finds the line of that display name; sets the found server and database.
    void DatosBase(const QString& nombre);
    // Whether a connection with these values opens. Uses a connection of its own.
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // Fills the boxes from the selected registered connection.
    void AsignarDatosBase();
    // Gives the box its placeholder (shown while it is empty; never its text). A box of
    // blanks only, or holding the placeholder's words, is emptied.
    void MensajeInicial(QLineEdit* ObjTxt);

    // ---- event handlers
    void Form_Load();
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_Click();
    void lstBases_KeyDown(int KeyCode, int Shift);
    void lstBases_DblClick();
    void Label8_Click();
    void TxtDbName_Change();
    void TxtServidor_Change();
    void TxtUserPassword_Change();
    void TxtUserId_GotFocus();
    void TxtUserId_KeyPress(int& KeyAscii);
    void TxtUserPassword_KeyPress(int& KeyAscii);
    void TxtDbName_KeyPress(int& KeyAscii);
    void TxtServidor_KeyPress(int& KeyAscii);

    // ---- our own
    // The typed connection's display name: "EMPRESA / SRV1\SQL2008".
    QString nombreConexion() const;
    // The placeholder of a box, by its control name.
    static QString textoInicial(const QString& controlName);
    // The maker's web address shown in Label8.
    static QString sitioFabricante();
    // Esc presses "Cancelar".
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void appendTyped();
    void showFileError(const QString& description);

    QString archivo_;            // the registered-connections file
    QString servidorEncontrado_; // of the line last found by display name
    QString baseEncontrada_;
    QString puerto_; // shown in the port box when a connection is chosen
};
