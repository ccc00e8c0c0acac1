#include "clock.h"

#include <optional>

namespace platform::clock {

namespace {
std::optional<QDateTime>& fixedTime() {
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime now() {
    if (fixedTime()) return *fixedTime();
    QDateTime t = QDateTime::currentDateTime();
    return t.addMSecs(-t.time().msec()); // whole seconds, as the original's clock
}

void set(const QDateTime& fixed) { fixedTime() = fixed; }
void reset() { fixedTime().reset(); }

} // namespace platform::clock
