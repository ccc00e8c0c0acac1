#pragma once

#include "vouchers/query/columnas.h"

#include "platform/db/recordset.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Consulta de Comprobantes": lists the stored vouchers of one type so a voucher program can
// pick one (or tick several purchase orders). The caller writes TC and Filtro, calls mostrar()
// and reads NroComprobante, IdComplemento and Proveedor back. Writing the variables does not
// load the form; showing it does.
class FrmConsComprobantes : public QDialog {
    Q_OBJECT
    // The voucher engine, which has no widgets, reaches the public variables by name.
    Q_PROPERTY(QString TC MEMBER TC)
    Q_PROPERTY(QString Filtro MEMBER Filtro)
    Q_PROPERTY(QString NroComprobante MEMBER NroComprobante)
    Q_PROPERTY(QString IdComplemento MEMBER IdComplemento)
    Q_PROPERTY(QString Proveedor MEMBER Proveedor)
public:
    explicit FrmConsComprobantes(QWidget* parent = nullptr);
    ~FrmConsComprobantes() override;

    // ---- public variables
    QString Filtro;
    QString TC;
    QString NroComprobante;
    QString IdComplemento;
    QString Proveedor;

    // ---- public methods
    // Runs the query for the current TC, Filtro and search boxes and fills the list.
    void ConsultaCptes();
    int ObtieneIndiceImagen(QString& tc) const;
    void Encolumnar();

    // Loads the form when needed and shows it modally.
    void mostrar();
    bool cargado() const { return cargado_; }

    // ---- handlers
    void Form_Load();

protected:
    // Shown by someone who did not call mostrar(): it loads as soon as it is up, all the same.
    void showEvent(QShowEvent* event) override;

public:
    void Form_Unload();
    void CmdBuscar_Click();
    void TxtNombre_GotFocus();
    void TxtNumero_GotFocus();
    void TxtNombre_KeyPress(int& KeyAscii);
    void TxtNumero_KeyPress(int& KeyAscii);
    void ListView1_BeforeLabelEdit(int& Cancel);
    void ListView1_AfterLabelEdit(int& Cancel, QString& NewString);
    void ListView1_ColumnClick(int indice); // the header's index, 1-based
    void ListView1_DblClick();
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    // ---- what the list holds
    const Columnas::Orden& orden() const { return orden_; }
    void setOrden(const Columnas::Orden& o) { orden_ = o; }
    // Rows' column texts in the list's item order.
    QList<QStringList> textosFilas() const;
    int filaSeleccionada() const; // -1 none
    QList<bool> filasMarcadas() const;
    bool casillasActivas() const { return casillas_; }

    // ---- controls
    QLineEdit* TxtNombre = nullptr;
    QLineEdit* TxtNumero = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QList<QIcon> ImageList1; // tagged as Columnas::EtiquetasImagenes()

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void agregarFila(const Columnas::Fila& fila);
    void aplicarOrden();
    void seleccionar(QLineEdit* caja);
    void cerrar(int resultado);

    bool cargado_ = false;
    bool casillas_ = false;
    bool Pendientes = false;
    bool Transporte = false;
    // Bumped by every run and unload, so a fill stops when the form is closed or searched again
    // from a step of the load that lets events run.
    int corrida_ = 0;
    Columnas::Orden orden_;
    platform::db::Recordset RsConsulta;
};
