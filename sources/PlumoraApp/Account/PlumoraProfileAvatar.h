#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

struct PlumoraUserProfile;

// What the avatar view draws for a profile.
struct PlumoraProfileAvatarFace
{
    Q_GADGET
    QML_VALUE_TYPE(profileAvatarFace)
    Q_PROPERTY(QString initials MEMBER initials CONSTANT)
    Q_PROPERTY(QColor gradientStart MEMBER gradientStart CONSTANT)
    Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd CONSTANT)
    // Empty without a picture.
    Q_PROPERTY(QUrl avatarURL MEMBER avatarURL CONSTANT)

public:
    QString initials;
    QColor gradientStart;
    QColor gradientEnd;
    QUrl avatarURL;
    bool operator==(const PlumoraProfileAvatarFace&) const = default;
};

// The round avatar's values: the gradient chosen from the user's identity, the ring and the
// monogram's size. The same account gets the same colours on every machine.
namespace PlumoraProfileAvatar {

struct GradientPair
{
    QColor first;
    QColor second;
    bool operator==(const GradientPair&) const = default;
};

// The identity the colours are chosen by: the ID when there is one, else the e-mail address,
// else the display name.
QString gradientSeed(const std::optional<QString>& id, const std::optional<QString>& email,
                     const QString& displayName);
// Sum of the seed's Unicode scalar values, modulo the palette's five pairs.
int gradientIndex(const QString& seed);
// The pair at a palette index (taken modulo 5).
GradientPair avatarGradientColors(int index);

// The white ring along the disc's inside edge: 5 % of the side, at least 1 point.
double ringWidth(double size);
double monogramPointSize(double size);

// Pictures are fetched over https, from a service on this machine (the local backend's storage
// speaks plain http on the loopback), or read from a local file; any other address shows the
// monogram.
bool isLoadablePictureURL(const QUrl& url);

// Another person's picture, whose address that person chose: over https, or from the configured
// backend's public picture storage (`publicPictures`, its "avatars" folder); never a local file or
// another plain-http address.
bool isLoadableOtherUsersPictureURL(const QUrl& url, const std::optional<QUrl>& publicPictures);

PlumoraProfileAvatarFace face(const PlumoraUserProfile& profile);

} // namespace PlumoraProfileAvatar

} // namespace plumora
