#include "PlumoraApp/Account/PlumoraProfileAvatar.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QUrl>

#include <algorithm>

namespace plumora::PlumoraProfileAvatar {

namespace {

constexpr int paletteSize = 5;

} // namespace

QString gradientSeed(const std::optional<QString>& id, const std::optional<QString>& email,
                     const QString& displayName)
{
    if (id)
        return *id;
    if (email)
        return *email;
    return displayName;
}

int gradientIndex(const QString& seed)
{
    // Scalar values, not UTF-16 units: an emoji counts once with its full code point.
    std::uint64_t sum = 0;
    for (const char32_t scalar : seed.toUcs4())
        sum += scalar;
    return int(sum % paletteSize);
}

GradientPair avatarGradientColors(int index)
{
    const int row = ((index % paletteSize) + paletteSize) % paletteSize;
    switch (row) {
    case 0:
        return {PlumoraChrome::accentA(), PlumoraChrome::accentB()};
    case 1:
        return {PlumoraChrome::accentB(), PlumoraChrome::accentC()};
    case 2:
        return {PlumoraChrome::accentA(), PlumoraChrome::accentC()};
    case 3:
        return {QColor::fromRgbF(0.99f, 0.62f, 0.43f), PlumoraChrome::accentC()};
    default:
        return {QColor::fromRgbF(0.46f, 0.74f, 0.41f), PlumoraChrome::accentA()};
    }
}

double ringWidth(double size)
{
    return std::max(1.0, size * 0.05);
}

double monogramPointSize(double size)
{
    return size * 0.36;
}

bool isLoadablePictureURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (url.isLocalFile() && !url.toLocalFile().isEmpty());
}

PlumoraProfileAvatarFace face(const PlumoraUserProfile& profile)
{
    const GradientPair colours =
        avatarGradientColors(gradientIndex(gradientSeed(profile.id, profile.email, profile.displayName)));
    return {profile.initials(), colours.first, colours.second, profile.avatarURL.value_or(QUrl())};
}

} // namespace plumora::PlumoraProfileAvatar
