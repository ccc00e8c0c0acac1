#include "clock.h"

#include "fechahora.h"

#include <QTimeZone>

#include <optional>

namespace platform::clock {

namespace {
std::optional<QDateTime>& fixedTime() {
    static std::optional<QDateTime> value;
    return value;
}

QDateTime wholeSeconds(const QDateTime& t) {
    return t.addMSecs(-t.time().msec()); // as the original's clock
}
} // namespace

QDateTime now() {
    if (fixedTime()) return *fixedTime();
    return fechaHora(wholeSeconds(QDateTime::currentDateTime()));
}

QDateTime nowUtc() {
    if (!fixedTime()) return wholeSeconds(QDateTime::currentDateTimeUtc());
    // A fixed reading is the workstation's wall time; one that its zone skips (only a test sets
    // one) takes the zone's offset at about that time.
    const QDateTime pared = *fixedTime();
    const QDateTime local(pared.date(), pared.time(), Qt::LocalTime);
    if (local.isValid()) return local.toUTC();
    return pared.addSecs(-QTimeZone::systemTimeZone().offsetFromUtc(pared));
}

void set(const QDateTime& fixed) { fixedTime() = fechaHora(fixed); }
void reset() { fixedTime().reset(); }

} // namespace platform::clock
