#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The numeric keypad beside the currency dialog's boxes: digits, the decimal symbol, back and
// clear keys, and Enter. Three members serve its dialog: the display text (Texto), the text
// after each key (CambioTexto) and Enter (TeclaEnter). Its keys never take the focus, so the
// box the operator is in stays the box being typed into.
class UCPadlix : public QWidget {
    Q_OBJECT
public:
    explicit UCPadlix(QWidget* parent = nullptr);

    QString Texto() const;
    void setTexto(const QString& texto);

    // The key's button, for tests and for the look: "0".."9", the decimal symbol, "<" back,
    // "C" clear, "Enter".
    QPushButton* tecla(const QString& nombre) const;

signals:
    void CambioTexto(const QString& texto);
    void TeclaEnter();

private:
    void pulsar(const QString& nombre);

    QLineEdit* visor_;
    QString simbolo_;
};
