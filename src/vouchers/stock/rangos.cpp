// Numbering ranges: the choice of the usable range of a voucher type and the validation of a
// letter and number against the ranges.
#include "rangos.h"

#include "ast.h"
#include "stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/fechahora.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QDateTime>

namespace Stock {
// The range number last chosen or matched. elegirRango's callers and ValidaNumeracionComprobante
// set it, and the validation reads it to select the row it checks.
qint16 TalonarioActual = 0;
}

namespace stockdb {

namespace {

// Unlike the helper in numeracion.cpp, neither side is trimmed here; only case is ignored.
bool igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool enLista(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* v : lista)
        if (igual(valor, QLatin1String(v))) return true;
    return false;
}

// Text to a whole number through Utiles::TextoADoble, dropping any fraction.
qint64 valorNumero(const QString& texto) {
    return qint64(Utiles().TextoADoble(texto));
}

// A flag of the numbering tables: any text but the known words of no is true.
bool logico(const QVariant& v) {
    return ModGlobal::LogicoGuardado(v, ModGlobal::OtroTexto::Verdadero);
}

// A NULL column means no date. A value that reads as a date-time gives its date; anything else is
// parsed as text by fecha.
std::optional<QDate> fechaCampo(Recordset& rs, const QString& nombre) {
    const QVariant v = rs.value(nombre);
    if (v.isNull()) return std::nullopt;
    if (const QDateTime d = platform::fechaHoraDe(v); d.isValid()) return d.date();
    return fecha(v.toString());
}

QString mensajeUsados(const QString& TC) {
    return QStringLiteral("Todos los talonarios del comprobante ") + TC +
           QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + TC;
}

} // namespace

// Zero-pads to the width without cutting longer values: digitos(57, 8) gives "00000057".
QString digitos(qint64 valor, int ancho) {
    return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0'));
}

// Text the platform parser rejects is tried as an ISO date in its first 10 characters, e.g.
// "2021-07-01 ..." gives that day. Anything else gives no date.
std::optional<QDate> fecha(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (const auto d = platform::parseDateTime(t)) return d->date();
    const QDate soloFecha = QDate::fromString(t.left(10), Qt::ISODate);
    if (soloFecha.isValid()) return soloFecha;
    return std::nullopt;
}

