#pragma once

#include "vouchers/stock/acceso.h"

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

// Runs the statements of a voucher's save (texts of statements each after a carriage return or
// line feed, as the posting and the entry hand them over) in one transaction: all or none.
inline bool grabarJuntos(const QStringList& textos) {
    const QStringList sentencias =
        textos.join(QLatin1Char('\r'))
            .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    return stockdb::enTransaccion(QStringLiteral("Grabar"), [&](stockdb::Connection&) {
        for (const QString& sentencia : sentencias)
            if (!sentencia.trimmed().isEmpty()) stockdb::ejecutaDirecta(sentencia);
    });
}

} // namespace pruebas
