#include "PlumoraApp/Menu/PlumoraMenuCountryOptions.h"

#include <QCollator>

#include <unicode/uloc.h>

#include <algorithm>
#include <array>

namespace plumora::PlumoraMenuSurface {

namespace {
QString regionDisplayName(const QString& code, const QByteArray& localeID)
{
    const QByteArray region = QByteArrayLiteral("und_") + code.toLatin1();
    std::array<UChar, 256> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(region.constData(), localeID.constData(), buffer.data(),
                                                  buffer.size(), &status);
    // ICU answers the code itself, with a warning, when the language has no name for it.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0)
        return code;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}
} // namespace

std::vector<AppAccessCountryOption> appAccessCountryOptions(const QLocale& locale)
{
    const QByteArray localeID = locale.name().toLatin1();
    std::vector<AppAccessCountryOption> options;
    for (const char* const* code = uloc_getISOCountries(); code && *code; ++code) {
        const QString text = QString::fromLatin1(*code);
        options.push_back({text, regionDisplayName(text, localeID)});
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
