#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace plumora {

class CompanionPack;

// The clips a companion pack names for carrying a friend emoji, with their fallbacks, and the
// approved presentation clips of the three Pebble Pals characters. Only the first authored entry
// for an emoji ID counts (exact, case-sensitive). Every pack may be absent.
namespace PlumoraFriendEmojiPackRouting {

using TravelVariant = std::pair<DesktopTravelPace, CompanionMovementVariantManifest>;

std::optional<QString> senderDepartingClipName(const CompanionPack* pack, const QString& emojiID);
// The first run, else trot, else walk variant.
std::optional<TravelVariant> preferredTravelVariant(const CompanionPack* pack);
std::optional<NativeSpinePlayback> senderPickupPlayback(const CompanionPack* pack, const QString& emojiID);
std::optional<QString> senderDepartureAnimationName(const CompanionPack* pack, const QString& emojiID);
// The sender pack's own presentation clip, else an approved one the pack refers to.
std::optional<QString> receiverPresentationAnimationName(const CompanionPack* pack,
                                                         const QString& senderCompanionID,
                                                         const QString& emojiID);
// A finite hold time above zero from the pack's first presentation entry for the emoji.
std::optional<double> receiverPresentationHoldDuration(const CompanionPack* pack, const QString& emojiID);

// Sender pack ID → emoji ID → clip.
const QHash<QString, QHash<QString, QString>>& approvedReceiverPresentationAnimationsByCompanionID();

} // namespace PlumoraFriendEmojiPackRouting

} // namespace plumora
