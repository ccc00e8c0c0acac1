// The regional number and date parsers, under the Argentine and the "C" settings; and a date as a
// file keeps it: every stored form of the moment a text reads as reads as that same moment.
#include "platform/regional.h"
#include "platform/db/resultset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& settings : {platform::RegionalSettings::argentina(), platform::RegionalSettings::c()}) {
        platform::setRegional(settings);
        platform::parseDecimal(text);
        platform::parseNumber(text);
        if (const auto dt = platform::parseDateTime(text)) platform::formatDateTime(*dt);
    }
    const QVariant stored(text);
    const QVariant moment = platform::db::dateFromStored(stored);
    const QStringList forms = platform::db::storedDateForms(stored);
    for (const QString& form : forms)
        if (platform::db::dateFromStored(QVariant(form)) != moment ||
            platform::db::storedDateSeconds(QVariant(form)) != platform::db::storedDateSeconds(stored))
            std::abort();
    if (moment.typeId() == QMetaType::QDateTime && forms.isEmpty()) std::abort();
    return 0;
}
