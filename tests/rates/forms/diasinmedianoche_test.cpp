// The rate window on a day whose local midnight the clock skips: the day is read, saved, filled,
// listed and sent to the group under that day, as any other day (see support/diassinmedianoche.h
// for the days and the zone runs).
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/widgets/flexgrid.h"

#include "support/diassinmedianoche.h"

#include "formulariocotizacion.h"

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::DiasSinMedianoche;

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The demo company in the day's fiscal year: rates stored on the three days before the day (the
// last two of them differ) and on the zone's earlier day without midnight; the day has no row.
// The history lists from three days before the day.
class DiaSinMedianocheFormulario : public FormularioCotizacion,
                                   public ::testing::WithParamInterface<DiasSinMedianoche> {
protected:
    QDate dia() const { return GetParam().dia; }
    QDate otro() const { return GetParam().otro; }
    QString datosDelCaso() const override {
        const QString anio = QString::number(dia().year());
        return QStringLiteral(
                   "DELETE FROM TA_COTIZACION;"
                   "UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'PERIODO';"
                   "UPDATE TA_CONFIGURACION SET VALOR = '%2' WHERE CLAVE = '[FECHA DESDE]';"
                   "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha DESDE], [Fecha HASTA]) VALUES "
                   "(%1, 'EJERCICIO %1', '%1-01-01 00:00:00', '%1-12-31 00:00:00');"
                   "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                   "VALUES "
                   "('%3 00:00:00', 1, 800, 870, 150, 0), ('%4 00:00:00', 1, 940, 1010, 170, 0), "
                   "('%5 00:00:00', 1, 941.5, 1012.25, 171.75, 0);")
            .arg(anio, dia().addDays(-3).toString(QStringLiteral("dd/MM/yyyy")), iso(otro()),
                 iso(dia().addDays(-3)), iso(dia().addDays(-2)));
    }
    double tasaDel(const QString& base, const QDate& d, const char* columna) {
        return tasa(base, iso(d).toLatin1().constData(), columna);
    }
    // Rows that landed on 1 January 1900, where a day written as '' goes.
    int en1900(const QString& base) {
        return scalar(base,
                      QStringLiteral("SELECT count(*) FROM TA_COTIZACION WHERE FECHA_HORA LIKE '1900%'"))
            .toInt();
    }
    // Loads a day typed in the date box with the button, as the operator does.
    void cargar(const QDate& d) {
        tipearFecha(platform::formatDate(d));
        QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
    }
    qint64 id(const QDate& d) {
        return scalar(kEmpresa,
                      QStringLiteral("SELECT ID FROM TA_COTIZACION WHERE FECHA_HORA = '%1 00:00:00'")
                          .arg(iso(d)))
            .toLongLong();
    }
};

INSTANTIATE_TEST_SUITE_P(Zonas, DiaSinMedianocheFormulario,
                         ::testing::ValuesIn(testsupport::diasSinMedianoche()), testsupport::nombreDelCaso);

// Started on the day: the fill adds the day before and the day itself, the window shows the day,
// a rate typed is stored under it and reaches the group under it, and the history lists the day
// first, whether today or [FECHA DESDE] is the day. Nothing is told but the cost update.
TEST_P(DiaSinMedianocheFormulario, OnTheDayTheFillTheSaveAndTheHistoryKeepTheDay) {
    platform::clock::set(QDateTime(dia(), QTime(10, 30)));
    abrir();
    EXPECT_TRUE(op.shown.empty());
    const QString ultimas = fila(iso(dia().addDays(-2)));
    EXPECT_EQ(fila(iso(dia().addDays(-1))), ultimas);
    EXPECT_EQ(fila(iso(dia())), ultimas);
    EXPECT_EQ(form->TxtFields[0]->text(), platform::formatDate(dia()));
    EXPECT_EQ(form->idCotizacionCargada(), id(dia()));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("941,5"), QStringLiteral("1012,25"),
                                     QStringLiteral("171,75"), QStringLiteral("0")}));

    escribir(1, QStringLiteral("950,25"));
    EXPECT_EQ(tasaDel(kEmpresa, dia(), "Moneda2"), 950.25);
    EXPECT_EQ(tasaDel(QStringLiteral("GRUPO"), dia(), "Moneda2"), 950.25);
    EXPECT_EQ(scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(),
              1);
    EXPECT_EQ(en1900(kEmpresa) + en1900(QStringLiteral("GRUPO")), 0);
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("FrmConfirmaCotizar")});

    form->SSTab1->setCurrentIndex(1);
    const platform::Grid& g = form->MSFlexGrid1->grid();
    ASSERT_EQ(g.rows(), 1 + 4 + 1);
    EXPECT_EQ(g.textMatrix(1, 1), platform::formatDate(dia()));
    EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("950,25"));
    EXPECT_EQ(g.textMatrix(4, 1), platform::formatDate(dia().addDays(-3)));

    form->SSTab1->setCurrentIndex(0);
    ModGlobal::GrabaDfg(QStringLiteral("[FECHA DESDE]"), dia().toString(QStringLiteral("dd/MM/yyyy")));
    form->SSTab1->setCurrentIndex(1);
    ASSERT_EQ(g.rows(), 1 + 1 + 1);
    EXPECT_EQ(g.textMatrix(1, 1), platform::formatDate(dia()));
    EXPECT_TRUE(op.shown.empty());
}

// Later on: the day and the zone's earlier day without midnight are loaded, changed and loaded
// again, each with its own rates; no day takes the other's.
TEST_P(DiaSinMedianocheFormulario, AfterTheDayEachDayWithoutMidnightKeepsItsOwnRates) {
    platform::clock::set(QDateTime(dia().addDays(1), QTime(10, 30)));
    abrir();
    EXPECT_TRUE(op.shown.empty());
    const QString manana = fila(iso(dia().addDays(1)));

    cargar(dia());
    EXPECT_EQ(form->idCotizacionCargada(), id(dia()));
    EXPECT_EQ(form->TxtFields[0]->text(), platform::formatDate(dia()));
    escribir(1, QStringLiteral("951"));

    cargar(otro());
    EXPECT_EQ(form->idCotizacionCargada(), id(otro()));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("800"), QStringLiteral("870"), QStringLiteral("150"),
                                     QStringLiteral("0")}));
    escribir(1, QStringLiteral("805,5"));

    cargar(dia());
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("951"), QStringLiteral("1012,25"),
                                     QStringLiteral("171,75"), QStringLiteral("0")}));
    EXPECT_EQ(tasaDel(kEmpresa, otro(), "Moneda2"), 805.5);
    EXPECT_EQ(fila(iso(dia().addDays(1))), manana);
    EXPECT_EQ(en1900(kEmpresa), 0);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_TRUE(op.modalsShown.isEmpty());
}

} // namespace
