#pragma once

#include "lookup/dialogos.h"
#include "lookup/forms/listaconsulta.h"

#include "platform/db/recordset.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QScrollBar;
class QWidget;

namespace platform {
class FlexGrid;
class Grid;
} // namespace platform

// "Consulta...": runs one query and lists its rows with a search box over every column; the
// operator picks a row (or ticks several) and the dialog hands the values back through its
// public variables. The lookup service sets them, calls mostrar() and reads the results; the
// service's option lists load it with an empty sql and fill it through llenarLista().
//
// The list's rows live in lista(); the grid shows them, adding rows as the operator scrolls
// down, so a long result does not build every cell before the window opens.
class Lib_FrmCons3 : public QDialog, public ConsultaDialogo {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- the service's view
    void cargar() override;
    void mostrar() override;
    void descargar() override;
    void llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) override;
    void fijarAncho(int twips) override;
    int anchoPantalla() const override;

    // ---- public methods
    void CalcularAncho();
    void Leer();
    void Encolumnar();
    void OrdenarPorFecha(const QString& Cual);
    int Busqueda(long Clave, const QString& QueValor) const;
    int IndiceColumna(const QString& Columna) const;
    void CargarAnchosColumnas();
    void GrabarAnchosColumnas();

    // ---- handlers
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void HScroll1_Change();
    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void ListView1_ColumnClick(int columna);
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_DblClick();
    void Form_KeyDown(int& KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdNuevo_Click();
    void CmdTodos_Click();

    // ---- what the dialog holds
    ListaConsulta& lista() { return lista_; }
    const ListaConsulta& lista() const { return lista_; }
    bool cargado() const { return cargado_; }
    bool esArticulos() const { return EsArticulos; }
    const QString& tablaConsulta() const { return TablaConsulta; }
    const QString& sqlOriginal() const { return SqlOriginal; }
    // Rows the grid shows so far.
    int filasMostradas() const { return mostradas_; }
    // Selects row r (1-based) and scrolls it into view.
    void seleccionar(int r);

    // The layout that CalcularAncho works out from the column widths, in twips.
    struct Medidas {
        QList<int> izquierdaCajas;
        QList<int> anchoCajas;
        int anchoLista = 0;
        int anchoPicFields = 0;
        int anchoScroll = 0;
        int maximoScroll = 0;
        int anchoDialogo = 0;
    };
    static Medidas calcularMedidas(const QList<int>& anchosColumnas, int anchoPantallaTwips);

    // ---- controls
    QPushButton* CmdNuevo = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* CmdTodos = nullptr;
    QWidget* picFields = nullptr;
    QList<QComboBox*> CmbSearch;
    platform::FlexGrid* ListView1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* nuevaCaja(int index);
    void mostrarLista();
    void mostrarFilas(int hasta);
    void pintarFila(int r);
    void aplicarAnchos();
    void leerAnchos();
    void ubicarCajas();
    // The stock colour of the current row of RsConsulta; kDefaultColor for none.
    qint32 colorStock();
    void recargar();
    void aceptar();
    void cantidad(int tecla, bool conShift);
    int textoATwips(int letras) const;
    // Runs a step of loading; false when the operator chose to stop.
    bool pasoCarga(const std::function<void()>& paso);

    platform::Grid* grid_ = nullptr;
    ListaConsulta lista_;
    int mostradas_ = 0;
    bool cargado_ = false;
    bool sincronizando_ = false;
    // Set by the close box: the dialog hides without a result.
    bool cerradoPorCaja_ = false;

    bool EsArticulos = false;
    QString SqlOriginal;
    QString SqlBase;
    QString ColaSql;
    QString TablaConsulta;
    int IndiceComboActivo = 0;
    platform::db::Recordset RsConsulta;
};
