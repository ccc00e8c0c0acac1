/*
 * Builds the picker's rows from an open query. `disposicionDe` maps the voucher type, and with it
 * the transport flag, to one of seven layouts. ArmaFila sizes a row from ColumnasDe for that type,
 * picks its picture from the row's flags, and fills each cell in its own Consultas::Pasos step, so
 * a failing field read is handled cell by cell. LlenaFilas runs ArmaFila over the whole recordset
 * and closes it only when it reaches the end. EligeComprobante reads column positions that must
 * match the column sets of ColumnasDe.
 */
#include "vouchers/query/columnas.h"

#include "vouchers/query/consultas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QDateTime>

using platform::db::Recordset;

namespace Columnas {

namespace {

// The colour of the comments of orders and invoices, &H80FF.
constexpr qint32 kColorComentario = 0x80FF;

// Exact match against each code in turn, ignoring case; an empty list never matches.
bool esUno(const QString& tc, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (tc.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool es(const QString& tc, const char* codigo) {
    return tc.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0;
}

// Every field read goes through Utiles().ValorCampo before being turned into text or tested.
QVariant campo(Recordset& rs, const char* nombre) {
    return Utiles().ValorCampo(rs.value(QLatin1String(nombre)));
}

QString texto(Recordset& rs, const char* nombre) {
    return platform::standardText(campo(rs, nombre));
}

// Date and date-time values are taken as they are and strings are parsed. Any other type, Null
// included, yields nothing, so formatoFecha shows it as plain text.
std::optional<QDateTime> comoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) return platform::fechaHoraDe(v);
    if (v.typeId() == QMetaType::QString) return platform::parseDateTime(v.toString());
    return std::nullopt;
}

// "dd/mm/yy" or "dd/mm/yyyy hh:mm:ss" with the workstation's date separator; a value that is no
// date shows as it comes.
QString formatoFecha(const QVariant& v, bool conHora) {
    const std::optional<QDateTime> f = comoFecha(v);
    // A string that does not parse, or parses to an invalid date, is shown unchanged.
    if (!f || !f->isValid()) return platform::standardText(v);
    // With "-" as the separator the patterns become "dd-MM-yy" and "dd-MM-yyyy hh:mm:ss".
    const QString s = QString(platform::regional().dateSeparator);
    const QString patron =
        conHora ? QStringLiteral("dd%1MM%1yyyy hh:mm:ss").arg(s) : QStringLiteral("dd%1MM%1yy").arg(s);
    return f->toString(patron);
}

// A flag of the row. Nothing when the query does not return the field, so the caller can let the
// condition hold; Null is false.
std::optional<bool> marca(Recordset& rs, const char* nombre) {
    const QString n = QLatin1String(nombre);
    if (!rs.hasField(n)) return std::nullopt;
    return ModGlobal::LogicoGuardado(rs.value(n), ModGlobal::OtroTexto::Falso);
}

// The condition as the fill tests it: one it cannot read holds.
bool cumple(Recordset& rs, const char* nombre) {
    return marca(rs, nombre).value_or(true);
}

// The layouts ArmaFila fills. Each one fixes which fields go to which cells and how the picture is
// chosen for its group of types.
enum class Disposicion { Transporte, T3, CompraB, Asiento, Presupuesto, OrdenCompra, General };

// The order of the tests matters. "RM" becomes Transporte only with `transporte`; without it, "RM"
// falls through to General. "NCPE" and "NDPR" get the Asiento layout even though esFamiliaB lists
// them.
Disposicion disposicionDe(const QString& tc, bool transporte) {
    if (es(tc, "RM") && transporte) return Disposicion::Transporte;
    if (es(tc, "T3")) return Disposicion::T3;
    if (esUno(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) return Disposicion::CompraB;
    if (esUno(tc, {"NCPE", "NDPR"})) return Disposicion::Asiento;
    if (es(tc, "PR")) return Disposicion::Presupuesto;
    if (es(tc, "OC")) return Disposicion::OrdenCompra;
    return Disposicion::General;
}

// The picture of a fixed tag. A tag missing from EtiquetasImagenes would get the "Generico"
// picture.
int indiceDe(const char* etiqueta) {
    return ObtieneIndiceImagen(QLatin1String(etiqueta));
}

} // namespace

// A negative index, or one past the cells, gives an empty string rather than failing.
QString Fila::texto(int columna) const {
    return columna >= 0 && columna < celdas.size() ? celdas[columna].texto : QString();
}

// Family A takes the six-column set that has ID in column 2. EligeComprobante reads columns 1 and
// 2 of these rows as the number and complement.
bool esFamiliaA(const QString& tc) {
    return esUno(tc, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"});
}

// Family B also holds "NCPE" and "NDPR", so these share the purchase column set and the way the
// choice is read, though their rows are filled by the Asiento layout.
bool esFamiliaB(const QString& tc) {
    return esUno(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC", "NCPE", "NDPR"});
}

// ArmaFila sizes each row from the count returned here. "RM-T" has five columns and every other
// set has six, so a `pon` index must stay below that count. Changing a set's length changes the
// cells ArmaFila can write.
QList<Columna> ColumnasDe(const QString& tc) {
    const auto c = [](const char* titulo, int letras) { return Columna{QString::fromUtf8(titulo), letras}; };
    if (es(tc, "RM-T"))
        return {c("ID", 5), c("COMPROBANTE", 15), c("COMPLEMENTO", 6), c("FECHA", 20), c("CUENTA", 13)};
    if (esFamiliaA(tc))
        return {c("FECHA", 20),  c("COMPROBANTE", 15), c("ID", 5),
                c("NOMBRE", 21), c("Referencia", 15),  c("IMPORTE", 10)};
    if (esFamiliaB(tc))
        return {c("FECHA", 13),  c("COMPROBANTE", 15), c("PROVEEDOR", 15),
                c("NOMBRE", 21), c("CONCEPTO", 21),    c("IMPORTE", 10)};
    if (es(tc, "PR"))
        return {c("FECHA", 13), c("COMPROBANTE", 15), c("NOMBRE", 21),
                c("ID", 5),     c("Referencia", 21),  c("IMPORTE", 10)};
    if (es(tc, "T3"))
        return {c("Nº Int.", 7), c("FECHA", 13),    c("COMPROBANTE", 15),
                c("ID", 4),      c("FH Envio", 10), c("FH Recep", 10)};
    if (es(tc, "OC"))
        return {c("FECHA", 13),  c("PROVEEDOR", 13),   c("COMPROBANTE", 17),
                c("IMPORTE", 9), c("COMENTARIOS", 15), c("Inf. Recepción", 15)};
    return {c("FECHA", 13),  c("COMPROBANTE", 15), c("CUENTA", 15),
            c("NOMBRE", 21), c("CONCEPTO", 21),    c("IMPORTE", 10)};
}

// Built once. The position in this list is the picture number minus one, so "PR" is 1, "Generico"
// is 8 and "OCG" is 11. Reordering the list moves every picture.
const QStringList& EtiquetasImagenes() {
    static const QStringList etiquetas = {
        QStringLiteral("PR"), QStringLiteral("Anulado"),  QStringLiteral("Aprobado"),
        QStringLiteral("FC"), QStringLiteral("NC"),       QStringLiteral("ND"),
        QStringLiteral("OT"), QStringLiteral("Generico"), QStringLiteral("T3"),
        QStringLiteral("OC"), QStringLiteral("OCG")};
    return etiquetas;
}

// For example, " fc " finds "FC" at position 3 and returns 4. "XYZ" finds nothing and gets
// "Generico": its index 7 plus 1 gives 8.
int ObtieneIndiceImagen(const QString& tc) {
    const QStringList& etiquetas = EtiquetasImagenes();
    const QString buscado = tc.trimmed();
    for (int k = 0; k < etiquetas.size(); ++k)
        if (etiquetas[k].trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return k + 1;
    return int(etiquetas.indexOf(QStringLiteral("Generico"))) + 1;
}

// Picks the layout, then a picture, then fills the cells. Cells the layout does not write stay
// empty with the default colour. For every layout except Transporte and T3, both picture sizes get
// the same index.
std::optional<Fila> ArmaFila(Recordset& rs, const QString& tc, bool transporte, bool pendientes) {
    const Disposicion d = disposicionDe(tc, transporte);
    Fila fila;
    // The transport list arrives as "RM", so the "RM-T" set has to be asked for explicitly to get
    // its five columns.
    const int columnas = int(ColumnasDe(d == Disposicion::Transporte ? QStringLiteral("RM-T") : tc).size());
    fila.celdas.resize(columnas);
    // Each cell is written inside its own step. When the operator ignores a failed read, the
    // assignment never runs and the cell stays empty.
    const auto pon = [&](int col, const std::function<QString()>& valor) {
        Consultas::Pasos()([&] { fila.celdas[col].texto = valor(); });
    };
    // Zero means no picture; Transporte and T3 keep it.
    int imagen = 0;

    switch (d) {
    case Disposicion::Transporte:
        pon(1, [&]() -> QString { return texto(rs, "IdComprobante"); });
        pon(2, [&]() -> QString { return texto(rs, "IdComplemento"); });
        pon(3, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        pon(4, [&]() -> QString { return texto(rs, "CuentaProveedor"); });
        break;
    case Disposicion::T3:
        pon(0, [&]() -> QString { return texto(rs, "id"); });
        pon(1, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        pon(2, [&]() -> QString { return texto(rs, "IdComprobante"); });
        pon(3, [&]() -> QString { return texto(rs, "IdComplemento"); });
        pon(4, [&]() -> QString { return texto(rs, "FECHAENVIADO"); });
        pon(5, [&]() -> QString { return texto(rs, "FECHARECIBIDO"); });
        break;
    case Disposicion::CompraB:
        // `cumple` counts a missing field as holding, so the annulled picture also shows when the
        // query returns no "anulada" field. Otherwise the picture for `tc` is used.
        imagen = cumple(rs, "anulada") ? indiceDe("Anulado") : ObtieneIndiceImagen(tc);
        pon(0, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        pon(1, [&]() -> QString { return texto(rs, "IdComprobante"); });
        pon(2, [&]() -> QString { return texto(rs, "Cuenta"); });
        pon(3, [&]() -> QString { return texto(rs, "nombre"); });
        pon(5, [&]() -> QString { return texto(rs, "Importe"); });
        break;
    case Disposicion::Asiento:
        imagen = ObtieneIndiceImagen(tc);
        pon(0, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        // Branch, number and letter are joined with no separator.
        pon(1, [&]() -> QString { return texto(rs, "Sucursal") + texto(rs, "Numero") + texto(rs, "Letra"); });
        pon(2, [&]() -> QString { return texto(rs, "Cuenta"); });
        // Looks up the supplier's name in VT_PROVEEDORES by Codigo equal to the trimmed account.
        // This is one lookup for each row listed.
        pon(3, [&]() -> QString {
            const QString cuenta = texto(rs, "Cuenta").trimmed();
            return platform::standardText(Utiles().ValorCampo(
                ModGlobal::gDB.DatosTabla(QStringLiteral("VT_PROVEEDORES"), cuenta,
                                          QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Codigo"))));
        });
        pon(4, [&]() -> QString { return texto(rs, "Detalle"); });
        pon(5, [&]() -> QString { return texto(rs, "Importe"); });
        break;
    case Disposicion::Presupuesto:
        imagen = cumple(rs, "anulada") ? indiceDe("Anulado") : indiceDe("PR");
        pon(0, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        pon(1, [&]() -> QString { return texto(rs, "IdComprobante"); });
        pon(2, [&]() -> QString { return texto(rs, "nombre"); });
        pon(4, [&]() -> QString { return texto(rs, "comentarios"); });
        pon(5, [&]() -> QString { return texto(rs, "Importe"); });
        break;
    case Disposicion::OrdenCompra:
        // Each later test overrides the earlier one, so annulled wins over guarantee, and
        // guarantee wins over the plain order picture.
        imagen = indiceDe("OC");
        if (cumple(rs, "Garantia")) imagen = indiceDe("OCG");
        if (cumple(rs, "anulada")) imagen = indiceDe("Anulado");
        pon(0, [&]() -> QString { return formatoFecha(campo(rs, "fecha"), false); });
        pon(1, [&]() -> QString { return texto(rs, "Cuenta") + QLatin1Char(' ') + texto(rs, "nombre"); });
        pon(2, [&]() -> QString { return texto(rs, "IdComprobante"); });
        pon(3, [&]() -> QString { return texto(rs, "Importe"); });
        pon(4, [&]() -> QString { return texto(rs, "comentarios"); });
        // The "Inf. Recepción" cell: the voucher number found in v_mv_stock for an "IR" movement
        // whose origin is this purchase order.
        pon(5, [&]() -> QString {
            const QString id = texto(rs, "IdComprobante");
            const QString condicion =
                QStringLiteral(" TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN =") +
                DB_Dll::SQLValue(id);
            return platform::standardText(Utiles().ValorCampo(ModGlobal::gDB.DatosTabla(
                QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                QStringLiteral("TC_origen"), 8, condicion)));
        });
        break;
    case Disposicion::General: {
        // Annulled takes precedence over approved, and approved over the type's own picture. A
        // query without one of these fields counts it as holding.
        if (cumple(rs, "anulada"))
            imagen = indiceDe("Anulado");
        else if (cumple(rs, "APROBADO"))
            imagen = indiceDe("Aprobado");
        else
            imagen = ObtieneIndiceImagen(tc);
        // The pending orders' own check, made on the row's type as stored (four characters, so
        // a stored "  NP" never takes it).
        if (pendientes && es(tc, "NP") && rs.hasField(QStringLiteral("TC")) &&
            es(rs.value(QStringLiteral("TC")).toString(), "NP") &&
            rs.hasField(QStringLiteral("FechaPreparacion"))) {
            // A pending order with no preparation date is left out of the list; LlenaFilas neither
            // counts it nor hands it on.
            if (rs.value(QStringLiteral("FechaPreparacion")).isNull()) return std::nullopt;
            imagen = indiceDe("Aprobado");
        }
        // The recording timestamp, with its time, is preferred when the query returns it and it is
        // not blank. Otherwise only the voucher date is shown.
        pon(0, [&]() -> QString {
            if (rs.hasField(QStringLiteral("FechaHora_Grabacion")) &&
                !texto(rs, "FechaHora_Grabacion").trimmed().isEmpty())
                return formatoFecha(campo(rs, "FechaHora_Grabacion"), true);
            return formatoFecha(campo(rs, "fecha"), false);
        });
        pon(1, [&]() -> QString { return texto(rs, "IdComprobante"); });
        // Only OT, FC and NP fill the complement column; for other types it stays empty.
        if (esUno(tc, {"OT", "FC", "NP"})) pon(2, [&]() -> QString { return texto(rs, "IdComplemento"); });
        pon(3, [&]() -> QString { return texto(rs, "nombre"); });
        if (esUno(tc, {"NP", "FC", "RM"})) {
            // Uses the comments, or the observations when the comments are empty or the query does
            // not return them.
            pon(4, [&]() -> QString {
                const QString comentarios =
                    rs.hasField(QStringLiteral("comentarios")) ? texto(rs, "comentarios") : QString();
                return comentarios.isEmpty() ? texto(rs, "Observaciones") : comentarios;
            });
            // Orders and invoices show the comment in bold and colour; delivery notes keep the
            // list's plain style.
            if (!es(tc, "RM")) {
                fila.celdas[4].negrita = true;
                fila.celdas[4].color = kColorComentario;
            }
        }
        pon(5, [&]() -> QString { return texto(rs, "Importe"); });
        break;
    }
    }
    // Transport and T3 rows carry no picture.
    if (d != Disposicion::Transporte && d != Disposicion::T3) {
        fila.imagenGrande = imagen;
        fila.imagenChica = imagen;
    }
    return fila;
}

// Each build of a row and each move to the next record is one step. An abandoned step, or
// `agregar` returning false, returns the count so far and leaves the recordset open. Only a read
// that reaches the end, or finds the recordset not open, closes it.
int LlenaFilas(Recordset& rs, const QString& tc, bool transporte, bool pendientes,
               const std::function<bool(const Fila&)>& agregar) {
    int agregadas = 0;
    // One statement of the fill is one step; leaving a step ends the fill where it stands.
    const platform::Pasos paso = Consultas::Pasos();
    try {
        // The fill stops when the recordset is no longer open (State 1) or has reached its end.
        while (rs.State() == 1 && !rs.Eof()) {
            std::optional<Fila> fila;
            paso([&] { fila = ArmaFila(rs, tc, transporte, pendientes); });
            // Records that ArmaFila leaves out are skipped, but the loop still moves past them.
            if (fila) {
                ++agregadas;
                if (!agregar(*fila)) return agregadas;
            }
            paso([&] { rs.MoveNext(); });
        }
    } catch (const platform::PasoAbandonado&) {
        return agregadas;
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return agregadas;
}

// Each click flips the direction, even when the column changes. For example, from ascending,
// clicking header 3 sets SortKey 2 and descending; clicking it again returns to ascending. Header
// 1 or lower changes nothing.
bool OrdenaPorColumna(Orden& orden, int indice) {
    if (indice <= 1) return false;
    orden.SortOrder = orden.SortOrder == 0 ? 1 : 0;
    orden.SortKey = indice - 1;
    orden.Sorted = true;
    return true;
}

// Which columns are read depends on the family, which follows the column sets of ColumnasDe.
// Without a valid selected row the choice stays empty, even for "OC" with ticked rows.
Eleccion EligeComprobante(const QString& tc, const QList<QStringList>& filas, int seleccionada,
                          const QList<bool>& marcadas) {
    Eleccion e;
    if (seleccionada < 0 || seleccionada >= filas.size()) return e;
    const QStringList& sel = filas[seleccionada];
    // A row shorter than the column asked for gives an empty string.
    const auto col = [](const QStringList& f, int c) { return c < f.size() ? f[c] : QString(); };
    if (esFamiliaA(tc)) {
        e.NroComprobante = col(sel, 1);
        e.IdComplemento = col(sel, 2);
    } else if (esFamiliaB(tc)) {
        e.NroComprobante = col(sel, 1);
        e.Proveedor = col(sel, 2);
    } else if (es(tc, "PR")) {
        e.NroComprobante = col(sel, 1);
        // "PR" and "T3" set the complement to "0". Family B leaves it untouched and sets the
        // supplier instead.
        e.IdComplemento = QStringLiteral("0");
    } else if (es(tc, "T3")) {
        e.NroComprobante = col(sel, 0);
        e.IdComplemento = QStringLiteral("0");
    } else if (es(tc, "OC")) {
        // The numbers of the ticked rows (column 2, COMPROBANTE) are joined with commas in list
        // order. Ticks on rows 0 and 2 holding "A1" and "C3" give "A1,C3". A tick flag past the
        // end of `marcadas` counts as unticked.
        bool alguna = false;
        for (int i = 0; i < filas.size(); ++i) {
            if (i >= marcadas.size() || !marcadas[i]) continue;
            if (alguna) e.NroComprobante += QLatin1Char(',');
            e.NroComprobante += col(filas[i], 2);
            alguna = true;
        }
        // With nothing ticked, the selected row's number is used instead.
        if (!alguna) e.NroComprobante = col(sel, 2);
        e.IdComplemento = QStringLiteral("0");
    } else {
        e.NroComprobante = col(sel, 1);
    }
    return e;
}

} // namespace Columnas
