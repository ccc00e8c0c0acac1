#include "connstring.h"

#include "platform/environment.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace platform::db {

QList<QPair<QString, QString>> parseConnectionString(const QString& text) {
    QList<QPair<QString, QString>> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar q = text[i++];
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) { // doubled quote stands for itself
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(';')) ++i;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, semi < 0 ? -1 : semi - i).trimmed();
            i = semi < 0 ? n : semi;
        }
        if (i < n && text[i] == QLatin1Char(';')) ++i;
        if (!key.isEmpty()) out.append({key, value});
    }
    return out;
}

QString connectionValue(const QList<QPair<QString, QString>>& pairs, std::initializer_list<const char*> keys) {
    for (const auto& [k, v] : pairs)
        for (const char* key : keys)
            if (k.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return v;
    return {};
}

QString quoteConnectionValue(const QString& value) {
    const bool risky = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('=')) ||
                       value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\'')) ||
                       value != value.trimmed();
    if (!risky) return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

ConnectionTarget targetFor(const QString& connString, const QString& user, const QString& password) {
    const auto pairs = parseConnectionString(connString);
    ConnectionTarget t;
    t.provider = connectionValue(pairs, {"Provider"});
    t.server = connectionValue(pairs, {"Server", "Data Source", "Address", "Addr"});
    t.database = connectionValue(pairs, {"Database", "Initial Catalog"});
    t.user = user.isEmpty() ? connectionValue(pairs, {"UId", "User Id", "User"}) : user;
    t.password = password.isEmpty() ? connectionValue(pairs, {"Pwd", "Password"}) : password;
    if (t.provider.contains(QLatin1String("oracle"), Qt::CaseInsensitive) ||
        connString.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) {
        t.kind = ConnectionTarget::Kind::Oracle;
        t.database = connectionValue(pairs, {"Data Source"});
        return t;
    }
    if (t.provider.contains(QLatin1String("jet"), Qt::CaseInsensitive) ||
        t.provider.contains(QLatin1String("ace."), Qt::CaseInsensitive)) {
        t.kind = ConnectionTarget::Kind::Access;
        t.database = connectionValue(pairs, {"Data Source"});
        t.server.clear();
        return t;
    }
    if (t.server.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        t.kind = ConnectionTarget::Kind::SQLite;
        QString folder = t.server.mid(7).trimmed();
        if (QDir::isRelativePath(folder)) folder = QDir(environment::programFolder()).filePath(folder);
        t.server = QDir::cleanPath(folder);
        return t;
    }
    t.kind = ConnectionTarget::Kind::SqlServer;
    static const char* known[] = {"SQLOLEDB", "SQLNCLI", "MSOLEDBSQL", "MSDASQL"};
    if (!t.provider.isEmpty() && std::none_of(std::begin(known), std::end(known), [&](const char* k) {
            return t.provider.startsWith(QLatin1String(k), Qt::CaseInsensitive);
        }))
        t.kind = ConnectionTarget::Kind::Unknown;
    return t;
}

static QString odbcValue(const char* key, const QString& v) {
    if (v.contains(QLatin1Char('}')) || v.contains(QChar(0)))
        throw DbFailure{
            {ErrorItem{code::GeneralFailure, 0,
                       QStringLiteral("El valor de %1 contiene \"}\", que el controlador ODBC no "
                                      "transmite tal como se escribió: no se conecta con ese valor.")
                           .arg(QLatin1String(key)),
                       QStringLiteral("HY000"), QString::fromLatin1(kProviderSource)}}};
    // Braces protect ";", "=" and "{", and keep blanks at the ends.
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('=')) && !v.contains(QLatin1Char('{')) &&
        v == v.trimmed())
        return v;
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString odbcConnectionString(const ConnectionTarget& target) {
    QString driver = qEnvironmentVariable("COTIZACIONES_ODBC_DRIVER");
    if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
    QString host = target.server.trimmed();
    QString port;
    if (const auto comma = host.indexOf(QLatin1Char(',')); comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    QString s = QStringLiteral("DRIVER=") + odbcValue("DRIVER", driver) + QStringLiteral(";SERVER=") +
                odbcValue("SERVER", host) + QLatin1Char(';');
    if (!port.isEmpty()) s += QStringLiteral("PORT=") + odbcValue("PORT", port) + QLatin1Char(';');
    s += QStringLiteral("DATABASE=") + odbcValue("DATABASE", target.database) + QStringLiteral(";UID=") +
         odbcValue("UID", target.user) + QStringLiteral(";PWD=") + odbcValue("PWD", target.password) +
         QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;");
    return s;
}

} // namespace platform::db
