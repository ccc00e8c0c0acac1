#pragma once

#include <QDateTime>

namespace platform {

// The workstation's clock. Tests set it so that nothing depends on the time of day.
namespace clock {
// The wall reading, a day and a time in no zone (platform::fechaHora), to the whole second.
QDateTime now();
inline QDate today() { return now().date(); }
// The same moment in UTC, for what asks the time in UTC (GETUTCDATE).
QDateTime nowUtc();
void set(const QDateTime& fixed); // fixed wall reading until reset(), whatever zone it was made in
void reset();
} // namespace clock

} // namespace platform
