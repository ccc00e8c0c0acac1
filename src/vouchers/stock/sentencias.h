#pragma once

// The statements of a stock write, made before any of them runs: rows to insert and statements
// given whole. Run here, the rows of an INSERT go with their values bound, so the database
// prepares each shape of INSERT once and keeps it; handed over to a caller (SQLTemp), every
// statement is written with its values in, as that caller runs it.

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace stockdb {

// A value of a row to insert: bound as it is, or written as the SQL literal that stores the same.
class Valor {
public:
    Valor() = default; // Null
    static Valor texto(const QString& t);
    static Valor numero(platform::Currency v);
    static Valor numero(double v); // rounded to four decimals
    static Valor entero(qint64 v);
    // A bare whole number as the voucher writes it (a sequence, the complement).
    static Valor escrito(const QString& literal);
    // A date as the voucher gives it, in the workstation's short date with an optional time
    // ('14/12/26', '14/12/26 10:30') or in ISO 8601: written as DB_Dll::dateLiteral and bound as
    // that day and time. A text that is no date goes as it is, and is refused as its literal is.
    static Valor fecha(const QString& texto);

    const QVariant& ligado() const { return ligado_; }
    QString literal() const;

private:
    QVariant ligado_;
    QString literal_; // when it is not what the bound value's type writes
};

// One row to insert, its columns in order.
class Fila {
public:
    // `inicio` up to the column list: "INSERT INTO V_MV_STOCK".
    explicit Fila(const QString& inicio) : cabeza_(inicio) {
        // Room for a stock row, so its columns do not grow the lists one by one.
        cabeza_.reserve(768);
        valores_.reserve(64);
    }
    void agrega(const char* columna, Valor v);
    void agrega(const QString& columna, const Valor& v);
    int columnas() const { return int(valores_.size()); }

private:
    friend class Sentencias;
    QString cabeza_; // "INSERT INTO T(A,B" while columns come
    QList<Valor> valores_;
};

class Sentencias {
public:
    // A statement given whole, its values written in.
    void texto(const QString& sql);
    // A row. With `agrupar`, consecutive rows of the same columns share one INSERT with several
    // lists of values (at most kFilas rows and kValores values: SQL Server takes 1,000 rows and
    // 2,100 parameters in one statement).
    void fila(Fila f, bool agrupar);
    void agrega(const Sentencias& otras);
    bool isEmpty() const { return lista_.isEmpty(); }

    // The statements with their values written in, in order.
    QStringList escritas() const;
    // Runs them in order straight on the main connection (inside the caller's transaction); a
    // failure is raised naming the statement with its values written in.
    void ejecutar() const;

    static constexpr int kFilas = 100;
    static constexpr int kValores = 2000;

private:
    struct Sentencia {
        QString texto;        // given whole; for rows, the INSERT up to its values ("... VALUES ")
        QList<Valor> valores; // the rows' values in order, `columnas` each
        int columnas = 0;
        int filas = 0;
        bool agrupa = false;
    };
    static QString escrita(const Sentencia& s);
    QList<Sentencia> lista_;
};

} // namespace stockdb
