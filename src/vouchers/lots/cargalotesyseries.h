#pragma once

#include "vouchers/lots/dialogolotes.h"

#include <QStringList>

// The lot and serial dialog of a voucher line, without widgets (its window is
// FrmCargaLotesySeries). Entry mode: one row per unit, the operator types the lots or serial
// numbers (a line with lots and serials gets a column for each). Choice mode
// (EsConsultaDeSerieLote): the lots and serials in stock in the deposit, less what the other
// lines of the voucher take, with the request proposed over them from the top.
class CargaLotesySeries : public DialogoLotes {
    Q_OBJECT
public:
    // Columns of the choice grid.
    enum ColEleccion : int { ColLote = 0, ColSerie = 1, ColStock = 2, ColCantidad = 3, ColsEleccion = 4 };
    // Columns of the entry grid: column 0 stays hidden and empty. A line with lots and serials
    // types the lot in ColEntrada and the serial in ColSerieEntrada.
    enum ColIngreso : int { ColEntrada = 1, ColSerieEntrada = 2 };

    explicit CargaLotesySeries(QObject* parent = nullptr);

    // ---- public variables, set by the caller before CargaDatos
    QString Deposito;
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false; // worked out by CargaDatos
    bool EsTalle = false;
    double Cantidad = 0;
    QString IdDeposito; // set by the quantity check; nothing reads it
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;
    QString LotesAnteriores;
    QString Series; // result (choice mode: also the earlier quantities)
    QString Lotes;  // result (choice mode: also the earlier lot-CHR(255)-serial items)
    QString SeriesExistentes;
    QString LotesExistentes;

    // ---- public operations
    void CmdAceptar_Click() override;
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    // Copies the first row's value down into blank cells of the entry column (never serials).
    void CompletaTodoIgual();
    void CompletaCantidades();
    platform::Currency SumaFilas(qint32 MenosCual) const { return sumaColumna(ColCantidad, MenosCual); }
    bool ValidaCantidadCantidadPedida() const;
    // Toolbar: 1 copies the current cell down its column, 2 blanks the cells below it.
    void Toolbar1_ButtonClick(int Boton);

    bool FormatoSerieAsterisco = false;

    // ---- the cell editor's questions
    bool columnaEditable(int Col) const override;
    void Text_Propiedades(EditorCelda& Texto, int Col) override;
    std::optional<QString> valorRechazado(int Fila, int Col, const QString& valor) override;
    void valorEscrito(int Fila, int Col) override;
    bool MueveConEnter() override;

private:
    bool esColumnaDeSeries(int Col) const;
    int ultimaColumnaIngreso() const;
    // Lot and serial of a data row joined as the lists write them.
    QString clave(int Fila) const;
    int filaDeClave(const QString& item) const;
    void ProponeCantidades();
    void cargaListaAnterior(const QString& lista, int Col);
    bool aceptaIngreso();
    bool aceptaEleccion();
    QString ArmaListaLoteSerie() const;
    void agregaFila(const QString& lote, const QString& serie, const QString& stock, const QString& cantidad);
};
