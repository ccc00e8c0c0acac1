// The regional number and date parsers, under the Argentine and the "C" settings.
#include "platform/regional.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& settings : {platform::RegionalSettings::argentina(), platform::RegionalSettings::c()}) {
        platform::setRegional(settings);
        platform::parseDecimal(text);
        platform::parseNumber(text);
        if (const auto dt = platform::parseDateTime(text)) platform::formatDateTime(*dt);
    }
    return 0;
}
