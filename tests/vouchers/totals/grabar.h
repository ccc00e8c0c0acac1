#pragma once

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "data/modglobal.h"
#include "shell/globales.h"
#include "shell/modglobal.h"

#include <QRegularExpression>
#include <QStringList>

namespace pruebas {

// The session a voucher is saved in: user's business unit 1, cash box 1, period 2026; the
// earlier values come back when it goes.
class SesionDeVenta {
public:
    SesionDeVenta()
        : unegocio_(ModGlobal::gUNegocio), caja_(ModGlobal::gCaja), periodo_(ModGlobal::gPeriodo) {
        ModGlobal::gUNegocio = QStringLiteral("   1");
        ModGlobal::gCaja = QStringLiteral("1");
        ModGlobal::gPeriodo = 2026;
    }
    ~SesionDeVenta() {
        ModGlobal::gUNegocio = unegocio_;
        ModGlobal::gCaja = caja_;
        ModGlobal::gPeriodo = periodo_;
    }
    SesionDeVenta(const SesionDeVenta&) = delete;
    SesionDeVenta& operator=(const SesionDeVenta&) = delete;

private:
    QString unegocio_, caja_;
    qint16 periodo_;
};

// Saves a voucher as its program does, in one transaction: the number of type `tc` is reserved
// inside it, `armar(suc, nro, letra)` gives the texts of the save's statements (header, stock
// rows, entry; each after a carriage return or line feed, as the posting and the entry hand them
// over) or throws stockdb::YaAvisado, and they run. All or none: a failure takes the number back
// with the rows. The voucher's id; empty when nothing was saved.
template <class Armar>
QString grabarComprobante(const QString& tc, const QString& letraPedida, Armar&& armar) {
    QString id;
    const bool hecho = stockdb::enTransaccion(QStringLiteral("Grabar"), [&](stockdb::Connection&) {
        QString suc, nro, letra = letraPedida;
        if (!Stock::ReservarNumeroComprobante(tc, suc, nro, letra)) throw stockdb::YaAvisado{};
        id = suc + nro + letra;
        const QStringList sentencias = armar(suc, nro, letra)
                                           .join(QLatin1Char('\r'))
                                           .split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                  Qt::SkipEmptyParts);
        for (const QString& sentencia : sentencias)
            if (!sentencia.trimmed().isEmpty()) stockdb::ejecutaDirecta(sentencia);
    });
    return hecho ? id : QString();
}
} // namespace pruebas
