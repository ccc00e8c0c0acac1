#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;

// The suite's toolbar: one button per key, one event carrying the key of the button pressed,
// a Boolean switch per button and the style the buttons are drawn in.
class Utilvex : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double StyleBar READ StyleBar WRITE setStyleBar)
public:
    explicit Utilvex(QWidget* parent = nullptr);

    // The keys, in the order the buttons stand.
    static const QStringList& Claves();

    // The style number as written; 0 draws raised buttons, any other number flat ones.
    double StyleBar() const { return styleBar_; }
    void setStyleBar(double style);

    // Boolean switches, by the key of the button or by the dispatch identifier the forms use
    // (0x6803000B to 0x68030011). An unknown key or identifier is ignored (reads false).
    void setBoton(const QString& clave, bool encendido);
    bool Boton(const QString& clave) const;
    void setInterruptor(quint32 dispId, bool encendido);
    bool Interruptor(quint32 dispId) const;
    // The key a dispatch identifier switches; empty when none.
    static QString claveDeInterruptor(quint32 dispId);

    QToolButton* boton(const QString& clave) const;

signals:
    // The button pressed, by its key ("NUEVO", "GRABAR", ...).
    void ClickBoton(const QString& Boton);

private:
    QList<QToolButton*> botones_;
    double styleBar_ = 1;
};
