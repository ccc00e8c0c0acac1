#pragma once

// Values written into a column of one of SQL Server's number types, as SQL Server stores them: a
// fraction cut off for a whole-number type, any number but 0 a 1 for a bit, a decimal or money
// rounded to its places (half away from zero), and a value that does not fit refused with the
// server's overflow error. Texts are read as the server reads them for the type (money takes "$"
// and thousands commas). The translator, tsql_number, tsql_convert and the values the engine binds
// all convert through here, so every way into a column stores the same.

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::sqlite {

struct NumberType {
    enum class Family : quint8 { Integer, Bit, Decimal, Money, Float };
    Family family = Family::Float;
    QString name;   // as SQL Server's messages name it: int, tinyint, numeric, money, real...
    qint64 low = 0; // whole-number types: the range
    qint64 high = 0;
    int precision = 0; // decimal types (money: 19, 4)
    int scale = 0;
    double lowest = 0; // decimal, money and float types: the range
    double highest = 0;
};

// The number type a declared type names (INT, DECIMAL(18,4), MONEY, FLOAT...); nothing for any
// other type.
std::optional<NumberType> numberType(QStringView declared);

// A value as the column stores it, or the message SQL Server refuses it with.
struct StoredNumber {
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
    QString error;
};

StoredNumber numberFromText(const NumberType& type, QStringView text);
StoredNumber numberFromWhole(const NumberType& type, qint64 value);
StoredNumber numberFromReal(const NumberType& type, double value);
// Bytes (a binary value) as a whole-number type reads them: a big-endian number of the type's
// width, the bytes before it dropped and missing ones zero (INT: the last 4, signed; BIGINT 8,
// SMALLINT 2, TINYINT 1 unsigned); a bit is 1 when any byte is not zero. Only for whole-number
// types and BIT.
StoredNumber numberFromBytes(const NumberType& type, const uchar* bytes, qsizetype size);

// Whether a number written in a statement (digits with a sign and a point, or with an exponent) is
// stored as it is written: no fraction to cut or round, no bit but 0 or 1, within the range.
bool storedAsWritten(const NumberType& type, QStringView number);

} // namespace platform::sqlite
