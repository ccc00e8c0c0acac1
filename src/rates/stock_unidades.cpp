/*
 * Converts an article's quantities and amounts between its units of measure, using the
 * coefficients stored for each article in S_TA_EQUIV. IdArticuloTieneEquivalencias finds a
 * coefficient and an operation sign. It takes them from a stored route in either direction or,
 * when the target is the kilogram unit in ModGlobal::gUnidadKG, by passing through the article's
 * own unit in V_MA_ARTICULOS. CantidadEquivalente, CantidadEquivalenteInversa and
 * ImporteEquivalente then apply that pair. Before entering a query, codes are trimmed and
 * right-aligned to their stored widths: 25 for articles, 4 for units. Database errors go to
 * ModGlobal::gDB.TratamientoErrores, whose answer repeats a step, skips it or ends the search.
 */
#include "stock_unidades.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/utiles.h"

namespace answer = platform::answer;

namespace Stock {

namespace {

// Trimmed, right-aligned in 25 (the width articles are stored with) and quoted for SQL.
QString articulo(const QString& codigo) {
    return DB_Dll::SQLValue(Utiles().AlineaDerecha(platform::trimBlanks(codigo), 25), QStringLiteral("'"));
}

// Same as articulo, with the 4-character width of unit codes.
QString unidad(const QString& codigo) {
    return DB_Dll::SQLValue(Utiles().AlineaDerecha(platform::trimBlanks(codigo), 4), QStringLiteral("'"));
}

// Stored codes carry padding blanks and may differ in case, so "  KG" and "kg" count as the same
// unit.
bool mismaUnidad(const QString& a, const QString& b) {
    return platform::trimBlanks(a).compare(platform::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// The row of S_TA_EQUIV that takes one `desde` of the article to `hasta`, opened into `rs`.
void abrirEquivalencia(Recordset& rs, const QString& IdArticulo, const QString& desde, const QString& hasta) {
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ") +
            articulo(IdArticulo) + QStringLiteral(" AND IDUNIDAD = ") + unidad(desde) +
            QStringLiteral(" AND IDUNIDAD_EQUIV = ") + unidad(hasta),
        rs);
}

// Whether the set just opened holds a row; a set whose opening failed raises here.
bool hayFila(Recordset& rs) {
    // A set left closed by a failed opening raises error 3704. The step's catch then passes it to
    // the operator's answer instead of reading it as no row.
    if (rs.State() == 0)
        throw platform::Error(
            3704, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    return !rs.Bof();
}

} // namespace

QString UnidadArticulo(const QString& IdArticulo) {
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
            DB_Dll::SQLValue(Utiles().AlineaDerecha(IdArticulo, 25), QStringLiteral("'")),
        rs);
    // The unit comes back without its padding blanks.
    return platform::trimBlanks(Utiles().ValorCampo(rs.value(QStringLiteral("IDUNIDAD"))).toString());
}

bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& IdUnidadEquiv, QString& Operacion,
                                  QString& IdUnidad, double& Coeficiente, bool& SinUnidad) {
    // Only step 8 sets this to true, so every early return before it reports no equivalence.
    bool resultado = false;
    Coeficiente = 0;
    SinUnidad = false;
    QString referencia;
    QString base;
    double haciaBase = 0;
    Recordset rs;
    // Each case is one step; the operator's answer to an error retries it, skips it or leaves.
    for (int paso = 1; paso <= 9; ++paso) {
        try {
            switch (paso) {
            case 1:
                // A unit given by the caller is the reference; an empty one means the article's
                // own unit.
                referencia = IdUnidad.isEmpty() ? UnidadArticulo(IdArticulo) : IdUnidad;
                break;
            case 2:
                SinUnidad = platform::trimBlanks(referencia).isEmpty();
                if (SinUnidad) return false;
                // The reference is written back, so a caller that passed an empty unit learns
                // which one was used.
                IdUnidad = referencia;
                break;
            case 3:
            case 4:
                // The stored route from the unit to the other, then the reverse one.
                if (paso == 3)
                    abrirEquivalencia(rs, IdArticulo, referencia, IdUnidadEquiv);
                else
                    abrirEquivalencia(rs, IdArticulo, IdUnidadEquiv, referencia);
                if (hayFila(rs)) {
                    Coeficiente = rs.value(QStringLiteral("Coeficiente")).toDouble();
                    // The sign records the direction found: "/" for a row from the reference unit
                    // to the target, "*" for a row from the target back to the reference.
                    Operacion = paso == 3 ? QStringLiteral("/") : QStringLiteral("*");
                    return true;
                }
                break;
            // Past the stored routes, only the kilogram target has a fallback; any other target
            // ends here with no equivalence.
            case 5:
                // Codes are stored right-aligned and the setting is trimmed: compare both trimmed.
                if (ModGlobal::gUnidadKG.isEmpty() || !mismaUnidad(IdUnidadEquiv, ModGlobal::gUnidadKG))
                    return false;
                break;
            case 6:
                ModGlobal::gDB.AbrirRecordset(
                    QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = ") +
                        articulo(IdArticulo),
                    rs);
                // An article missing from the view ends the search with no equivalence.
                if (!hayFila(rs)) return false;
                base = Utiles().ValorCampo(rs.value(QStringLiteral("IDUNIDAD"))).toString();
                // A reference equal to the article's unit was already covered by the direct routes
                // of steps 3 and 4, so no detour remains.
                if (mismaUnidad(base, referencia)) return false;
                break;
            case 7:
                abrirEquivalencia(rs, IdArticulo, referencia, base);
                if (!hayFila(rs)) return false;
                haciaBase = rs.value(QStringLiteral("Coeficiente")).toDouble();
                break;
            case 8: {
                abrirEquivalencia(rs, IdArticulo, IdUnidadEquiv, base);
                if (!hayFila(rs)) return false;
                // One reference unit is haciaBase base units, one kilogram is kiloEnBase of
                // them: the reference unit holds their quotient in kilograms.
                const double kiloEnBase = rs.value(QStringLiteral("Coeficiente")).toDouble();
                // A zero row would divide by zero, so it counts as no equivalence.
                if (kiloEnBase == 0) return false;
                // Example: a reference unit of 12 base units and a kilogram of 4 give Coeficiente
                // 3 with "/". CantidadEquivalente then turns 2 reference units into 6 kilograms.
                Coeficiente = haciaBase / kiloEnBase;
                Operacion = QStringLiteral("/");
                resultado = true;
                break;
            }
            default:
                break;
            }
        } catch (const platform::Error& e) {
            const short a =
                ModGlobal::gDB.TratamientoErrores(e, 18, QStringLiteral("IdArticuloTieneEquivalencias"));
            if (a == answer::Retry) {
                // Steps back one, so the loop's increment lands on the same step again.
                --paso;
                continue;
            }
            // Goes on with the next step and leaves whatever the failed step should have set at
            // its earlier value, for example an empty base after step 6.
            if (a == answer::Ignore) continue;
            // Any other answer ends the search with no equivalence.
            return resultado;
        }
        // Step 8 is the only one that sets resultado, and the search stops right after it.
        if (resultado) return true;
    }
    return resultado;
}

double CantidadEquivalente(const QString& IdArticulo, QString& Unidad, double Cantidad,
                           const QString& UnidadEquiv) {
    // Zero needs no lookup. A target equal to the unit as given (ignoring case but not padding)
    // comes back unchanged.
    if (Cantidad == 0) return 0;
    if (UnidadEquiv.compare(Unidad, Qt::CaseInsensitive) == 0) return Cantidad;
    QString operacion;
    double coeficiente = 0;
    bool sinUnidad = false;
    // Unidad is passed on by reference, so an empty one is filled with the article's unit; no
    // equivalence gives 0.
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquiv, operacion, Unidad, coeficiente, sinUnidad))
        return 0;
    // A zero coefficient relates nothing: the same answer as no equivalence.
    if (coeficiente == 0) return 0;
    double r = 0;
    // Applies the direction as found: "*" divides and "/" multiplies, so with Coeficiente 3 and
    // "/", 2 becomes 6.
    if (operacion == QLatin1String("*"))
        r = Cantidad / coeficiente;
    else if (operacion == QLatin1String("/"))
        r = coeficiente * Cantidad;
    // The result passes through Currency and so keeps Currency's precision; the inverse below
    // returns the raw double.
    return platform::Currency::fromDouble(r).toDouble();
}

