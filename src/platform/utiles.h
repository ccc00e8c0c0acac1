#pragma once

#include "currency.h"
#include "error.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// The suite's utility library: text and number conversions used everywhere.
class Utiles {
public:
    // Regional number text (or a number) to an amount; blank or no number gives 0.
    platform::Currency TextoAMoneda(const QVariant& value) const;
    // The same to a whole number (rounded half to even) and to a double.
    qint64 TextoAEntero(const QVariant& value) const;
    double TextoADoble(const QVariant& value) const;
    // Null becomes the empty text; anything else comes back unchanged.
    QVariant ValorCampo(const QVariant& value) const;

    // Right-aligned and blank-filled to `width`; a text as long or longer comes back unchanged.
    QString AlineaDerecha(const QString& text, int width = 4) const;
    // Exactly `width` characters: cut, or filled with blanks on the right.
    QString AjustaLargo(const QString& text, int width) const;
    // A field of `width` (1 to 25) characters with the text on its right; a longer text comes
    // back whole.
    QString FormatoAncho(const QString& text, int width) const;
    // Removes every occurrence of each given character (empty ones are ignored).
    QString QuitaCaracteres(const QString& text, const QString& c1, const QString& c2 = QString(),
                            const QString& c3 = QString()) const;
    QString Reemplaza(const QString& text, const QString& find, const QString& replacement) const;
    // Like Reemplaza, without regard to case.
    QString ReemplazaTexto(const QString& text, const QString& find, const QString& replacement) const;
    int CuentaPalabras(const QString& text) const;
    // The folder with exactly one trailing "/".
    QString RutaConBarra(const QString& folder) const;
    // Apostrophes and double quotes removed, blanks trimmed.
    QString LimpiaTexto(const QString& text) const;
    // The value as text; a number as the shortest text that reads back as the same number.
    QString Slot60(const QVariant& value) const;
    // Sets found when the value equals an element, as trimmed text without regard to case.
    void EnLista(const QVariant& value, const QVariantList& list, bool& found) const;

    // Stored form of a credential (sealed; no commas, quotes or line breaks) and back.
    // DecodificaClave gives the empty text when the stored form does not open with this
    // user's key; text that was never sealed comes back unchanged.
    QString CodificaClave(const QString& plain) const;
    QString DecodificaClave(const QString& stored) const;

    // Operator-facing operations, through the operator service.
    // The date picker over `dateText`; true when a date was chosen (Cancel leaves it as it was).
    bool PideFecha(QString& dateText) const;
    void PreparaForm(QObject* form, bool flag = true) const;
    // The error dialog; `Botones` are the buttons offered (Abort, Retry, Ignore when left out).
    int MuestraError(const platform::Error& error, const QVariant& Botones = QVariant(),
                     const QString& routine = QString()) const;
};
