#include "articulos/equivalencias.h"

#include "articulos/leidos.h"
#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "shell/globales.h"

#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <array>
#include <functional>
#include <optional>

namespace Stock {

namespace {

// A code as the look-ups send it: trimmed and right-aligned to its width.
QString alineado(const QString& codigo, int ancho) {
    return Utiles().AlineaDerecha(platform::trimBlanks(codigo), ancho);
}

QString articulo(const QString& codigo) {
    return DB_Dll::SQLValue(alineado(codigo, 25), QStringLiteral("'"));
}

QString unidad(const QString& codigo) {
    return DB_Dll::SQLValue(alineado(codigo, 4), QStringLiteral("'"));
}

bool mismaUnidad(const QString& a, const QString& b) {
    return platform::trimBlanks(a).compare(platform::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString UnidadArticulo(const QString& IdArticulo, const articulos::Leidos* leidos) {
    if (leidos)
        if (const auto leida = leidos->unidad(Utiles().AlineaDerecha(IdArticulo, 25)))
            return platform::trimBlanks(Utiles().ValorCampo(*leida).toString());
    Recordset rs;
    // A query that did not open has been told: the caller's procedure leaves.
    abrirEnPaso(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                    DB_Dll::SQLValue(Utiles().AlineaDerecha(IdArticulo, 25), QStringLiteral("'")),
                rs);
    return platform::trimBlanks(Utiles().ValorCampo(rs.value(QStringLiteral("IDUNIDAD"))).toString());
}

bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& IdUnidadEquiv, QString& Operacion,
                                  QString& IdUnidad, double& Coeficiente, bool& SinUnidad, bool* Fallo,
                                  const articulos::Leidos* leidos) {
    bool resultado = false;
    Coeficiente = 0;
    SinUnidad = false;
    if (Fallo) *Fallo = false;
    QString referencia;
    QString base;
    double haciaBase = 0;
    Recordset rs;
    // Each case is one step; the operator's answer to an error retries it, skips it or leaves.
    const platform::Pasos paso =
        pasosTratamientoEnTransaccion(QStringLiteral("IdArticuloTieneEquivalencias"));
    std::optional<bool> fin; // set when a step has the answer
    const auto hayFila = [&](const QString& sql) {
        abrirEnPaso(sql, rs);
        return !rs.Bof();
    };
    // The stored route from one unit to the other: whether there is one, and its coefficient.
    const auto ruta = [&](const QString& desde, const QString& hasta, double& coeficiente) {
        if (leidos) {
            const auto r = leidos->ruta(alineado(IdArticulo, 25), alineado(desde, 4), alineado(hasta, 4));
            if (r.sabida) {
                if (r.hay) coeficiente = r.coeficiente.toDouble();
                return r.hay;
            }
        }
        if (!hayFila(QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ") +
                     articulo(IdArticulo) + QStringLiteral(" AND IDUNIDAD = ") + unidad(desde) +
                     QStringLiteral(" AND IDUNIDAD_EQUIV = ") + unidad(hasta)))
            return false;
        coeficiente = rs.value(QStringLiteral("Coeficiente")).toDouble();
        return true;
    };
    const std::array<std::function<void()>, 8> pasos = {
        [&] { referencia = IdUnidad.isEmpty() ? UnidadArticulo(IdArticulo, leidos) : IdUnidad; },
        [&] {
            SinUnidad = platform::trimBlanks(referencia).isEmpty();
            if (SinUnidad)
                fin = false;
            else
                IdUnidad = referencia;
        },
        // The stored route from the unit to the other, then the reverse one.
        [&] {
            if (!ruta(referencia, IdUnidadEquiv, Coeficiente)) return;
            Operacion = QStringLiteral("/");
            fin = true;
        },
        [&] {
            if (!ruta(IdUnidadEquiv, referencia, Coeficiente)) return;
            Operacion = QStringLiteral("*");
            fin = true;
        },
        // Codes are stored right-aligned and the setting is trimmed: compare both trimmed.
        [&] {
            if (ModGlobal::gUnidadKG.isEmpty() || !mismaUnidad(IdUnidadEquiv, ModGlobal::gUnidadKG))
                fin = false;
        },
        [&] {
            const auto leida = leidos ? leidos->unidad(alineado(IdArticulo, 25)) : std::nullopt;
            if (leida) {
                base = Utiles().ValorCampo(*leida).toString();
            } else if (hayFila(QStringLiteral(
                                   "SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = ") +
                               articulo(IdArticulo))) {
                base = Utiles().ValorCampo(rs.value(QStringLiteral("IDUNIDAD"))).toString();
            } else {
                fin = false;
                return;
            }
            if (mismaUnidad(base, referencia)) fin = false;
        },
        [&] {
            if (!ruta(referencia, base, haciaBase)) fin = false;
        },
        [&] {
            // One reference unit is haciaBase base units, one kilogram is kiloEnBase of them: the
            // reference unit holds their quotient in kilograms.
            double kiloEnBase = 0;
            if (!ruta(IdUnidadEquiv, base, kiloEnBase)) {
                fin = false;
                return;
            }
            if (kiloEnBase == 0) {
                fin = false;
                return;
            }
            Coeficiente = haciaBase / kiloEnBase;
            Operacion = QStringLiteral("/");
            resultado = true;
            fin = true;
        },
    };
    try {
        for (const auto& f : pasos) {
            paso(f);
            if (fin) break;
        }
    } catch (const platform::PasoAbandonado&) {
        if (Fallo) *Fallo = true;
        return resultado;
    }
    // Whatever the operator answered, a failed step leaves the answer in doubt.
    if (Fallo && paso.ultimoError()) *Fallo = true;
    return fin.value_or(resultado);
}

namespace {

// How `Unidad` relates to `UnidadEquiv` for the article, for the quantity conversions; nothing
// when the units have no equivalence, or a coefficient of 0, which relates nothing either.
struct Equivalencia {
    QString operacion;
    double coeficiente = 0;
};
std::optional<Equivalencia> equivalencia(const QString& IdArticulo, QString& Unidad,
                                         const QString& UnidadEquiv,
                                         const articulos::Leidos* leidos = nullptr) {
    Equivalencia e;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquiv, e.operacion, Unidad, e.coeficiente,
                                      sinUnidad, nullptr, leidos) ||
        e.coeficiente == 0)
        return std::nullopt;
    return e;
}

} // namespace

double CantidadEquivalente(const QString& IdArticulo, QString& Unidad, double Cantidad,
                           const QString& UnidadEquiv, const articulos::Leidos* leidos) {
    if (Cantidad == 0) return 0;
    if (UnidadEquiv.compare(Unidad, Qt::CaseInsensitive) == 0) return Cantidad;
    const auto e = equivalencia(IdArticulo, Unidad, UnidadEquiv, leidos);
    if (!e) return 0;
    double r = 0;
    if (e->operacion == QLatin1String("*"))
        r = Cantidad / e->coeficiente;
    else if (e->operacion == QLatin1String("/"))
        r = e->coeficiente * Cantidad;
    return redondeo::importe(r).toDouble();
}

double CantidadEquivalenteInversa(const QString& IdArticulo, QString& Unidad, double Cantidad,
                                  const QString& UnidadEquiv) {
    if (Cantidad == 0) return 0;
    if (UnidadEquiv.compare(Unidad, Qt::CaseInsensitive) == 0) return Cantidad;
    const auto e = equivalencia(IdArticulo, Unidad, UnidadEquiv);
    if (!e) return Cantidad;
    if (e->operacion == QLatin1String("*")) return e->coeficiente * Cantidad;
    if (e->operacion == QLatin1String("/")) return Cantidad / e->coeficiente;
    return Cantidad;
}

platform::Currency ImporteEquivalente(platform::Currency Importe, const QString& Operacion,
                                      double Coeficiente) {
    if (Coeficiente == 0 || Importe == platform::Currency()) return Importe;
    if (Operacion == QLatin1String("*")) return redondeo::importe(Importe.toDouble() * Coeficiente);
    if (Operacion == QLatin1String("/")) return redondeo::importe(Importe.toDouble() / Coeficiente);
    return platform::Currency();
}

} // namespace Stock
