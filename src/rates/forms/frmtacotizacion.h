#pragma once

#include "shell/forms/dll_texto.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class EventosTexto;
class SkinFramework;
class Utilvex;
namespace platform {
class FlexGrid;
}

namespace ModGlobal {
// The last date chosen in the date picker in this run; empty at start.
extern QString gFechaElegida;
} // namespace ModGlobal

// The program's main window: the daily rate table, with the day view on the first tab and the
// history grid on the second. Loading it starts the session; closing it ends the program.
class FrmTaCotizacion : public QWidget {
    Q_OBJECT
public:
    explicit FrmTaCotizacion(QWidget* parent = nullptr);

    // Cleared by the cost confirmation's cancel button; nothing reads it.
    bool Autoriza = true;
    // The command line the session starts from; empty takes the process's own.
    QString pLineaComandos;

    // ---- public members of the form
    void LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta);
    void CrearDiasCotizacion(qint64 Ejercicio);
    void AsignarExistentes();
    void InicializaGrid();
    void Incializa() { InicializaGrid(); }
    void EditKeyCode(platform::FlexGrid* MsFlexGrid, QLineEdit* Edt, int& KeyCode, int Shift);
    void MsflexGridEdt(platform::FlexGrid* MsFlexGrid, QLineEdit* Edt, int& KeyAscii);
    bool FilaCorrecta(int Fila);
    void AsignarDatosDefaultFila(int Fila, const std::optional<QDateTime>& lFecha = std::nullopt);
    // Saves the rate boxes changed since the day was loaded (typed without Enter). True when
    // there was nothing to save or the save worked; false after a refused or failed save.
    bool ActualizarDatos();

    // ---- handlers
    // The start-up sequence; the program calls it before showing the window.
    void Form_Load();
    void Form_Unload();
    void Utilvex1_ClickBoton(const QString& Boton);
    void Check1_Click();
    void cmdObtenerCot_Click();
    void cmdCargar_Click();
    void TxtFields_GotFocus(int Index);
    void TxtFields_LostFocus(int Index);
    void TxtFields_KeyPress(int Index, short& KeyAscii);
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void SSTab1_Click(int PreviousTab);
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_LeaveCell();
    void MSFlexGrid1_GotFocus();
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void TxtEdit_KeyPress(short& KeyAscii);
    void TxtEdit_LostFocus();

    bool CotizacionModificada(const QString& Id, const QString& Valor, const QString& Columna);
    // True when the day was stored; false after telling the operator why it was not.
    bool GrabarCotizacion();

    qint32 idCotizacionCargada() const { return IdCotizacionCargada; }

    // ---- controls
    Utilvex* Utilvex1;
    QGroupBox* Frame3;
    QPushButton* cmdObtenerCot;
    QLabel* Label3;
    QTabWidget* SSTab1;
    QGroupBox* Frame1;
    QLabel* Label2;
    QPushButton* cmdCargar;
    QGroupBox* Frame2;
    QLabel* lblMoneda[4]; // lblMoneda2 .. lblMoneda5
    MatrizTextos TxtFields;
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* TxtEdit;
    QCheckBox* Check1;
    QLabel* Label1;
    SkinFramework* SkinFramework1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConsultarCampo();
    void cargarDia(int intentos);
    int anchoFecha() const;
    int indice(const QLineEdit* box) const;
    void confirmarCostos(const QString& moneda);
    void mostrarTasas(const QDate& dia, qint32 id, const QStringList& tasas);
    QList<int> cajasModificadas() const;
    bool grabarCajas(const QList<int>& cajas);
    void ajustarColumnas();
    void descargar();

    qint32 IdCotizacionCargada = 0;
    // The day whose rates the boxes show (stored, or new and empty); none before the first load.
    std::optional<QDate> diaMostrado_;
    QLineEdit* TextoActivo = nullptr;
    EventosTexto* eventos_;
    bool descargado_ = false;
    bool guardarAlSalir_ = true;
    bool editorAbierto_ = false; // the cell editor holds a text not yet committed
    // The rate boxes' texts as the day was loaded or last saved.
    std::array<QString, 4> textosCargados_;
};
