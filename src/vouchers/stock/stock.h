#pragma once

// The stock module of the voucher code: numbering, stock posting, balances and accounting
// entries. The unit equivalences of the same module live with the articles
// (articulos/equivalencias.h).

#include "articulos/equivalencias.h"

#include <QList>
#include <QSet>
#include <QString>

namespace platform {
class Grid;
}

namespace Stock {

// ---- voucher letter

// The voucher letter for an issuer and a customer VAT condition (codes read from their leading
// digits): "C" when the issuer is not a registered taxpayer (1); for a registered issuer "A" to a
// registered customer, "B" to anyone else, and to a monotributista (5) "B" before 01/07/2021
// and "A" from then on, by the server's date.
QString LetraComprobante(const QString& CondIvaEmisor, const QString& CondIvaCliente);

// Rewrites the packaging quantities of the grid's current line (`Row`) of an articles grid:
// bulks (unless the line asks for an equivalence, whose bulks stay as entered), cubic metres
// and kilograms, from the line's article, unit, quantity and equivalent unit and quantity, in
// the units of the settings UNIDADDEMEDIDA_BL, _M3 and _KG. A unit without equivalence gives 0.
// `leidos`, when given, holds the articles and equivalences a caller that fills many lines read
// at once (articulos/leidos.h); what it does not answer, each line asks.
void CantidadesPorUnidad(platform::Grid& grilla, const articulos::Leidos* leidos = nullptr);

// ---- numbering ranges and numbers (V_TA_CPTE)

// The range (TALONARIO) taken by the last range choice or selected by the last validation;
// 0 until one was.
extern qint16 TalonarioActual;

// Checks a letter and a number of a type and branch against its ranges. The letter must be one
// of A,B,C,E,R,X,M (empty becomes "X"); external types are not checked against ranges; else the
// number must lie in the bounds of a range of that branch and letter, not expired at
// `FechaReferencia` (a date text; empty: no expiry test). Selects that range in
// TalonarioActual. `Mensaje` receives the reasons of a rejection, empty when accepted.
// Failures reach the caller.
bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                 QString& Mensaje, const QString& FechaReferencia = QString());

// The next number of a voucher type, to show or propose: the usable range for the type (its
// numbering alias unless `SinAlias`), letter, branch and business unit (see
// ast::Obtener_Nro_Comprobante_Contable); with `Controla` moved past numbers that the type's
// tables already hold. Only reads: nothing is reserved, so two callers may be shown the same
// number. A voucher that is being saved takes its number with ReservarNumeroComprobante.
// False (and the operator told) when the type has no usable range; an empty type changes
// nothing and answers false.
bool Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool Controla = true, const QString& Texto = QString(),
                             const QString& UNegocio = QString(), bool SinAlias = false);

// Takes the next number of a voucher type for a voucher being saved: in one transaction the
// usable range is chosen (as Obtener_Nro_Comprobante, moved past numbers already used when
// `Controla`), its counter moved past the number by a conditional update and read back, and
// the number recorded in V_MV_CTROL_CPTE, whose key refuses a number given twice. Several
// workstations or processes can reserve at once: each number goes to one of them. The last
// number of a range is given; a range whose numbers up to its last one are taken already (in
// the type's tables or the control table) is used up and the next range is chosen; with no
// range left (or none, or only expired ones at `FechaReferencia`) the operator is told and
// nothing is written. Types are compared whatever their leading blanks. Sucursal (4 digits),
// Numero (8 digits) and Letra receive the number; TalonarioActual its range. A busy database
// is waited for; any other failure goes to the operator (Retry runs the whole reservation
// again). False when no number was taken. Called inside a transaction of
// stockdb::enTransaccion (a posting, a voucher's save), the reservation is part of it: the
// number goes back if that transaction fails.
//
// This is the entry point for every voucher that needs its own number (receipts of the totals
// dialog, the discharge of production inputs, the cost of goods sold).
bool ReservarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                               const QString& UNegocio = QString(), bool Controla = true, bool SinAlias = false,
                               const QString& FechaReferencia = QString());

