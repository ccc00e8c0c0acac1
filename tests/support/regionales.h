#pragma once

#include "platform/clock.h"
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// Workstation settings whose date order no statement may depend on: Argentina (day first, "/",
// decimal comma), the United States (month first, "/", decimal point) and year first with "-".
struct Regional {
    const char* nombre;
    platform::RegionalSettings ajustes;
};

inline QList<Regional> tresRegionales() {
    using platform::RegionalSettings;
    RegionalSettings anioPrimero = RegionalSettings::argentina();
    anioPrimero.dateOrder = RegionalSettings::DateOrder::YearMonthDay;
    anioPrimero.dateSeparator = QLatin1Char('-');
    return {{"Argentina", RegionalSettings::argentina()},
            {"EstadosUnidos", RegionalSettings::c()},
            {"AnioPrimero", anioPrimero}};
}

// The days chosen: 14/12/2026, and 03/12/2026, whose day and month both read as a month.
inline QList<QDate> diasElegidos() {
    return {QDate(2026, 12, 14), QDate(2026, 12, 3)};
}

// The settings for the span of a case; the sandbox's Argentine ones come back after it.
class RegionalDelCaso {
public:
    explicit RegionalDelCaso(const platform::RegionalSettings& ajustes) { platform::setRegional(ajustes); }
    ~RegionalDelCaso() { platform::setRegional(platform::RegionalSettings::argentina()); }
    RegionalDelCaso(const RegionalDelCaso&) = delete;
    RegionalDelCaso& operator=(const RegionalDelCaso&) = delete;
};

// Runs `caso(dia)` under each of the settings and on each day chosen, the clock on that day at
// `hora`; the settings and the day name a failure.
template <typename F> void enCadaOrdenYDia(const QTime& hora, F&& caso) {
    for (const Regional& r : tresRegionales()) {
        for (const QDate& dia : diasElegidos()) {
            SCOPED_TRACE(std::string(r.nombre) + " " + dia.toString(Qt::ISODate).toStdString());
            const RegionalDelCaso ajustes(r.ajustes);
            platform::clock::set(QDateTime(dia, hora));
            caso(dia);
        }
    }
}

// Whether a statement holds `dia` as the workstation writes it (its short date, not followed
// by ISO 8601's "T"): a text that a session reads by its own date order.
inline bool conFechaRegional(const QString& sentencia, const QDate& dia) {
    const QRegularExpression re(QRegularExpression::escape(platform::formatDate(dia)) +
                                QStringLiteral("(?!T)"));
    return re.match(sentencia).hasMatch();
}

} // namespace testsupport
