#include "stock.h"

#include "data/modglobal.h"

#include "platform/clock.h"

#include <QDate>

namespace Stock {

namespace {

// The number a code holds in its leading digits, after leading blanks; 0 without digits.
int codigo(const QString& texto) {
    int i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    int n = 0;
    for (; i < texto.size() && texto.at(i).isDigit() && n < 100000; ++i) n = n * 10 + texto.at(i).digitValue();
    return n;
}

} // namespace

QString LetraComprobante(const QString& CondIvaEmisor, const QString& CondIvaCliente) {
    if (codigo(CondIvaEmisor) != 1) return QStringLiteral("C");
    const int cliente = codigo(CondIvaCliente);
    if (cliente == 1) return QStringLiteral("A");
    if (cliente != 5) return QStringLiteral("B");
    QDateTime hoy = ModGlobal::FechaServidor();
    if (!hoy.isValid()) hoy = platform::clock::now(); // the database class has said why
    return hoy.date() < QDate(2021, 7, 1) ? QStringLiteral("B") : QStringLiteral("A");
}

} // namespace Stock
