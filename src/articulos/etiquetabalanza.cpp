/*
 * Decodes labels printed by scales and in-store printers for the article finder. Decodifica checks
 * the scanned text against the label shapes, moves a leading "-" into Estado's sign, and then, by
 * the configured template, cuts the text down to the article code and reads weight, count or price
 * fields through Campos. CorrigeCantidad runs later with the same Estado and turns a weight or
 * count into units for an article not sold by the kilogram unit. Divisor turns the decimals
 * setting into the divisor that count and price fields are divided by.
 */
#include "articulos/etiquetabalanza.h"

#include "platform/blanks.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/utiles.h"

namespace ModGlobal {
QString gPlantillaBalanza;
QString gDecimalesBalanza;
} // namespace ModGlobal

namespace balanza {

using platform::Currency;

namespace {

bool esNumerico(const QString& texto) {
    return !texto.isEmpty() && platform::parseNumber(texto).has_value();
}

// A null QChar for empty text, so comparisons with '2', '-', '0' or '7' fail instead of reading
// past the end.
QChar primero(const QString& texto) {
    return texto.isEmpty() ? QChar() : texto.front();
}

qsizetype largoSinBlancos(const QString& texto) {
    return platform::trimBlanks(texto).size();
}

// The label's fields, always read from the text as it was before the cut.
class Campos {
public:
    Campos(const QString& texto, double divisor) : texto_(texto), divisor_(divisor) {}

