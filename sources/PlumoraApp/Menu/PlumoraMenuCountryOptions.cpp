#include "PlumoraApp/Menu/PlumoraMenuCountryOptions.h"

#include "PlumoraApp/Access/AppAccessRegionName.h"

#include <QCollator>

#include <unicode/uloc.h>

#include <algorithm>

namespace plumora::PlumoraMenuSurface {

std::vector<AppAccessCountryOption> appAccessCountryOptions(const QLocale& locale)
{
    std::vector<AppAccessCountryOption> options;
    for (const char* const* code = uloc_getISOCountries(); code && *code; ++code) {
        const QString text = QString::fromLatin1(*code);
        options.push_back({text, appAccessRegionDisplayName(text, locale)});
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(options.begin(), options.end(), [&](const auto& left, const auto& right) {
        return collator.compare(left.name, right.name) < 0;
    });
    return options;
}

const std::vector<AppAccessCountryOption>& appAccessCountryOptions()
{
    static const std::vector<AppAccessCountryOption> options = appAccessCountryOptions(QLocale());
    return options;
}

} // namespace plumora::PlumoraMenuSurface
