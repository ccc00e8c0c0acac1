#include "restrictedviews.h"

namespace restricted {

namespace {

ProgramasExcluidos& configured() {
    static ProgramasExcluidos listas;
    return listas;
}

const QString kAdmin = QStringLiteral("@Admin_");

// Every occurrence, left to right, without regard to case, outside quoted values ('...', with ''
// for an apostrophe inside); the view's name goes in as written.
void replaceAll(QString& text, const QString& find, const QString& replacement) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype quote = text.indexOf(QLatin1Char('\''), from);
        const qsizetype end = quote < 0 ? text.size() : quote;
        out += QStringView(text)
                   .mid(from, end - from)
                   .toString()
                   .replace(find, replacement, Qt::CaseInsensitive);
        if (quote < 0) break;
        qsizetype close = quote + 1;
        for (; close < text.size(); ++close) {
            if (text[close] != QLatin1Char('\'')) continue;
            if (close + 1 < text.size() && text[close + 1] == QLatin1Char('\'')) {
                ++close;
                continue;
            }
            break;
        }
        out += QStringView(text).mid(quote, close + 1 - quote);
        from = close + 1;
    }
    text = out;
}

// The five positions, in their fixed order.
void rewriteTable(QString& text, const QString& table, const QString& view) {
    const QChar blank = QLatin1Char(' ');
    const QChar paren = QLatin1Char('(');
    const QChar comma = QLatin1Char(',');
    const QChar dot = QLatin1Char('.');
    const std::pair<QChar, QChar> positions[] = {
        {blank, blank}, {paren, blank}, {blank, dot}, {paren, dot}, {comma, dot},
    };
    for (const auto& [before, after] : positions)
        replaceAll(text, before + table + after, before + view + after);
}

bool listed(const QStringList& names, const QString& executableName) {
    return names.contains(executableName, Qt::CaseInsensitive);
}

} // namespace

const ProgramasExcluidos& programasExcluidos() {
    return configured();
}

void setProgramasExcluidos(const ProgramasExcluidos& listas) {
    configured() = listas;
}

QString SS_TSinonimos(const QString& sql, bool esAdmin, bool confidencialidad,
                      const QString& executableName) {
    return SS_TSinonimos(sql, esAdmin, confidencialidad, executableName, configured());
}

QString SS_TSinonimos(const QString& sql, bool esAdmin, bool confidencialidad, const QString& executableName,
                      const ProgramasExcluidos& listas) {
    QString text = sql;
    if (esAdmin) return sinAdmin(text);
    // Without the confidentiality setting a statement on the entries is left whole, so that
    // the accounts it joins match the entries it reads.
    if (!confidencialidad && text.contains(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive))
        return sinAdmin(text);

    const QString cuentas = QStringLiteral("MA_CUENTAS");
    const QString ssCuentas = QStringLiteral("SS_MA_CUENTAS");
    rewriteTable(text, cuentas, ssCuentas);
    replaceAll(text, QLatin1Char('{') + cuentas + QLatin1Char('.'),
               QLatin1Char('{') + ssCuentas + QLatin1Char('.'));
    // A statement that reaches the administration database reads the chart of accounts itself.
    if (sinAdmin(text) != text) {
        replaceAll(text, kAdmin + cuentas, cuentas);
        replaceAll(text, ssCuentas, cuentas);
    }

    if (!listed(listas.sinVistaDeposito, executableName))
        rewriteTable(text, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"));
    rewriteTable(text, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"));
    if (!listed(listas.sinVistaFamilias, executableName))
        rewriteTable(text, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"));
    rewriteTable(text, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"));
    rewriteTable(text, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"));
    // The view's name has an underscore that the table's lacks.
    rewriteTable(text, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"),
                 QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"));

    return sinAdmin(text);
}

QString sinAdmin(const QString& sql) {
    QString text = sql;
    replaceAll(text, kAdmin, QString());
    return text;
}

} // namespace restricted
