#pragma once

#include <QDateTime>

namespace platform {

// The workstation's clock. Tests set it so that nothing depends on the time of day.
namespace clock {
QDateTime now();
inline QDate today() { return now().date(); }
void set(const QDateTime& fixed); // fixed time until reset()
void reset();
} // namespace clock

} // namespace platform
