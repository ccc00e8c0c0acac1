#pragma once

// Values across the ODBC API: a column's type as the provider reports it, a value read from a
// result, values bound to "?" markers.

#include "resultset.h"

#include <QString>
#include <QVariant>

#include <deque>

#include <sql.h>
#include <sqlext.h>

namespace platform::db::odbc {

// A text attribute of a result column (SQLColAttribute); empty when the driver gives none.
QString columnText(SQLHSTMT st, SQLUSMALLINT column, SQLUSMALLINT attribute);
// The ADO type code of an ODBC column: MONEY and SMALLMONEY are amounts (6), whatever SQL type the
// driver reports them as.
FieldInfo fieldOf(const QString& name, SQLSMALLINT type, SQLULEN size, const QString& typeName);
// A column of the current row as the field's ADO type reads it; failures raise as DbFailure.
QVariant readValue(SQLHSTMT st, SQLUSMALLINT column, int type);

// Values bound to "?" markers, kept alive until the statement has run.
class Bindings {
public:
    explicit Bindings(SQLHSTMT st) : st_(st) {}

    void input(SQLUSMALLINT index, const QVariant& v) { bind(index, SQL_PARAM_INPUT, v, 0, 0); }

    // An output (or input-output) parameter of the given ADO type and size.
    void output(SQLUSMALLINT index, SQLSMALLINT direction, const QVariant& v, int adoType, int size) {
        bind(index, direction, v, adoType, std::max(size, 1));
    }

    QVariant value(SQLUSMALLINT index) const;
    bool bound() const { return ok_; }

private:
    struct Slot {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLLEN ind = 0;
        SQLBIGINT integer = 0;
        double real = 0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        QByteArray bytes;
    };

    void bind(SQLUSMALLINT index, SQLSMALLINT direction, const QVariant& v, int adoType, int size);

    SQLHSTMT st_;
    std::deque<Slot> slots_; // a deque: the buffers never move once bound
    bool ok_ = true;
};

} // namespace platform::db::odbc
