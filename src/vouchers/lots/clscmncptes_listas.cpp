// Pipe lists: the series, lots, positions or quantities of one voucher line as one text in
// which every item is followed by "|" ("|A|B|"). A leading "|" is optional, a bare item without
// any "|" is one item, "-" stands for an empty row; items are trimmed and compared without
// regard to case.
#include "vouchers/engine/clscmncptes.h"

#include "platform/blanks.h"
#include "platform/utiles.h"

using platform::trimBlanks;

namespace {

const QChar kBarra = QLatin1Char('|');
const QChar kMarcaLote = QChar(0xFF);

// The start every reader shares: the list trimmed, without its leading "|".
QString normaliza(const QString& lista) {
    QString s = trimBlanks(lista);
    if (s.startsWith(kBarra)) s.remove(0, 1);
    return s;
}

bool mismoItem(const QString& a, const QString& b) {
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// The items closed by a "|", as written, from the left; an unclosed last one is left out.
QStringList terminados(const QString& normalizada) {
    QStringList items;
    QString resto = normalizada;
    while (!trimBlanks(resto).isEmpty()) {
        const qsizetype i = resto.indexOf(kBarra);
        if (i < 0) break;
        items << resto.left(i);
        resto = resto.mid(i + 1);
    }
    return items;
}

} // namespace

void ClsCmnCptes::DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) {
    arreglo = QStringList{QString()};
    QString s = normaliza(Serie_Lote);
    if (s.contains(kBarra)) {
        // An unclosed last item still counts.
        if (s.size() > 1 && !s.endsWith(kBarra)) s += kBarra;
        for (const QString& item : terminados(s)) {
            arreglo.last() = trimBlanks(item);
            arreglo << QString();
        }
    } else if (!s.isEmpty()) {
        arreglo.last() = trimBlanks(s);
        arreglo << QString();
    }
}

qint32 ClsCmnCptes::Cantidad_Series_Lotes(const QString& Pipes) {
    if (Pipes.isEmpty()) return 0;
    QStringList items;
    DescomponeSerieLote(Pipes, items);
    return qint32(items.size() - 1);
}

QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion) {
    QString s = normaliza(Serie_Lote);
    if (s.isEmpty()) return QString();
    if (!s.contains(kBarra)) s += kBarra;
    const QStringList items = terminados(s);
    return QuePosicion >= 1 && QuePosicion <= items.size() ? items.at(QuePosicion - 1) : QString();
}

qint32 ClsCmnCptes::Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) {
    QString resto = normaliza(PipeSeriesLotes);
    if (!resto.contains(kBarra)) return 0;
    qint32 contador = 1;
    while (!trimBlanks(resto).isEmpty()) {
        // An unclosed last item is read as the rest of the list.
        qsizetype i = resto.indexOf(kBarra);
        if (i < 0) i = resto.size();
        if (mismoItem(resto.left(i), QueSerieLote)) return contador;
        ++contador;
        resto = resto.mid(i + 1);
    }
    return contador;
}

QString ClsCmnCptes::StrSerieLote(const QString& Serie_Lote) {
    QStringList vistos{QString()}; // a blank item is never shown
    QString texto;
    for (const QString& item : terminados(normaliza(Serie_Lote))) {
        const QString limpio = trimBlanks(item);
        bool visto = false;
        for (const QString& v : vistos)
            visto = visto || mismoItem(v, limpio);
        if (visto) continue;
        texto += QLatin1Char(' ') + limpio;
        vistos << limpio;
    }
    return texto;
}

qint32 ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes,
                                        bool SinConsolidar) {
    QStringList series, lotes;
    DescomponeSerieLote(PipeSeries, series);
    DescomponeSerieLote(PIPELotes, lotes);
    // Lots play no part when series are given.
    if (!PipeSeries.isEmpty())
        lotes = QStringList(series.size(), QString());
    else if (!PIPELotes.isEmpty())
        series = QStringList(lotes.size(), QString());
    if (SinConsolidar) return qint32(series.size() - 1);
    const Utiles u;
    QStringList contados;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const QString par = trimBlanks(series.at(i)) + kBarra + trimBlanks(lotes.value(i));
        if (trimBlanks(u.QuitaCaracteres(par, QString(kBarra))).isEmpty()) continue;
        bool contado = false;
        for (const QString& c : contados)
            contado = contado || mismoItem(c, par);
        if (!contado) contados << par;
    }
    return qint32(contados.size());
}

QString ClsCmnCptes::ExtraeSerieLoteConValor(QString& Serie, QString& Lote) {
    const Utiles u;
    Lote = u.QuitaCaracteres(Lote, QString(kMarcaLote));
    Serie = u.QuitaCaracteres(Serie, QString(kMarcaLote));
    QStringList valores, lotes;
    DescomponeSerieLote(Serie, valores);
    DescomponeSerieLote(Lote, lotes);
    for (qsizetype i = 0; i + 1 < valores.size(); ++i)
        if (u.TextoAMoneda(trimBlanks(valores.at(i))) > platform::Currency()) return lotes.value(i);
    return QString();
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                 QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                 QStringList& ArrLote) {
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    const QString s = normaliza(Posicion_Lote);
    if (s.contains(kBarra)) {
        for (const QString& item : terminados(s)) {
            // Position, "*" and quantity; an item without "*" is all position.
            const QString limpio = trimBlanks(item);
            const qsizetype estrella = limpio.indexOf(QLatin1Char('*'));
            ArrPosiciones.last() = estrella < 0 ? limpio : limpio.left(estrella);
            ArrCantidades.last() = estrella < 0 ? QString() : limpio.mid(estrella + 1);
            ArrPosiciones << QString();
            ArrCantidades << QString();
        }
    }
    DescomponeSerieLote(PIPELotes, ArrLote);
}

QString ClsCmnCptes::InsertaCHR255(const QString& iPipe) {
    QString resto = iPipe.mid(1);
    resto.replace(kBarra, QString(kMarcaLote) + kBarra);
    return QString(kBarra) + resto;
}
