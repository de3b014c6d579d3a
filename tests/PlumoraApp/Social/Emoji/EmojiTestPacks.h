#pragma once

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QUrl>

namespace plumora::testing {

// A pack with only an ID and the animation set the test writes.
inline CompanionPack emojiTestPack(const QString& id, CompanionAnimationSetManifest animations = {})
{
    CompanionPackManifest manifest;
    manifest.id = id;
    manifest.displayName = id;
    manifest.animations = std::move(animations);
    return CompanionPack(std::move(manifest), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/nonexistent/") + id));
}

inline CompanionMovementVariantManifest movementVariant(const QString& animation, double speed)
{
    return {.name = animation, .weight = 1, .animation = animation, .speed = speed};
}

inline CompanionEmojiAnimationManifest emojiClip(const QString& emojiID, const QString& animation,
                                                 std::optional<double> hold = std::nullopt)
{
    return {.emojiID = emojiID, .animation = animation, .holdDuration = hold};
}

} // namespace plumora::testing