// Walks the type's ranges in talonario order and returns the first one usable for the letter,
// branch, unit and date. When none is usable, e.usados and e.vencidos tell why, and the first
// usable range of any branch is kept as a fallback.
EleccionRango elegirRango(const Lector& leer, const QString& TC, const QString& SucursalPedida,
                          const QString& LetraPedida, const QString& FechaReferencia, const QString& UNegocio,
                          const QSet<qint16>& agotados) {
    EleccionRango e;
    const QString tipo = TC.trimmed();
    const QString TC4 = tc4(TC);
    QString sucursal = SucursalPedida;
    QString letra = LetraPedida;

    // The user's default branch and letter for the types that have them.
    if (enLista(tipo, {"OT", "FC", "NC", "ND"}) && sucursal.trimmed().isEmpty()) {
        Recordset u = leer(QStringLiteral("SELECT sucot, letot FROM TA_USUARIOS  with(nolock)  WHERE Nombre = ") +
                           texto(ModGlobal::gUsuarioLogeado));
        if (!u.Bof()) {
            const QString suc = campo(u, QStringLiteral("sucot")).trimmed();
            if (!suc.isEmpty() && suc != QLatin1String("0000")) {
                sucursal = QLatin1Char('*') + suc;
                const QString let = campo(u, QStringLiteral("letot")).trimmed();
                if (!let.isEmpty()) letra = let;
            }
        }
    }
    if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");

    QString filtro;
    // A letter given as "*B" becomes "B", and only ranges whose Letras column contains B are read.
    if (letra.trimmed().size() > 1 && letra.trimmed().startsWith(QLatin1Char('*'))) {
        letra = letra.trimmed().mid(1);
        filtro = QStringLiteral(" AND (Letras LIKE (") + texto(QLatin1Char('%') + letra.trimmed() + QLatin1Char('%')) +
                 QStringLiteral(")) ");
    }
    // A "*0002" branch restricts to ranges whose default branch for the letter is 2, replacing any
    // letter filter. If no range has that branch, the filter is dropped and every range is read.
    if (sucursal.trimmed().size() > 1 && sucursal.trimmed().startsWith(QLatin1Char('*'))) {
        sucursal = sucursal.trimmed().mid(1);
        // The branch of the letter asked, not of another letter.
        const QString L = letraValida(letra);
        if (!L.isEmpty()) {
            filtro = QStringLiteral(" AND ") + L + QStringLiteral("_SUC_DEFAULT = ") + entero(valorNumero(sucursal)) +
                     QLatin1Char(' ');
            Recordset prueba =
                leer(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + texto(TC4) + QLatin1Char(' ') + filtro);
            if (prueba.Bof()) filtro.clear();
        }
    }

    Recordset rs;
    // With a business unit, its own ranges and ranges with no unit are read; descending order puts
    // the unit's rows before the blank ones. If neither exists, all ranges of the type are read.
    if (UNegocio.trimmed().isEmpty()) {
        rs = leer(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") + texto(TC4) + filtro +
                  QStringLiteral(" ORDER BY TALONARIO"));
    } else {
        rs = leer(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") + texto(TC4) + QStringLiteral(" AND (UNEGOCIO = ") +
                  texto(alinea(UNegocio.trimmed(), 4)) + QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") +
                  filtro + QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO"));
        if (rs.Bof())
            rs = leer(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + texto(TC4) +
                      QStringLiteral(" ORDER BY TALONARIO"));
    }
    // A type with no ranges at all reports sinRangos and letter "X", keeping the branch as asked.
    if (rs.Bof()) {
        e.sinRangos = true;
        e.sucursal = SucursalPedida;
        e.letra = QStringLiteral("X");
        return e;
    }

    for (; !rs.Eof(); rs.MoveNext()) {
        // Except for OT, a letter the range does not list is replaced by its first listed letter,
        // and that replacement carries on to the following ranges.
        const QString letras = campo(rs, QStringLiteral("Letras"));
        if (!campoNulo(rs, QStringLiteral("Letras")) && !letras.isEmpty() &&
            !letras.contains(letra.trimmed(), Qt::CaseInsensitive) && !igual(tipo, QStringLiteral("OT")))
            letra = letras.left(1);
        if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");
        const QString L = letraValida(letra);
        if (L.isEmpty()) continue; // a letter outside the list names no columns

        const QVariant contador = rs.value(L + QStringLiteral("_ULTIMO_NRO"));
        const bool hayHasta = !campoNulo(rs, L + QStringLiteral("_NRO_HASTA"));
        const qint64 hasta = qint64(campoNumero(rs, L + QStringLiteral("_NRO_HASTA")));
        const qint64 desde = qint64(campoNumero(rs, L + QStringLiteral("_NRO_DESDE")));
        // A range that allows changing the numbering and has both limits at zero is unlimited.
        const bool sinLimites = logico(rs.value(QStringLiteral("Modificanumeracion"))) && hasta == 0 && desde == 0;
        // The next number is the largest of the counter, NRO_DESDE and 1: a NULL counter with
        // NRO_DESDE 1001 gives 1001, and a counter at 1050 gives 1050.
        const qint64 siguiente = qMax<qint64>(qMax<qint64>(qint64(Utiles().TextoADoble(contador)), desde), 1);
        // The last number of a range is still given; past it the range is used up.
        if ((!sinLimites && (!hayHasta || siguiente > hasta)) ||
            agotados.contains(qint16(campoNumero(rs, QStringLiteral("TALONARIO"))))) {
            e.usados = true;
            continue;
        }
        // Expiry is checked only when FechaReferencia parses as a date; a range with no expiry
        // date never expires.
        if (const auto ref = fecha(FechaReferencia)) {
            const auto vence = fechaCampo(rs, QStringLiteral("Vence") + L);
            if (vence && *ref > *vence) {
                e.vencidos = true;
                continue;
            }
        }
        const qint64 sucRango = qint64(campoNumero(rs, L + QStringLiteral("_SUC_DEFAULT")));
        // The first range passing the use and expiry checks is kept as the fallback, whatever its
        // branch.
        if (e.sucursalGuardada.isEmpty()) {
            e.sucursalGuardada = digitos(sucRango, 4);
            e.numeroGuardado = digitos(siguiente, 8);
        }
        // For these types a branch that was asked must equal the range's default branch, compared
        // as numbers.
        if (enLista(tipo, {"FP", "FC", "NC", "ND", "OT", "PR"}) && !sucursal.trimmed().isEmpty() &&
            valorNumero(sucursal) != sucRango)
            continue;
        e.tomado = true;
        e.sucursal = digitos(sucRango, 4);
        e.numero = digitos(siguiente, 8);
        e.ultimo = digitos(hasta, 8);
        e.talonario = qint16(campoNumero(rs, QStringLiteral("TALONARIO")));
        e.modificaNumeracion = logico(rs.value(QStringLiteral("Modificanumeracion")));
        e.sinLimites = sinLimites;
        e.contador = contador;
        e.hasta = hasta;
        e.letra = letra.trimmed();
        return e;
    }
    // With no range taken, the letter and branch are returned as resolved above, for the notice.
    e.letra = letra.trimmed();
    e.sucursal = sucursal;
    return e;
}

// Used-up ranges are reported before expired ones, and either before the request to configure
// numbering.
Aviso avisoSinRango(const QString& TC, const EleccionRango& e) {
    const QString tipo = TC.trimmed();
    if (e.usados) return {mensajeUsados(tipo), platform::mb::OKOnly, QString()};
    if (e.vencidos)
        return {QStringLiteral("El rango de numeracion del comprobante ") + tipo +
                    QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el "
                                   "comprobante ") +
                    tipo,
                platform::mb::OKOnly | platform::mb::Critical, QString()};
    return {QStringLiteral("Debe configurar la numeracióN de Comprobantes (") + tipo +
                QStringLiteral(", sucursal ") + e.sucursal.trimmed() + QStringLiteral(", letra ") + e.letra +
                QLatin1Char(')'),
            platform::mb::OKOnly | platform::mb::Critical, QString()};
}

// Scans the type's ranges for one letter and default branch. An external row, or an unlimited row,
// stops the scan, and only the unlimited row names its talonario. Otherwise the last row whose
// NRO_DESDE..NRO_HASTA holds the number wins; none leaves talonario empty.
RangoDelNumero rangoDelNumero(const Lector& leer, const QString& TC, const QString& letra, qint64 sucursal,
                              qint64 numero) {
    RangoDelNumero r;
    const QString L = letraValida(letra);
    if (L.isEmpty()) return r;
    Recordset rs = leer(QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ") + texto(tc4(TC)) +
                        QStringLiteral(" and ") + L + QStringLiteral("_SUC_DEFAULT = ") + entero(sucursal));
    for (; !rs.Eof(); rs.MoveNext()) {
        r.externo = logico(rs.value(QStringLiteral("Externo")));
        const qint64 desde = qint64(campoNumero(rs, L + QStringLiteral("_NRO_DESDE")));
        const qint64 hasta = qint64(campoNumero(rs, L + QStringLiteral("_NRO_HASTA")));
        if (r.externo || (logico(rs.value(QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
            if (!r.externo) r.talonario = qint16(campoNumero(rs, QStringLiteral("TALONARIO")));
            break;
        }
        if (desde <= numero && numero <= hasta) r.talonario = qint16(campoNumero(rs, QStringLiteral("TALONARIO")));
    }
    return r;
}

} // namespace stockdb

using namespace stockdb;

// Reads the next number of a range without writing anything. On success it fills the outputs and
// TalonarioActual; otherwise it shows the notice and returns false.
bool ast::Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                           bool& ModificaNumeracion, const QString& FechaReferencia,
                                           const QString& UNegocio, QString& UltimoNumero) {
    EleccionRango e;
    auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("Obtener_Nro_Comprobante_Contable"),
                                  platform::mb::RetryCancel | platform::mb::Critical);
    if (!pasos.soloPaso([&] { e = elegirRango(&consulta, TC, Sucursal, Letra, FechaReferencia, UNegocio); }))
        return false;
    // The letter is updated in every case that reaches here, including when no range is found.
    Letra = e.letra;
    if (e.tomado) {
        Sucursal = e.sucursal;
        Numero = e.numero;
        UltimoNumero = e.ultimo;
        ModificaNumeracion = e.modificaNumeracion;
        Stock::TalonarioActual = e.talonario;
        return true;
    }
    // The fallback branch and number are filled in only when the caller brought no number of its
    // own.
    if (Numero.trimmed().isEmpty()) {
        Sucursal = e.sucursalGuardada;
        Numero = e.numeroGuardado;
    }
    mostrar(avisoSinRango(TC, e));
    return false;
}

bool Stock::ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                        QString& Letra, QString& Mensaje, const QString& FechaReferencia) {
    const Utiles u;
    const qint64 numero = qint64(u.TextoADoble(Numero));
    // A number of 0 or less, or one that does not parse, makes the result false, but the checks
    // below still build the message.
    bool aceptable = numero > 0;
    const QString lista = QStringLiteral("A,B,C,E,R,X,M");
    const QString letra = Letra.trimmed();
    // The letter must be one character from the list; the comma is excluded because the list
    // itself contains commas.
    if (!letra.isEmpty() && (letra.size() != 1 || !lista.contains(letra, Qt::CaseInsensitive) ||
                             letra == QLatin1String(","))) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + lista;
        return false;
    }
    if (letra.isEmpty()) Letra = QStringLiteral("X");
    const QString L = letraValida(Letra);

    // The external flag is looked up with the code trimmed on both sides.
    Recordset tipo = consulta(QStringLiteral("SELECT EXTERNO FROM V_TA_CPTE  with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) = ") +
                              texto(TC.trimmed()));
    const bool externoTipo = !tipo.Bof() && logico(tipo.value(QStringLiteral("EXTERNO")));
    if (externoTipo) {
        const bool esCompra = enLista(TC.trimmed(), {"FCC", "NDC", "NCC"});
        // External numbers are accepted without range checks, except that the purchase types FCC,
        // NDC and NCC refuse the letters R and X. The message is left untouched either way.
        return !(esCompra && (L == QLatin1String("R") || L == QLatin1String("X")));
    }

    const RangoDelNumero r = rangoDelNumero(&consulta, TC, L, qint64(u.TextoADoble(Sucursal)), numero);
    // When no range holds the number, TalonarioActual keeps its earlier value, and that range's
    // row is the one checked below.
    if (r.talonario) TalonarioActual = *r.talonario;
    Recordset rs = consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + texto(tc4(TC)) +
                            QStringLiteral(" and Talonario = ") + entero(TalonarioActual));
    if (rs.Bof()) {
        Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
        return false;
    }
    const qint64 desde = qint64(campoNumero(rs, L + QStringLiteral("_NRO_DESDE")));
    const qint64 hasta = qint64(campoNumero(rs, L + QStringLiteral("_NRO_HASTA")));
    // External and unlimited ranges accept any number and clear the message.
    if (r.externo || (logico(rs.value(QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
        Mensaje.clear();
        return true;
    }
    const QString cr = QStringLiteral("\r");
    if (const auto ref = fecha(FechaReferencia)) {
        const auto vence = fechaCampo(rs, QStringLiteral("Vence") + L);
        if (vence && *vence < *ref) {
            Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC +
                      QStringLiteral(" Control nro: ") + QString::number(TalonarioActual) +
                      QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") +
                      TC;
            aceptable = false;
        }
    }
    // Once one check fails, the later ones are skipped, so the message names at most the expiry or
    // one of the limits.
    if (aceptable && numero < desde) {
        Mensaje += cr + QStringLiteral("El Número de comprobante (") + QString::number(numero) +
                   QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (") + campo(rs, L + QStringLiteral("_NRO_DESDE")) +
                   QStringLiteral(") , Nro de Control: ") + QString::number(TalonarioActual);
        aceptable = false;
    }
    if (aceptable && numero > hasta) {
        Mensaje += cr + QStringLiteral("El Número de comprobante (") + QString::number(numero) +
                   QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (") + campo(rs, L + QStringLiteral("_NRO_HASTA")) +
                   QStringLiteral(") , Nro de Control: ") + QString::number(TalonarioActual);
        aceptable = false;
    }
    // Failure messages end with the advice, with lines separated by carriage returns; on success
    // the whole message is cleared.
    Mensaje += cr + cr + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    if (aceptable) Mensaje.clear();
    return aceptable;
}
