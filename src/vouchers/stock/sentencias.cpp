/*
 * Builds the statements of a stock write as data first and turns them into SQL only at the end.
 * Each Valor keeps a bound value and, where that value's type would not write the right literal, a
 * literal of its own. Fila collects column names and values into an INSERT head. Sentencias::fila
 * either opens a new statement or appends the row to the last one when the heads match and the
 * limits allow. The list is then either written out with literals (escritas) or run with '?'
 * markers and bound parameters (ejecutar), in the order the statements were added.
 */
#include "sentencias.h"

#include "acceso.h"

#include "articulos/redondeo.h"
#include "data/db_dll.h"

#include "platform/db/command.h"
#include "platform/db/resultset.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/regional.h"

#include <QDateTime>

#include <optional>

namespace stockdb {

Valor Valor::texto(const QString& t) {
    Valor v;
    // A null text is written '' like an empty one, never as Null.
    v.ligado_ = t.isNull() ? QString(QLatin1String("")) : t;
    return v;
}

Valor Valor::numero(platform::Currency c) {
    Valor v;
    v.ligado_ = QVariant::fromValue(c);
    return v;
}

Valor Valor::numero(double d) {
    // Rounded by redondeo::importe before it becomes a Currency, so the bound value and its
    // written literal are the same amount.
    return numero(redondeo::importe(d));
}

Valor Valor::entero(qint64 n) {
    Valor v;
    v.ligado_ = n;
    return v;
}

Valor Valor::escrito(const QString& literal) {
    Valor v;
    v.literal_ = literal;
    bool entero = false;
    // A literal that reads as a whole number is bound as qint64, otherwise as a double ("12.5"
    // binds 12.5); the literal itself is always written as given.
    const qint64 n = literal.toLongLong(&entero);
    v.ligado_ = entero ? QVariant(n) : QVariant(literal.toDouble());
    return v;
}

Valor Valor::fecha(const QString& texto) {
    // Starts as plain text, bound as text and written through stockdb::texto, so a text that reads
    // as no date goes through unchanged.
    Valor v = Valor::texto(texto);
    v.literal_ = stockdb::texto(texto);
    // The regional short date is tried first; the ISO form is tried only on the trimmed text when
    // that fails.
    std::optional<QDateTime> dia = platform::parseDateTime(texto);
    if (!dia) {
        const QDateTime iso = platform::fechaHoraDe(texto.trimmed());
        if (iso.isValid()) dia = iso;
    }
    if (dia) {
        v.literal_ = DB_Dll::dateLiteral(*dia);
        v.ligado_ = platform::db::dateFromStored(platform::db::isoDateTime(*dia));
    }
    return v;
}

QString Valor::literal() const {
    // An explicit literal, set by escrito or a parsed fecha, wins over the bound value's own
    // writing.
    if (!literal_.isNull()) return literal_;
    if (ligado_.isNull()) return QStringLiteral("NULL");
    if (ligado_.typeId() == QMetaType::QString) return stockdb::texto(ligado_.toString());
    if (ligado_.typeId() == qMetaTypeId<platform::Currency>())
        return ligado_.value<platform::Currency>().toSqlText();
    // Any other bound type, entero's qint64 among them, is written as a whole number.
    return QString::number(ligado_.toLongLong());
}

void Fila::agrega(const char* columna, Valor v) {
    // The first column opens the list with '(' and later ones add ',', so the head reads "INSERT
    // INTO T(A,B" until Sentencias::fila closes it.
    cabeza_ += valores_.isEmpty() ? QLatin1Char('(') : QLatin1Char(',');
    cabeza_ += QLatin1String(columna);
    valores_.append(std::move(v));
}

void Fila::agrega(const QString& columna, const Valor& v) {
    cabeza_ += valores_.isEmpty() ? QLatin1Char('(') : QLatin1Char(',');
    cabeza_ += columna;
    valores_.append(v);
}

void Sentencias::texto(const QString& sql) {
    // Zero rows marks a statement given whole; escrita and ejecutar send its text as it is.
    lista_.append(Sentencia{sql, {}, 0, 0, false});
}

void Sentencias::fila(Fila f, bool agrupar) {
    // Closing the head first makes two rows' texts equal exactly when their start and columns, in
    // order, are equal.
    f.cabeza_ += QStringLiteral(") VALUES ");
    const int columnas = f.columnas();
    if (agrupar && !lista_.isEmpty()) {
        Sentencia& ultima = lista_.last();
        // With 30 columns a 67th row would make 2,010 values, over kValores, so that row opens a
        // new statement instead.
        if (ultima.agrupa && ultima.filas < kFilas && (ultima.filas + 1) * columnas <= kValores &&
            ultima.texto == f.cabeza_) {
            ultima.valores.append(std::move(f.valores_));
            ++ultima.filas;
            return;
        }
    }
    // A row added without agrupar is stored with agrupa false, so no later row can join it.
    Sentencia s{std::move(f.cabeza_), {}, columnas, 1, agrupar};
    // A group takes its rows' values in one list, made the size of a full group at once.
    if (agrupar && columnas > 0) s.valores.reserve(qMin<qsizetype>(kFilas, kValores / columnas) * columnas);
    s.valores.append(std::move(f.valores_));
    lista_.append(std::move(s));
}

void Sentencias::agrega(const Sentencias& otras) {
    lista_ += otras.lista_;
}

QString Sentencias::escrita(const Sentencia& s) {
    if (s.filas == 0) return s.texto;
    QString t = s.texto;
    for (int f = 0; f < s.filas; ++f) {
        t += f == 0 ? QStringLiteral("(") : QStringLiteral(",(");
        for (int c = 0; c < s.columnas; ++c) {
            if (c) t += QLatin1Char(',');
            // Values sit row after row, so column c of row f is at f * columnas + c.
            t += s.valores[f * s.columnas + c].literal();
        }
        t += QLatin1Char(')');
    }
    return t;
}

QStringList Sentencias::escritas() const {
    QStringList out;
    out.reserve(lista_.size());
    for (const Sentencia& s : lista_)
        out << escrita(s);
    return out;
}

void Sentencias::ejecutar() const {
    platform::db::Command cmd;
    cmd.ActiveConnection = &conexion();
    for (const Sentencia& s : lista_) {
        if (s.filas == 0) {
            ejecutaDirecta(s.texto);
            continue;
        }
        // One marker group per row: 2 rows of 3 columns give "(?,?,?),(?,?,?)".
        QString marcas = QStringLiteral("(?");
        for (int c = 1; c < s.columnas; ++c)
            marcas += QStringLiteral(",?");
        marcas += QLatin1Char(')');
        QString sql = s.texto;
        sql.reserve(s.texto.size() + s.filas * (marcas.size() + 1));
        for (int f = 0; f < s.filas; ++f) {
            if (f) sql += QLatin1Char(',');
            sql += marcas;
        }
        cmd.CommandText = sql;
        QList<platform::db::Parameter>& parametros = cmd.Parameters();
        // The command is reused for every statement, so its parameter list is resized to this
        // statement's value count, shrinking it after a larger one.
        parametros.resize(s.valores.size());
        for (qsizetype k = 0; k < s.valores.size(); ++k)
            parametros[k].Value = s.valores[k].ligado();
        try {
            cmd.Execute();
        } catch (platform::Error& e) {
            // The error carries the statement with its values written in and is rethrown; the
            // statements after it do not run.
            e.setSentencia(escrita(s));
            throw;
        }
    }
}

} // namespace stockdb
