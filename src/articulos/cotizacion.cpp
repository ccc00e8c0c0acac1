// The rate of a currency on a day, as prices and payments take it from TA_COTIZACION.
#include "articulos/cotizacion.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/db/recordset.h"
#include "platform/regional.h"

#include <QStringList>

using ModGlobal::gDB;
using platform::Currency;
using platform::Error;
using platform::db::Recordset;

namespace {

// A stored rate as an amount; a rate without a value cannot be read.
Currency importe(const QVariant& v) {
    if (v.isNull()) throw Error(94, QStringLiteral("Uso no válido de Null"));
    return Currency::fromDouble(v.toDouble());
}

} // namespace

namespace ModGlobal {

Currency ObtieneCotizacion(QString& Moneda, QString& Fecha, Cotizaciones::FalloCotizacion* Fallo) {
    Moneda = platform::trimBlanks(Moneda);
    if (Moneda.isEmpty()) return Currency::fromInteger(1);
    if (platform::trimBlanks(Fecha).isEmpty()) Fecha = platform::formatDate(platform::clock::today());

    Cotizaciones::FalloCotizacion fallo;
    // No step stops the lookup: a failing one is skipped, leaving the result as it stands.
    const auto paso = [&](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            if (!fallo.error) fallo.error = e;
        }
    };
    // A query that did not open has been told by the database class.
    const auto abierto = [&](const Recordset& rs) {
        if (rs.State() == 0) fallo.informado = true;
        return rs.State() != 0;
    };
    Currency resultado;
    Recordset rs;
    QString dia;
    paso([&] {
        const auto d = platform::parseDateTime(Fecha);
        if (!d) throw platform::notADate(Fecha);
        dia = DB_Dll::dateLiteral(*d);
    });
    if (dia.isEmpty()) {
        if (Fallo) *Fallo = fallo;
        return resultado;
    }
    gDB.AbrirRecordset(QStringLiteral("select * from ta_cotizacion  with(nolock)  where fecha_hora = ") + dia,
                       rs);
    if (abierto(rs) && !rs.Bof()) {
        // On the day itself the code is read as text: "1" is the local currency, rate 1.
        static const QStringList codigos = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                            QStringLiteral("5")};
        const int i = int(codigos.indexOf(Moneda.toUpper()));
        if (i < 0)
            resultado = Currency::fromInteger(1);
        else
            paso([&] { resultado = importe(rs.value(QStringLiteral("Moneda") + codigos[i])); });
    } else if (rs.State() != 0) {
        gDB.AbrirRecordset(
            QStringLiteral("select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < ") + dia +
                QStringLiteral(" order by fecha_hora desc"),
            rs);
        if (!abierto(rs)) {
        } else if (rs.Bof()) {
            resultado = Currency::fromInteger(1);
        } else {
            // On an earlier day the code is read as a number: 1 is the stored Moneda1.
            const double n = DB_Dll::leadingNumber(Moneda);
            if (n >= 1 && n <= 5 && n == double(qint64(n)))
                paso([&] {
                    resultado = importe(rs.value(QStringLiteral("Moneda") + QString::number(qint64(n))));
                });
        }
    }
    gDB.CierraRecordset(rs);
    if (Fallo) *Fallo = fallo;
    return resultado;
}

} // namespace ModGlobal
