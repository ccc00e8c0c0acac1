// Amounts from text: what parses shows as text that parses back to the same amount.
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& settings : {platform::RegionalSettings::argentina(), platform::RegionalSettings::c()}) {
        platform::setRegional(settings);
        if (const auto amount = platform::Currency::parse(text))
            if (platform::Currency::parse(amount->toString()) != amount) std::abort();
        try {
            if (const auto amount = platform::Currency::parse(text))
                platform::Currency::fromDouble(amount->toDouble());
            Utiles().TextoAMoneda(QVariant(text));
            Utiles().TextoAEntero(QVariant(text));
        } catch (const platform::Error&) {
            // overflow is an answer: the nearest double of the lowest amount lies beyond it
        }
    }
    return 0;
}
