// The Qt operator as the user meets it: the wait for a locked database and the date picker.
#include "platform/widgets/qtoperator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(OperadorQt, AWaitShowsTheBusyCursorAndPastAFewSecondsSaysWhy) {
    platform::QtOperator op;
    op.esperaBaseDeDatos(0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(op.avisoEspera(), nullptr); // a short wait only shows the cursor
    op.esperaBaseDeDatos(platform::QtOperator::kAvisoEsperaMs - 1);
    EXPECT_EQ(op.avisoEspera(), nullptr);

    op.esperaBaseDeDatos(platform::QtOperator::kAvisoEsperaMs + 500);
    ASSERT_NE(op.avisoEspera(), nullptr);
    EXPECT_TRUE(op.avisoEspera()->isVisible());
    EXPECT_TRUE(op.avisoEspera()->text().contains(QStringLiteral("La base de datos está ocupada")));
    QLabel* aviso = op.avisoEspera();
    op.esperaBaseDeDatos(platform::QtOperator::kAvisoEsperaMs + 900);
    EXPECT_EQ(op.avisoEspera(), aviso); // one notice for the whole wait

    op.esperaBaseDeDatos(-1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(op.avisoEspera(), nullptr);
}

// Plays the operator on the picker once it is up: checks what it shows and presses a button.
void enElSelector(const QString& boton, QStringList& visto) {
    QTimer::singleShot(0, [boton, &visto] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo) return;
        auto* calendario = dialogo->findChild<QCalendarWidget*>();
        visto << calendario->locale().monthName(12) << calendario->locale().dayName(1);
        calendario->setSelectedDate(QDate(2026, 12, 25));
        for (QPushButton* b : dialogo->findChildren<QPushButton*>()) {
            visto << b->text();
            if (b->text() == boton) b->click();
        }
    });
}

TEST(OperadorQt, TheDatePickerSpeaksSpanishAndCancelChangesNothing) {
    platform::QtOperator op;
    QDate fecha(2026, 12, 14);
    QStringList visto;
    enElSelector(QStringLiteral("Cancelar"), visto);
    EXPECT_FALSE(op.pickDate(fecha));
    EXPECT_EQ(fecha, QDate(2026, 12, 14));
    EXPECT_EQ(visto, (QStringList{QStringLiteral("diciembre"), QStringLiteral("lunes"),
                                  QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));

    visto.clear();
    enElSelector(QStringLiteral("Aceptar"), visto);
    EXPECT_TRUE(op.pickDate(fecha));
    EXPECT_EQ(fecha, QDate(2026, 12, 25));
}

} // namespace
