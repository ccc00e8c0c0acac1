#pragma once

// The state of one stock posting (ClsCmnCptes::ActualizaStock), shared by its files: the
// movements of the lines, their rows, the discharge of inputs and the run.

#include "clscmncptes.h"

#include "vouchers/stock/sentencias.h"

#include "platform/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Grid;
}

namespace posteo {

// A code compared as the posting compares them: trimmed, without regard to case.
inline bool igual(const QString& a, const char* b) {
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A failure found in the voucher before anything is written: told to the operator, the
// posting ends.
struct Rechazo {
    QString mensaje;
};

// The posting was left after the operator was told (an error box, a reservation refused).
struct Abandono {};

// One stock movement of a line: its lot and serial (right-aligned to 25, or blank) and its
// quantity in the line's unit, without sign.
struct Movimiento {
    int fila = 0;
    int pasada = 1;
    qint16 signo = 1;
    QString lote;
    QString serie;
    double cantidad = 0;
    // Its share of each of the line's own totals (base and equivalent units, bulks, kilograms,
    // cubic metres), by column, without the sign of the pass.
    QHash<int, platform::Currency> partes;
};

// What the posting reads once of an article.
struct DatosArticulo {
    QString descripcion;
    QString cuentaProveedor;
    platform::Currency costo;
    QString procedencia;
    bool tieneInsumos = false;
};

class Posteo {
public:
    Posteo(ClsCmnCptes& cls, platform::Grid& grilla, const QString& TC, const QString& SucNroLetra,
           const QString& IdComplemento, const QString& fecha, ClsCmnCptes::ParametrosStock& p)
        : cls_(cls), g_(grilla), TC_(TC), SucNroLetra_(SucNroLetra), IdComplemento_(IdComplemento), fecha_(fecha),
          p_(p) {}

    // Runs the whole posting inside the caller's transaction (stockdb::enTransaccion); a failure
    // leaves by an exception that the transaction undoes and tells: Aviso with the reason of a
    // refused voucher, YaAvisado when the operator was told already, or the failure itself.
    void ejecutar();

private:
    // clscmncptes_stock.cpp
    void preparar();
    QList<Movimiento> movimientosDeLinea(int fila, int pasada, qint16 signo) const;
    QList<Movimiento> conPartes(int fila, QList<Movimiento> movs) const;
    void validarLinea(int fila) const;
    qint16 signoDePasada(int pasada) const;
    bool lineaEnPasada(int fila, int pasada) const;
    qint16 tipoMovimiento() const;
    // Adds a row to the statements: consecutive rows with the same columns share one INSERT
    // with several lists of values, which the database takes in one go.
    void agregaFila(stockdb::Fila fila);

    // clscmncptes_stockfila.cpp
    stockdb::Fila filaStock(const Movimiento& m);
    QString depositoDeLinea(int fila) const;
    QString motivoDeLinea(int fila) const;
    const DatosArticulo& articulo(const QString& codigo25);
    void cargarArticulos(const QStringList& codigos25);

    // clscmncptes_stockinsumos.cpp
    void descargarInsumos();
    stockdb::Fila filaInsumo(int fila, qint16 signo, const QString& deposito, bool propia,
                             const QString& codigo, const QString& textoLibre, const QString& unidad,
                             double cantidad, const QString& lote, bool conLote);

public:
    // Texts read from the grid: trimmed cell, amount and double, strict flag.
    QString celda(int fila, int col) const;
    platform::Currency importe(int fila, int col) const;
    double doble(int fila, int col) const;
    bool bandera(int fila, int col) const;

private:
    ClsCmnCptes& cls_;
    platform::Grid& g_;
    const QString TC_;
    const QString SucNroLetra_;
    const QString IdComplemento_;
    const QString fecha_;
    ClsCmnCptes::ParametrosStock& p_;

    // settings and the voucher
    bool confirmaUDEquiv_ = false;
    bool asignaLoteING_ = false;
    bool asignaLoteINGOP_ = false;
    bool irObligatorio_ = false;
    bool esOP_ = false;
    bool opConSPNL_ = false;
    bool esCompras_ = false;
    qint16 signo_ = 0;
    int lenDesc_ = 100;
    double piva_ = 0;
    QString complemento_; // IdComplemento as a number literal
    // What every row of the posting writes alike, made once.
    struct Fijos {
        stockdb::Valor tc, comprobante, complemento, fecha, caja, tecnico, vendedor, unegocio, artMoneda,
            artCotizacion;
        bool hayCaja = false;
        bool hayTecnico = false;
    } fijos_;

    // the prepared arguments: codes (blank when none) and whether each comes from the grid
    bool depositoGrilla_ = false, motivoGrilla_ = false, tcOrigenGrilla_ = false, cpteOrigenGrilla_ = false;
    QString deposito_, destino_, motivo_, tcOrigen_, cpteOrigen_;

    // the run
    float secuencia_ = 0;
    QList<Movimiento> movimientos_;
    stockdb::Sentencias sentencias_;
    bool esComodato_ = false;
    QString cuentaMov_;
    QString ultimoTcOrigen_;
    QString ultimoMotivo_;
    QHash<QString, DatosArticulo> articulos_;
    QHash<QString, QPair<QString, QString>> despachos_;
    QString idPE_;
    float secuenciaPE_ = 0;
};

} // namespace posteo
