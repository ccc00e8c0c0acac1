#pragma once

#include "platform/error.h"

#include <QString>
#include <QVariant>

// The database class: one connection to a company database and everything done through it.
class DB_Dll {
public:
    // SQL literal of a value. "@": an amount, bare, with "." as decimal symbol (Null is 0);
    // "'": a text between apostrophes, every apostrophe inside doubled; any other marker:
    // the value's text bare. Null is NULL for every marker but "@". Numbers and amounts are
    // always written with "."; dates in the regional short form.
    static QString SQLValue(const QVariant& Valor, const QString& Tipo = QStringLiteral("'"));
    static QString SQLValue2(const QVariant& Valor, const QString& Tipo = QStringLiteral("'")) {
        return SQLValue(Valor, Tipo);
    }

    // Classifiers of field type codes.
    static bool adodate(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);

    // The error routine of the class: shows the error, logs it in QXERR.LOG and returns the
    // operator's answer (4 retry, 5 continue, anything else leaves). 0 for error number 0.
    short TratamientoErrores(const platform::Error& CodErr, int Botones = 18, const QString& Rutina = QString());
    QVariant ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& vNewValue) { gLogErr = vNewValue.toString(); }

    QString gLogErr;
};
