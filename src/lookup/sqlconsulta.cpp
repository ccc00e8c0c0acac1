/*
 * Builds lookup statement text with case-insensitive substring searches and no parsing of the
 * statement. agregarFiltro splits off the trailing ORDER BY or GROUP BY, appends a LIKE condition
 * made from nombreCampo and textoLike, and puts the tail back. ordenarPorFecha appends an ordering
 * only when the word "order" is absent.
 */
#include "lookup/sqlconsulta.h"

#include <QRegularExpression>

namespace SqlConsulta {

namespace {

int buscar(const QString& texto, const QString& buscado) {
    return int(texto.indexOf(buscado, 0, Qt::CaseInsensitive));
}

} // namespace

bool contiene(const QString& texto, const QString& buscado) {
    return buscar(texto, buscado) >= 0;
}

QString tablaConsulta(const QString& sql) {
    const int desde = buscar(sql, QStringLiteral("from"));
    if (desde < 0) return QString();
    // Skips the four letters of "from"; the search for the closing blank starts one character
    // further, past the blank that follows the word.
    const int inicio = desde + 4;
    int fin = int(sql.indexOf(QLatin1Char(' '), inicio + 1));
    if (fin < 0) fin = int(sql.size());
    return sql.mid(inicio, fin - inicio).trimmed();
}

QString nombreCampo(const QString& campo) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // An identifier, or a name that already starts with "[", goes in as it is; otherwise each "]"
    // inside is doubled so it cannot close the brackets, e.g. a]b becomes [a]]b].
    if (simple.match(campo).hasMatch() || campo.startsWith(QLatin1Char('['))) return campo;
    QString dentro = campo;
    dentro.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return QLatin1Char('[') + dentro + QLatin1Char(']');
}

QString textoLike(const QString& texto) {
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == QLatin1Char('\''))
            r += QStringLiteral("''");
        else
            r += c;
    }
    return r;
}

Filtro agregarFiltro(const QString& sql, const QString& campo, const QString& texto, bool usaLike) {
    Filtro f;
    f.sqlBase = sql;
    const int orden = buscar(sql, QStringLiteral("order by"));
    if (orden >= 0) {
        f.colaSql = sql.mid(orden);
        f.sqlBase = sql.left(orden);
    }
    // When both are present, the GROUP BY tail runs to the end of the statement, so it holds an
    // ORDER BY that follows it, and the base is cut at the GROUP BY.
    const int grupo = buscar(sql, QStringLiteral("group by"));
    if (grupo >= 0) {
        if (!sql.mid(grupo).trimmed().isEmpty()) f.colaSql = sql.mid(grupo);
        f.sqlBase = sql.left(grupo);
    }
    QString prefijo;
    if (contiene(f.sqlBase, QStringLiteral("stk_ma_articulos.")))
        prefijo = QStringLiteral("stk_ma_articulos.");
    if (contiene(f.sqlBase, QStringLiteral("v_ma_articulos."))) prefijo = QStringLiteral("v_ma_articulos.");
    // AND when "where" appears anywhere in the statement, tail included; otherwise WHERE.
    const QString union_ =
        contiene(sql, QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString literal = textoLike(texto);
    // With usaLike, "caja roja" on field Nombre gives Nombre like '%caja%roja%'; without it,
    // "caj*" gives Nombre like 'caj%%', a prefix match. A typed "%" has already become "[%]", so
    // only these inserted ones act as wildcards.
    if (usaLike) {
        QString patron = literal;
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        f.sql = f.sqlBase + union_ + prefijo + nombreCampo(campo) + QStringLiteral(" like '%") + patron +
                QStringLiteral("%' ") + f.colaSql;
    } else {
        QString patron = literal;
        patron.replace(QLatin1Char('*'), QLatin1Char('%'));
        f.sql = f.sqlBase + union_ + prefijo + nombreCampo(campo) + QStringLiteral(" like '") + patron +
                QStringLiteral("%' ") + f.colaSql;
    }
    // sqlBase ends as the whole new statement, tail included, not the part before the tail.
    f.sqlBase = f.sql;
    return f;
}

std::optional<QString> ordenarPorFecha(const QString& sql, const QString& cual) {
    if (contiene(sql, QStringLiteral("order"))) return std::nullopt;
    QString r = sql + QStringLiteral(" order by ") + nombreCampo(cual.trimmed());
    // Only this column sorts newest first; any other sorts ascending.
    if (cual.trimmed().compare(QStringLiteral("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
        r += QStringLiteral(" desc ");
    return r;
}

// Examples: p 0 with s 5 gives 1; p 10 with s 12 gives 2; p 10 with s 4 gives 3; equal values,
// both 0 included, give 4.
int nivelStock(double p, double s) {
    if (p == 0 && s > 0) return 1;
    if (p > 0 && s > p) return 2;
    if (p > 0 && s < p) return 3;
    return 4;
}

} // namespace SqlConsulta