// Moves the counter of the range that holds a used number so that the next number is
// `NuevoValor` (the used number + 1). The counter never moves backwards: the update is
// conditional on the stored counter being lower. With `Genera` nothing is written: the UPDATE
// (and, for a range of system "Contable", when `ForzarControl`, or for type OC, the control row
// of the used number, added only when missing) is appended to `SQL` for the caller to run;
// `SinActualizar` leaves out the UPDATE. A range kept only in TA_Comprobantes (`Sistema`) is
// updated there. A branch that is not the range's, or a number outside every range, is told to
// the operator and nothing is written. True when the counter is (or, in generate mode, will
// be) at the new value or beyond.
bool GrabaUltimoNumero(const QString& TC, const QString& Sistema, const QString& Sucursal, const QString& NuevoValor,
                       QString& Letra, bool Genera, QString& SQL, bool ForzarControl = false,
                       bool SinActualizar = false);

// ---- accounting entries

// Whether MV_ASIENTOS holds lines of the voucher (any account when `Cuenta` is empty).
// `Asiento` receives the month and entry number of the first line ("03 - 000125"). Purchase
// orders (OC) never have an entry. Failures reach the caller.
bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta = QString(), bool SinBloqueo = true);

// ---- production inputs

// An article code or a lot with a quantity; for inputs also the input's unit. The list
// routines end their lists with one empty record (`Asignado` false).
struct RegArticuloCantidad {
    QString Codigo;
    QString Unidad;
    double Cantidad = 0;
    bool Asignado = false;
};
// The inputs of the article last asked by the discharge of inputs.
extern QList<RegArticuloCantidad> gInsumos;

// The 13-character id (branch, number, letter) of a new stock voucher of type `TC`: a number
// reserved in its range (ReservarNumeroComprobante), moved past the ids the stock movements
// already hold. The range may change the proposed branch and letter. Empty when no number
// could be taken (the operator was told).
QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra);
// The inputs of an article from V_MA_INSUMOS, one record each and a last empty one; with
// `SoloVerifica` only whether it has any (the list keeps its one empty record).
bool IdArticuloTieneInsumos(const QString& IdArticulo, QList<RegArticuloCantidad>& Insumos, bool SoloVerifica = false);
// Allocates `Cantidad` of an article over the lots that the deposit (an SQL literal, a quoted
// code) holds of it, in lot order; what no lot covers goes to a last record without lot. False
// and the list untouched for the deposit "ELDELGRID"; false with two records without lot when
// the deposit holds no lot.
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& Deposito, QList<RegArticuloCantidad>& Lotes,
                        double Cantidad);

// ---- stock look-ups

// Takes the next automatic lot number: the counter LOTE_AUTOMATICO (started, when missing,
// after the numeric lots already stored) is moved and read back in one transaction, stepping
// over lots already in stock, and the lot is recorded in STK_LOTES_AUTOMATICOS, whose key
// refuses a lot given twice. The number as text ("42"); empty when none was taken (the
// operator was told).
QString ReservarLoteAutomatico();

// The balance of an article in a unit, in one deposit or (deposit blank) in all of them; from
// STK_STOCK_UDKG when stock is held in kilograms. 0 for a blank article or no row. Failures go
// to the operator ("ControlStock").
double ControlStock(const QString& Deposito, const QString& IdArticulo, const QString& Unidad);

} // namespace Stock

namespace ModGlobal {
// The dispatch register of a lot: `ControladoPor` receives the controlling party when the row
// names one; `IdOrigen` the origin when the row has a description. Unchanged otherwise.
// Failures reach the caller.
void DatosDespacho(const QString& Lote, QString& ControladoPor, QString& IdOrigen);
} // namespace ModGlobal