double CantidadEquivalenteInversa(const QString& IdArticulo, QString& Unidad, double Cantidad,
                                  const QString& UnidadEquiv) {
    if (Cantidad == 0) return 0;
    if (UnidadEquiv.compare(Unidad, Qt::CaseInsensitive) == 0) return Cantidad;
    QString operacion;
    double coeficiente = 0;
    bool sinUnidad = false;
    // Without an equivalence the quantity comes back unchanged, where CantidadEquivalente gives 0.
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquiv, operacion, Unidad, coeficiente, sinUnidad))
        return Cantidad;
    if (coeficiente == 0) return Cantidad;
    // The opposite of CantidadEquivalente: with Coeficiente 3 and "/", 6 becomes 2.
    if (operacion == QLatin1String("*")) return coeficiente * Cantidad;
    if (operacion == QLatin1String("/")) return Cantidad / coeficiente;
    return Cantidad;
}

platform::Currency ImporteEquivalente(platform::Currency Importe, const QString& Operacion,
                                      double Coeficiente) {
    // A zero coefficient or a zero amount leaves the amount as it is.
    if (Coeficiente == 0 || Importe == platform::Currency()) return Importe;
    // Amounts go the opposite way from quantities under the same sign. With 3, "*" turns an amount
    // of 10 into 30, while "/" turns 30 into 10.
    if (Operacion == QLatin1String("*"))
        return platform::Currency::fromDouble(Importe.toDouble() * Coeficiente);
    if (Operacion == QLatin1String("/"))
        return platform::Currency::fromDouble(Importe.toDouble() / Coeficiente);
    // Any other sign gives a zero amount.
    return platform::Currency();
}

} // namespace Stock
