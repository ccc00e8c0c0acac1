#pragma once

#include "lookup/dialogos.h"
#include "lookup/listaconsulta.h"

#include "platform/db/recordset.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QScrollBar;
class QTableView;
class QWidget;
class ModeloLista;

// "Consulta...": runs one query and lists its rows with a search box over every column; the
// operator picks a row (or ticks several) and the dialog hands the values back through its
// public variables. The lookup service sets them, calls mostrar() and reads the results; the
// service's option lists load it with an empty sql and fill it through llenarLista().
//
// The list's rows live in lista(), read from the query as the list reaches them: the first rows
// show as soon as they are read, and the view asks for the next piece when it is scrolled to the
// last row it has.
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
    int Busqueda(long Clave, const QString& QueValor);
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
    // Selects row r (1-based), reading the list on to it, and scrolls it into view.
    void seleccionar(int r);
    ModeloLista* modelo() const { return modelo_; }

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
    QTableView* ListView1 = nullptr;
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
    void aplicarAnchos();
    void leerAnchos();
    void ubicarCajas();
    void recargar();
    void aceptar();
    void cantidad(int tecla, bool conShift);
    int textoATwips(int letras) const;

    ModeloLista* modelo_ = nullptr;
    ListaConsulta lista_;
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
