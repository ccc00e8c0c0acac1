/*
 * Shows a borderless, translucent progress window with three centred caption lines, a spinning
 * ring of dots and a cancel button. The constructor lays the controls out in twips converted to
 * pixels, draws the twelve animation frames and runs Form_Load before starting a 100 ms timer.
 * Each tick advances the frame counter through 1 to 12 and wraps it. Pressing the button only
 * changes its caption, which callers read as the cancel flag.
 */
#include "lbf_ctrldisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// The form was laid out in twips: 15 to a pixel.
constexpr int tw(int twips) {
    // Integer division truncates: 7845 twips give 523 pixels.
    return twips / 15;
}

constexpr int kCuadros = 12;

// Frame n of the animation: a ring of twelve dots with the n-th one lit.
QPixmap dibujarCuadro(int n, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(size.width() / 2.0, size.height() / 2.0);
    // The ring takes 35% of the picture's smaller side, so the dots stay inside a non-square
    // picture.
    const double radio = std::min(size.width(), size.height()) * 0.35;
    for (int i = 0; i < kCuadros; ++i) {
        // Subtracting a quarter turn puts dot 0 at the top; since screen y grows downward, later
        // dots go clockwise.
        const double angulo = 2 * M_PI * i / kCuadros - M_PI / 2;
        const QPointF punto = centro + QPointF(std::cos(angulo), std::sin(angulo)) * radio;
        p.setPen(Qt::NoPen);
        // Frames number from 1, so frame n lights dot n-1.
        p.setBrush(i == n - 1 ? QColor(0, 70, 160) : QColor(190, 200, 215));
        p.drawEllipse(punto, 4.0, 4.0);
    }
    return pm;
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Procesando Datos"));
    // 7845 by 2790 twips gives a fixed 523 by 186 pixels.
    setFixedSize(tw(7845), tw(2790));
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);

    QFont letra(QStringLiteral("MS Sans Serif"), 12);
    letra.setBold(true);
    const int ys[] = {120, 480, 840};
    // The three labels span the form's width, stacked at 8, 32 and 56 pixels.
    for (size_t i = 0; i < LblCtrol.size(); ++i) {
        auto* l = new QLabel(this);
        l->setGeometry(0, tw(ys[i]), tw(7815), tw(290));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(letra);
        LblCtrol[i] = l;
    }

    Image1 = new QLabel(this);
    Image1->setGeometry(tw(3480), tw(1320), tw(1095), tw(975));
    Image1->setAlignment(Qt::AlignCenter);
    // The frames are drawn at the picture's size, so its geometry must be set first.
    for (int i = 1; i <= kCuadros; ++i)
        ImageList1.append(dibujarCuadro(i, Image1->size()));

    CmdDisplayCancelar = new QPushButton(this);
    CmdDisplayCancelar->setGeometry(tw(3120), tw(2400), tw(1695), tw(375));
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

    // Form_Load uses the button and the frames, so it must run after they exist.
    Form_Load();
    Timer1->start();
}

void Lbf_CtrlDisplay::Form_Load() {
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        // The window is centred on the primary screen; without a screen it stays where it is.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    mostrarCuadro(1);
    // 200 of 255 gives about 78% opacity.
    setWindowOpacity(200.0 / 255.0);
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    // The counter runs 1 to 12; after showing frame 12 it resets to 0, so the next tick shows
    // frame 1.
    ++contador_;
    mostrarCuadro(contador_);
    if (contador_ >= kCuadros) contador_ = 0;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() {
    // Nothing is stopped here; the "Abortado" caption is the only effect.
    CmdDisplayCancelar->setText(QStringLiteral("Abortado"));
}

void Lbf_CtrlDisplay::mostrarCuadro(int n) {
    // A missing frame leaves the previous picture.
    if (n < 1 || n > ImageList1.size()) return;
    Image1->setPixmap(ImageList1.at(n - 1));
    // The frame number changes only when a frame was actually shown.
    cuadro_ = n;
}
