#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Two days of one zone whose local midnight the clock skips (daylight saving starts at 00:00):
// on such a day Qt's local 00:00 does not exist. The day paths run on them in every zone; CI
// runs them once more with TZ naming each zone (tests/CMakeLists.txt), where they are the days
// without midnight.
struct DiasSinMedianoche {
    const char* nombre; // the case's name
    const char* zona;   // the TZ that skips their midnight
    QDate dia;          // the day the tests work on
    QDate otro;         // an earlier such day of the same zone
};

inline QList<DiasSinMedianoche> diasSinMedianoche() {
    return {{"Santiago", "America/Santiago", QDate(2024, 9, 8), QDate(2023, 9, 3)},
            {"Asuncion", "America/Asuncion", QDate(2023, 10, 1), QDate(2022, 10, 2)}};
}

inline void PrintTo(const DiasSinMedianoche& d, std::ostream* os) {
    *os << d.nombre;
}

inline std::string nombreDelCaso(const ::testing::TestParamInfo<DiasSinMedianoche>& caso) {
    return caso.param.nombre;
}

// The zone the tests run under, as TZ names it; empty in the default zone.
inline QString zonaDeLaCorrida() {
    return QString::fromLocal8Bit(qgetenv("TZ"));
}

// A day and a time in no zone, as the program holds every date it reads or makes.
inline QDateTime diaHora(const QDate& dia, const QTime& hora = QTime(0, 0)) {
    return QDateTime(dia, hora, Qt::UTC);
}

// Whether local time has no such moment: a zone that skips it makes it invalid.
inline bool faltaEnHoraLocal(const QDate& dia, const QTime& hora = QTime(0, 0)) {
    return !QDateTime(dia, hora, Qt::LocalTime).isValid();
}

} // namespace testsupport
