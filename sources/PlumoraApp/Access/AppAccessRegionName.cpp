#include "PlumoraApp/Access/AppAccessRegionName.h"

#include <unicode/uloc.h>

#include <array>

namespace plumora {

QString appAccessRegionDisplayName(const QString& code, const QLocale& locale)
{
    const QByteArray region = QByteArrayLiteral("und_") + code.toLatin1();
    const QByteArray localeID = locale.name().toLatin1();
    std::array<UChar, 256> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(region.constData(), localeID.constData(), buffer.data(),
                                                  buffer.size(), &status);
    // ICU answers the code itself, with a warning, when the language has no name for it.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0)
        return code;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

} // namespace plumora
