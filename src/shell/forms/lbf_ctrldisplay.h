#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

// The progress notice's window: borderless, translucent, three centred lines, an animated
// picture and a cancel button whose caption doubles as the cancel flag ("Abortado").
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    // Creating the form runs its load: centred, frame 1, caption "&Cancelar", translucent.
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    // ---- controls
    std::array<QLabel*, 3> LblCtrol{};
    QLabel* Image1 = nullptr;
    QList<QPixmap> ImageList1; // the animation's frames 1 to 12 at indexes 0 to 11
    QTimer* Timer1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;

    // The frame the picture shows (1 to 12).
    int cuadro() const { return cuadro_; }

    // ---- event handlers
    void Form_Load();
    void Timer1_Timer();
    void CmdDisplayCancelar_Click();

private:
    void mostrarCuadro(int n);

    short contador_ = 0;
    int cuadro_ = 0;
};
