/*
 * Reads the cells of one voucher grid line as amounts, numbers, VAT rates and task minutes for
 * totalling. Each reader trims the cell and hands it to one template check, which applies the Uso
 * rule for blank and negative values. Bad input goes to falla, which never returns, so a caller
 * gets either a usable value or a failure naming the grid, the shown line and the column.
 */
#include "celdas.h"

#include "corrida.h"

#include "platform/grid/grid.h"
#include "platform/regional.h"

#include <cmath>

using platform::Currency;

namespace totales {

QString Celdas::texto(int col) const {
    return grilla_.textMatrix(fila_, col).trimmed();
}

void Celdas::falla(const char* nombre, const QString& problema) const {
    invalido(QString::fromUtf8(nombreGrilla_) + QStringLiteral(", línea ") + QString::number(linea_) +
             QStringLiteral(", columna \"") + QString::fromUtf8(nombre) + QStringLiteral("\": ") + problema);
}

namespace {

// A cell's number as the line needs it: blank is 0 unless it is required, text that is no
// number, a number too large for an amount and (unless signed) a negative number are refused.
template <typename T, typename Leer>
T revisar(const Celdas& c, const QString& t, const char* nombre, Uso uso, Leer leer,
          bool (*esNumero)(const QString&) = nullptr) {
    // Uso packs two independent rules, required and signed, which are split here.
    const bool obligatorio = uso == Uso::Obligatorio || uso == Uso::ObligatorioConSigno;
    const bool conSigno = uso == Uso::ConSigno || uso == Uso::ObligatorioConSigno;
    if (t.isEmpty()) {
        if (obligatorio) c.falla(nombre, QStringLiteral("está vacía."));
        return T();
    }
    const std::optional<T> v = leer(t);
    if (!v.has_value()) {
        // Digits an amount cannot hold are a number all the same.
        if (esNumero && esNumero(t))
            c.falla(nombre, QStringLiteral("es demasiado grande: ") + t + QLatin1Char('.'));
        c.falla(nombre, QStringLiteral("no es un número: \"") + t + QStringLiteral("\"."));
    }
    const T valor = v.value();
    // T() is zero for both Currency and double, so this refuses any negative value.
    if (valor < T() && !conSigno)
        c.falla(nombre, QStringLiteral("no puede ser negativa: ") + t + QLatin1Char('.'));
    return valor;
}

} // namespace

Currency Celdas::importe(int col, const char* nombre, Uso uso) const {
    return revisar<Currency>(
        *this, texto(col), nombre, uso, [](const QString& t) { return Currency::parse(t); },
        [](const QString& t) { return platform::parseDecimal(t).has_value(); });
}

double Celdas::numero(int col, const char* nombre, Uso uso) const {
    return revisar<double>(*this, texto(col), nombre, uso,
                           [](const QString& t) { return platform::parseNumber(t); });
}

double Celdas::alicuota(int col, const char* nombre, const QList<double>& conocidas) const {
    const QString t = texto(col);
    // Read as Opcional: a blank rate is 0 and a negative one is refused.
    const double tasa = revisar<double>(*this, t, nombre, Uso::Opcional, leerTasa);
    // Zero, typed or blank, means no rate and skips the check against the known rates.
    if (tasa == 0) return 0;
    for (double k : conocidas)
        if (std::fabs(k - tasa) < 1e-9) return tasa;
    falla(nombre, QStringLiteral("la alícuota de IVA ") + t + QStringLiteral(" no es conocida."));
}

double Celdas::minutos(int col, const char* nombre, Uso uso) const {
    return revisar<double>(*this, texto(col), nombre, uso, minutosTarea);
}

} // namespace totales
