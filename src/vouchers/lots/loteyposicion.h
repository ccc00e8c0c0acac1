#pragma once

#include "vouchers/lots/dialogolotes.h"

// The position and lot dialog of a voucher line, without widgets (its window is
// FrmLoteyPosicion): the positions (and lots) of the deposit that hold a balance of the
// article, in the line's unit, and the deposit's balance outside any position; the operator
// spreads the line's quantity over them. A new choice gets a proposal; an earlier one is
// shown again.
class LoteyPosicion : public DialogoLotes {
    Q_OBJECT
public:
    enum Columna : int {
        ColPosicion = 0,
        ColLote = 1,
        ColUnidad = 2,
        ColDisponible = 3,
        ColCantidad = 4,
        Cols = 5
    };

    explicit LoteyPosicion(QObject* parent = nullptr);

    // ---- public variables, set by the caller before CargaDatos
    QString Deposito;
    QString IUNIDAD;
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsSerie = false; // nothing reads it
    bool EsLote = false;
    bool EsPosicionYLote = false; // worked out by CargaDatos
    double Cantidad1 = 0;
    QString IdDeposito; // nothing reads it
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones; // result: position "*" quantity items
    QString Lotes;      // result: the lots, parallel (only when lots are shown)

    // ---- public operations
    void CmdAceptar_Click() override;
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void CompletaTodoIgual();
    platform::Currency SumaFilas(qint32 MenosCual) const { return sumaColumna(ColCantidad, MenosCual); }
    bool ValidaCantidadCantidadPedida() const;
    // Toolbar: 1 copies the current quantity down, 2 zeroes the quantities below it, 3 proposes
    // the request again.
    void Toolbar1_ButtonClick(int Boton);

    // The row of the deposit's balance outside any position; -1 when the deposit has none.
    int filaDeposito() const { return filaDeposito_; }

    // ---- the cell editor's questions
    bool columnaEditable(int Col) const override { return Col == ColCantidad; }
    void Text_Propiedades(EditorCelda& Texto, int Col) override;
    std::optional<QString> valorRechazado(int Fila, int Col, const QString& valor) override;
    bool MueveConEnter() override;

private:
    void filasPosicion(bool conLotes);
    void AgregaFilaDeposito();
    void marca(bool conLotes);
    void ProponeCantidades();
    QString ArmaLista(int Col) const;
    // A balance in the article's base unit expressed in the line's unit.
    platform::Currency enUnidadLinea(const QString& unidadBase, double saldo) const;

    int filaDeposito_ = -1;
};
