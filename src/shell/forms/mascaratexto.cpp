/*
 * Decides what a typed character does to a text box described by an EstadoCaja, without touching
 * any widget. datosOk picks a mask by the box's Tag, compared without regard to case. Boxes tagged
 * FECHA, FMTHORA or FMTPATENTE are handled by their own mask; that mask rebuilds the whole text at
 * a fixed width, writes it and the caret back into the state, and swallows the key. Other boxes
 * with no MaxLength accept only a number's characters. The date mask and fechaValida read the
 * workstation's regional settings on every call.
 */
#include "mascaratexto.h"

#include "platform/regional.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <array>
#include <iterator>

namespace mascara {

namespace {

bool esDigito(short k) {
    return k >= '0' && k <= '9';
}
bool esDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The box's text fitted to the mask's width.
QString ajusta(const QString& texto, int ancho) {
    // Pads with blanks or cuts to exactly ancho characters: "12/0" at width 10 becomes "12/0"
    // followed by six blanks.
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

// The caret advances while below the box's MaxLength; a box without one (or with one wider
// than the mask) advances to the end of the mask.
int limite(int maxLength, int ancho) {
    // MaxLength 0 at width 10 gives 10, 5 gives 5, and 12 gives 10.
    return maxLength >= 1 && maxLength <= ancho ? maxLength : ancho;
}

// Where the box reports its caret once its text has been replaced: at the start.
constexpr int kCaretTrasReemplazo = 0;

// Every character that is not a digit becomes a blank, except the fixed ones (positions from 1).
template <typename Posiciones> void limpia(QString& w, const Posiciones& fijas) {
    for (int i = 0; i < w.size(); ++i) {
        // Positions are 1-based, so index i is checked as i + 1.
        if (std::find(std::begin(fijas), std::end(fijas), i + 1) != std::end(fijas)) continue;
        if (!esDigito(w[i])) w[i] = QLatin1Char(' ');
    }
}

// The date mask's layout: the workstation's short date ("dd/MM/yyyy", "MM/dd/yyyy",
// "yyyy-MM-dd"), its two separators at the positions (from 1) the pattern gives them.
struct FormaFecha {
    QChar separador;
    std::array<int, 2> posiciones{};
};

FormaFecha formaFecha() {
    const QString patron = platform::regional().shortDatePattern();
    FormaFecha f{platform::regional().dateSeparator, {}};
    int n = 0;
    for (int i = 0; i < patron.size() && n < 2; ++i)
        if (!patron[i].isLetter()) f.posiciones[size_t(n++)] = i + 1;
    return f;
}

void escribe(EstadoCaja& caja, const QString& w, int p) {
    caja.Text = w;
    // The caret is kept within 0 and the text's length.
    caja.SelStart = std::clamp(p, 0, int(w.size()));
    caja.escrita = true;
}

short mascaraFecha(EstadoCaja& caja, short k) {
    constexpr int ancho = 10;
    const FormaFecha forma = formaFecha();
    const auto esSeparador = [&forma](int p) { return p == forma.posiciones[0] || p == forma.posiciones[1]; };
    QString w = ajusta(caja.Text, ancho);
    for (int s : forma.posiciones)
        w[s - 1] = forma.separador;
    // The character is written at 1-based position p, taken from SelStart and kept within 1 to 10.
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
    if (esDigito(k)) {
        // A digit aimed at a separator goes one place further: on "dd/MM/yyyy" with SelStart 3, it
        // lands at position 4.
        if (esSeparador(p)) ++p;
        w[p - 1] = QChar(k);
        // Once the last position allowed by limite has been filled, the caret goes to the start.
        p = p < lim ? p + 1 : kCaretTrasReemplazo;
    } else if (k == Backspace) {
        if (esSeparador(p)) --p;
        w[p - 1] = QLatin1Char(' ');
        p = p > 1 ? p - 1 : kCaretTrasReemplazo;
    } else if (k == Enter) {
        // Enter checks the text as it stood before this key; an invalid date empties the box.
        if (!fechaValida(caja.Text)) w.clear();
    }
    // Anything left that is not a digit, except the separators, becomes a blank.
    limpia(w, forma.posiciones);
    escribe(caja, w, p);
    return 0;
}

short mascaraHora(EstadoCaja& caja, short k) {
    constexpr int ancho = 5;
    QString w = ajusta(caja.Text, ancho);
    // The time layout is fixed at "hh:mm", with the colon at position 3.
    w[2] = QLatin1Char(':');
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
    if (esDigito(k)) {
        // A digit aimed at the colon goes to position 4; a backspace aimed at it clears position
        // 2.
        if (p == 3) p = 4;
        w[p - 1] = QChar(k);
        p = p < lim ? p + 1 : kCaretTrasReemplazo;
    } else if (k == Backspace) {
        if (p == 3) p = 2;
        w[p - 1] = QLatin1Char(' ');
        p = p > 1 ? p - 1 : kCaretTrasReemplazo;
    } else if (k == Enter) {
        if (!horaValida(caja.Text)) w.clear();
    }
    limpia(w, std::array<int, 1>{3});
    escribe(caja, w, p);
    return 0;
}

short mascaraPatente(EstadoCaja& caja, short k) {
    constexpr int ancho = 7;
    QString w = ajusta(caja.Text, ancho);
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
    // The plate's position 4 is always a blank, splitting three letters from three digits.
    w[3] = QLatin1Char(' ');
    if (k == Backspace) {
        if (p == 4) p = 3;
        w[p - 1] = QLatin1Char(' ');
        p = p > 1 ? p - 1 : kCaretTrasReemplazo;
    } else if (k != Enter && k != 0) {
        if (p == 4) p = 5;
        w[p - 1] = QChar(k);
        p = p < lim ? p + 1 : kCaretTrasReemplazo;
    }
    for (int i = 4; i < ancho; ++i)
        if (!esDigito(w[i])) w[i] = QLatin1Char(' ');
    // Lower-case letters are upper-cased and any other character becomes a blank: "ab1 123"
    // becomes "AB  123".
    for (int i = 0; i < 3; ++i) {
        const QChar c = w[i];
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            w[i] = c.toUpper();
        else if (!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            w[i] = QLatin1Char(' ');
    }
    // Enter on a plate whose third letter is missing empties the box.
    if (k == Enter && w[2] == QLatin1Char(' ')) w.clear();
    escribe(caja, w, p);
    return 0;
}

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

short datosOk(EstadoCaja& caja, short KeyAscii, QChar simboloDec) {
    // Cleared first so the caller can tell whether this key rewrote the box.
    caja.escrita = false;
    const short tecleada = KeyAscii;
    if (igual(caja.Tag, "FECHA")) return mascaraFecha(caja, tecleada);

    const bool patente = igual(caja.Tag, "FMTPATENTE");
    // With MaxLength 0 the box is numeric. A comma or point becomes the decimal symbol, or is
    // swallowed when the text already has one; any key other than a digit, "-" or Backspace is
    // swallowed, Enter included.
    if (caja.MaxLength == 0 && !patente) {
        if (tecleada == ',' || tecleada == '.') {
            KeyAscii = caja.Text.contains(simboloDec) ? 0 : short(simboloDec.unicode());
        } else if (!(esDigito(tecleada) || tecleada == '-' || tecleada == Backspace)) {
            KeyAscii = 0;
        }
    }
    // The time mask gets the filtered character, so on a time box without MaxLength a letter or
    // Enter reaches it as 0. The plate mask gets the key as typed.
    if (igual(caja.Tag, "FMTHORA")) return mascaraHora(caja, KeyAscii);
    if (patente) return mascaraPatente(caja, tecleada);
    // Enter is swallowed on every box not handled by a mask.
    return KeyAscii == Enter ? 0 : KeyAscii;
}

bool fechaValida(const QString& texto) {
    const bool anioPrimero =
        platform::regional().dateOrder == platform::RegionalSettings::DateOrder::YearMonthDay;
    const QString sep = QRegularExpression::escape(QString(platform::regional().dateSeparator));
    // The pattern follows the regional order: the year comes first or last. The separator is
    // escaped so that a "." separator matches only itself.
    const QRegularExpression forma(anioPrimero ? QStringLiteral(R"(^(\d+)%1(\d{1,2})%1(\d{1,2})$)").arg(sep)
                                               : QStringLiteral(R"(^(\d{1,2})%1(\d{1,2})%1(\d+)$)").arg(sep));
    const QString t = QString(texto).remove(QLatin1Char(' '));
    const auto m = forma.match(t);
    if (!m.hasMatch()) return false;
    const auto digitosAnio = m.capturedLength(anioPrimero ? 1 : 3);
    // A 3-digit year such as "1/1/202" is rejected before parsing.
    if (digitosAnio != 2 && digitosAnio != 4) return false;
    // The final check, including whether such a day exists, is left to the regional date parser.
    return platform::parseDateTime(t).has_value();
}

bool horaValida(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})$)"));
    const auto m = forma.match(QString(texto).remove(QLatin1Char(' ')));
    // QTime rejects hours above 23 and minutes above 59.
    return m.hasMatch() && QTime(m.captured(1).toInt(), m.captured(2).toInt()).isValid();
}

bool validar(int KeyCode) {
    return KeyCode == Enter || KeyCode == TeclaArriba || KeyCode == TeclaAbajo;
}

Salto salto(int KeyCode) {
    if (KeyCode == Enter || KeyCode == TeclaAbajo) return Salto::Siguiente;
    if (KeyCode == TeclaArriba) return Salto::Anterior;
    return Salto::Ninguno;
}

int largoSeleccion(const QString& texto) {
    // "  ab " gives 2.
    return int(texto.trimmed().size());
}

} // namespace mascara
