#include "PlumoraApp/Account/PlumoraProfileAvatar.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QHostAddress>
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
    if (scheme == QLatin1String("http")) {
        const QString host = url.host();
        const QHostAddress address(host);
        return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
               (!address.isNull() && address.isLoopback());
    }
    return scheme == QLatin1String("https") || (url.isLocalFile() && !url.toLocalFile().isEmpty());
}

bool isLoadableOtherUsersPictureURL(const QUrl& url, const std::optional<QUrl>& publicPictures)
{
    if (!url.isValid() || url.isLocalFile())
        return false;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    if (!publicPictures || !isLoadablePictureURL(url))
        return false;
    // "..", "%2e%2e" and the like would lead out of the folder the prefix names.
    const QString path = url.path(QUrl::FullyDecoded);
    if (url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded) != path ||
        path.contains(QLatin1String("/../")) || path.contains(u'\\'))
        return false;
    return url.scheme().compare(publicPictures->scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(publicPictures->host(), Qt::CaseInsensitive) == 0 &&
           url.port() == publicPictures->port() && url.userInfo().isEmpty() &&
           path.startsWith(publicPictures->path(QUrl::FullyDecoded));
}

PlumoraProfileAvatarFace face(const PlumoraUserProfile& profile)
{
    const GradientPair colours =
        avatarGradientColors(gradientIndex(gradientSeed(profile.id, profile.email, profile.displayName)));
    return {profile.initials(), colours.first, colours.second, profile.avatarURL.value_or(QUrl())};
}

} // namespace plumora::PlumoraProfileAvatar
