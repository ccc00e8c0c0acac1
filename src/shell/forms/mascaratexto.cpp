#include "mascaratexto.h"

#include "platform/regional.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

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
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

// The caret advances while below the box's MaxLength; a box without one (or with one wider
// than the mask) advances to the end of the mask.
int limite(int maxLength, int ancho) {
    return maxLength >= 1 && maxLength <= ancho ? maxLength : ancho;
}

// Where the box reports its caret once its text has been replaced: at the start.
constexpr int kCaretTrasReemplazo = 0;

// Every character that is not a digit becomes a blank, except the fixed ones.
void limpia(QString& w, std::initializer_list<int> fijas) {
    for (int i = 0; i < w.size(); ++i) {
        if (std::find(fijas.begin(), fijas.end(), i + 1) != fijas.end()) continue;
        if (!esDigito(w[i])) w[i] = QLatin1Char(' ');
    }
}

void escribe(EstadoCaja& caja, const QString& w, int p) {
    caja.Text = w;
    caja.SelStart = std::clamp(p, 0, int(w.size()));
    caja.escrita = true;
}

short mascaraFecha(EstadoCaja& caja, short k) {
    constexpr int ancho = 10;
    QString w = ajusta(caja.Text, ancho);
    w[2] = w[5] = QLatin1Char('/');
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
    if (esDigito(k)) {
        if (p == 3)
            p = 4;
        else if (p == 6)
            p = 7;
        w[p - 1] = QChar(k);
        p = p < lim ? p + 1 : kCaretTrasReemplazo;
    } else if (k == Backspace) {
        if (p == 3)
            p = 2;
        else if (p == 6)
            p = 5;
        w[p - 1] = QLatin1Char(' ');
        p = p > 1 ? p - 1 : kCaretTrasReemplazo;
    } else if (k == Enter) {
        if (!fechaValida(caja.Text)) w.clear();
    }
    limpia(w, {3, 6});
    escribe(caja, w, p);
    return 0;
}

short mascaraHora(EstadoCaja& caja, short k) {
    constexpr int ancho = 5;
    QString w = ajusta(caja.Text, ancho);
    w[2] = QLatin1Char(':');
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
    if (esDigito(k)) {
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
    limpia(w, {3});
    escribe(caja, w, p);
    return 0;
}

short mascaraPatente(EstadoCaja& caja, short k) {
    constexpr int ancho = 7;
    QString w = ajusta(caja.Text, ancho);
    int p = std::clamp(caja.SelStart, 1, ancho);
    const int lim = limite(caja.MaxLength, ancho);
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
    for (int i = 0; i < 3; ++i) {
        const QChar c = w[i];
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            w[i] = c.toUpper();
        else if (!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            w[i] = QLatin1Char(' ');
    }
    if (k == Enter && w[2] == QLatin1Char(' ')) w.clear();
    escribe(caja, w, p);
    return 0;
}

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

short datosOk(EstadoCaja& caja, short KeyAscii, QChar simboloDec) {
    caja.escrita = false;
    const short tecleada = KeyAscii;
    if (igual(caja.Tag, "FECHA")) return mascaraFecha(caja, tecleada);

    const bool patente = igual(caja.Tag, "FMTPATENTE");
    if (caja.MaxLength == 0 && !patente) {
        if (tecleada == ',' || tecleada == '.') {
            KeyAscii = caja.Text.contains(simboloDec) ? 0 : short(simboloDec.unicode());
        } else if (!(esDigito(tecleada) || tecleada == '-' || tecleada == Backspace)) {
            KeyAscii = 0;
        }
    }
    if (igual(caja.Tag, "FMTHORA")) return mascaraHora(caja, KeyAscii);
    if (patente) return mascaraPatente(caja, tecleada);
    return KeyAscii == Enter ? 0 : KeyAscii;
}

bool fechaValida(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d+)$)"));
    const QString t = QString(texto).remove(QLatin1Char(' '));
    const auto m = forma.match(t);
    if (!m.hasMatch()) return false;
    const auto digitosAnio = m.capturedLength(3);
    if (digitosAnio != 2 && digitosAnio != 4) return false;
    return platform::parseDateTime(t).has_value();
}

bool horaValida(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})$)"));
    const auto m = forma.match(QString(texto).remove(QLatin1Char(' ')));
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
    return int(texto.trimmed().size());
}

} // namespace mascara