    // [s, k]: k characters from position s (from 1); fewer or none past the end.
    QString tramo(int s, int k) const { return s > texto_.size() ? QString() : texto_.mid(s - 1, k); }
    // Every field passes through TextoAMoneda before it becomes a double, so weights, counts and
    // prices share one reading of digits.
    double num(int s, int k) const { return Utiles().TextoAMoneda(tramo(s, k)).toDouble(); }
    // A weight field: grams to kilograms.
    double peso(int s, int k) const { return num(s, k) / 1000; }
    // A count or price field over the configured decimals.
    double porDivisor(int s, int k) const {
        const double v = num(s, k);
        // The field is read before the check, but a zero divisor always raises 11 before any value
        // is returned.
        if (divisor_ == 0) throw platform::Error(11, QStringLiteral("División por cero"));
        return v / divisor_;
    }
    qsizetype largo() const { return texto_.size(); }

private:
    const QString texto_;
    const double divisor_;
};

} // namespace

// Example: "2" gives 100, so a price field "001234" reads as 12.34. A fractional text such as
// "2.5" matches no case and gives 0.
double Divisor(const QString& decimales) {
    const double d = Utiles().TextoADoble(decimales);
    if (d == 0) return 1;
    if (d == 1) return 10;
    if (d == 2) return 100;
    if (d == 3) return 1000;
    if (d == 4) return 10000;
    return 0;
}

void Decodifica(QString& codigo, Estado& estado, double& cantidad, Currency& precio, const QString& plantilla,
                double divisor) {
    // Long codes of the country's own barcodes are never labels.
    if (codigo.size() > 12 && codigo.startsWith(QLatin1String("77"))) estado.candidato = false;
    // Once Estado is marked as not a label, later calls leave codigo, cantidad and precio
    // untouched.
    if (!estado.candidato) return;

    // largo counts blanks and largoT does not, so a blank-padded text can still match the trimmed
    // shapes.
    const qsizetype largo = codigo.size();
    const qsizetype largoT = largoSinBlancos(codigo);
    const QChar c1 = primero(codigo);
    const QString dos = codigo.left(2);
    // The shapes of a label, which must also be a number (read only for a code of such a shape).
    const bool forma =
        (largo == 13 && c1 == QLatin1Char('2')) || (largo == 14 && dos == QLatin1String("-2")) ||
        (largoT == 12 && c1 == QLatin1Char('0')) || (largoT == 13 && dos == QLatin1String("-0")) ||
        (largoT == 13 && c1 == QLatin1Char('0')) || (largoT == 13 && c1 == QLatin1Char('7'));
    // A text of 12 characters without blanks passes without the numeric check; the other shapes
    // must also read as a number.
    const bool candidato = largoT == 12 || (forma && esNumerico(codigo));
    if (!candidato) {
        estado.candidato = false;
        return;
    }

    // Where the template starts in the text, and the sign of a return label.
    int p = 2;
    // Example: "-012345678901" loses its "-", gets p = 1 and sign -1; it is now 12 characters
    // long, so the 13-character test below does not reset the sign.
    if (largoSinBlancos(codigo) == 13 && primero(codigo) == QLatin1Char('-')) {
        codigo.remove(0, 1);
        p = 1;
        estado.signo = -1;
    }
    if (largoSinBlancos(codigo) == 13 && primero(codigo) == QLatin1Char('0')) {
        p = 2;
        estado.signo = 1;
    }
    if (largoSinBlancos(codigo) == 14 && primero(codigo) == QLatin1Char('-')) {
        codigo.remove(0, 1);
        p = 2;
        estado.signo = -1;
    }
    // This uses the length with blanks after any "-" was dropped.
    if (codigo.size() == 12) p = 1;

    const QString t = plantilla.toUpper();
    // Without a template the text stays a candidate, with its sign, but code and amounts are
    // unchanged.
    if (t.isEmpty()) return;

    // Built after the "-" is removed and before codigo is cut, so positions count from the first
    // digit.
    const Campos f(codigo, divisor);
    const double s = estado.signo;
    const bool doceOTrece = f.largo() == 12 || f.largo() == 13;
    auto precioDe = [](double v) { return Currency::fromDouble(v); };

    // Example: "2001230012340" with divisor 100 gives code "00123" and price 12.34; the price
    // positions here are fixed, not relative to p.
    if (t == QLatin1String("2CCCCCTTTTTT0")) {
        if (doceOTrece) codigo = f.tramo(p, 5);
        cantidad = s;
        if (f.largo() == 12)
            precio = precioDe(f.porDivisor(6, 6));
        else if (f.largo() == 13)
            precio = precioDe(f.porDivisor(7, 6));
        precio = precio * s;
    } else if (t == QLatin1String("0CCCCCPPPPPP")) {
        codigo = f.tramo(p, 5);
        // Grams to kilograms: "001500" gives 1.5.
        cantidad = f.peso(6, 6) * s;
    } else if (t == QLatin1String("0CCCCCTTTTT")) {
        if (doceOTrece) codigo = f.tramo(p + 1, 5);
        cantidad = s;
        if (doceOTrece) precio = precioDe(f.porDivisor(p + 6, 5));
        precio = precio * s;
    } else if (t == QLatin1String("CCCCCTTTTTT")) {
        if (doceOTrece) codigo = f.tramo(p, 5);
        cantidad = s;
        if (f.largo() == 12)
            precio = precioDe(f.porDivisor(p + 5, 6));
        else if (f.largo() == 13)
            precio = precioDe(f.porDivisor(p + 6, 5));
        precio = precio * s;
    } else if (t == QLatin1String("CCCC0TTTTTT")) {
        codigo = f.tramo(p, 4);
        cantidad = s;
    } else if (t == QLatin1String("CCCCCCTTTTT")) {
        codigo = f.tramo(p, 6);
        cantidad = s;
        precio = precioDe(f.porDivisor(p + 6, 5));
    } else if (t == QLatin1String("CCCCC0PPPPP")) {
        // Five code digits, as the template says.
        codigo = f.tramo(p, 5);
    } else if (t == QLatin1String("CCCCC0QQQQQ")) {
        codigo = f.tramo(p, 5);
    } else if (t == QLatin1String("CCCCCCPPPPP")) {
        codigo = f.tramo(p, 6);
        cantidad = f.peso(p + 6, 5) * s;
    } else if (t == QLatin1String("CCCCCTTTTT")) {
        codigo = f.tramo(p + 1, 5);
        cantidad = s;
        precio = precioDe(f.porDivisor(p + 6, 5));
    } else if (t == QLatin1String("CCCCTTTTT")) {
        codigo = f.tramo(p + 2, 4);
        cantidad = s;
        precio = precioDe(f.porDivisor(p + 6, 5));
    } else if (t == QLatin1String("CCCCCCQQQQQ")) {
        // The code is read as a number (leading zeros go); the sign of a return belongs to the
        // count, not to the code.
        const auto n = platform::parseNumber(f.tramo(p, 6));
        if (!n) throw platform::Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        // Example: "000123" becomes "123".
        codigo = platform::formatNumber(*n);
        cantidad = f.porDivisor(p + 6, 5) * s;
    } else if (t == QLatin1String("00CCCCPPPPP")) {
        codigo = f.tramo(p + 2, 4);
        cantidad = f.peso(p + 6, 5) * s;
    } else if (t == QLatin1String("00CCCCQQQQQ")) {
        codigo = f.tramo(p + 2, 4);
        cantidad = f.porDivisor(p + 6, 5) * s;
    } else if (t == QLatin1String("0CCCCCPPPPP")) {
        codigo = f.tramo(p + 1, 5);
        cantidad = f.peso(p + 6, 5) * s;
    } else if (t == QLatin1String("0CCCCCQQQQQ")) {
        codigo = f.tramo(p + 1, 5);
        cantidad = f.porDivisor(p + 6, 5) * s;
    } else if (t == QLatin1String("7CCCPPPPPP")) {
        codigo = f.tramo(p + 1, 3);
        cantidad = f.peso(p + 6, 5) * s;
    } else if (t == QLatin1String("CCCCCPPPPPP")) {
        codigo = f.tramo(p + 1, 5);
        cantidad = f.peso(p + 6, 5) * s;
    }
}

void CorrigeCantidad(double& cantidad, const Estado& estado, const QString& plantilla,
                     const QString& unidadArt, const QString& unidadKG) {
    // Compares trimmed units without case; an empty unidadArt never equals the kilogram unit, so
    // the correction applies.
    if (!estado.candidato) return;
    const bool otraUnidad =
        platform::trimBlanks(unidadArt).compare(platform::trimBlanks(unidadKG), Qt::CaseInsensitive) != 0;
    if (!otraUnidad) return;
    const QString t = plantilla.toUpper();
    if (t == QLatin1String("0CCCCCPPPPPP")) {
        // Example: 1.5 kg read from the label becomes 1500.
        cantidad = cantidad * 1000;
    } else if (t == QLatin1String("0CCCCCQQQQQ")) {
        // The count read is replaced by one unit, or -1 on a return label.
        cantidad = estado.signo;
    } else if (t == QLatin1String("0CCCCCPPPPP")) {
        // The weight already carries the label's sign.
        cantidad = cantidad * 1000;
    }
}

} // namespace balanza
