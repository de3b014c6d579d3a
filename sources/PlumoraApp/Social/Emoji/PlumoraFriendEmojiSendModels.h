#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class NativeSpineScene;

// One queued send motion, made when the user sends and stored per user until it starts.
struct PlumoraFriendEmojiSendRequest
{
    QUuid id;
    PlumoraFriendEmoji emoji;
    QString senderCompanionID;
    QString senderCompanionName;

    bool operator==(const PlumoraFriendEmojiSendRequest&) const = default;

    // Exactly "id" (upper-case, hyphenated), "emoji", "senderCompanionID" and
    // "senderCompanionName".
    Json toJson() const;
    // All four keys required, of the right types, and an "id" that is a UUID in either case;
    // other keys are ignored. Throws JsonDecodeError otherwise.
    static PlumoraFriendEmojiSendRequest fromJson(const Json& value);
    // A stored queue: every record must decode, else the queue is empty.
    static std::vector<PlumoraFriendEmojiSendRequest> decodeQueue(const std::vector<Json>& records);
};

enum class PlumoraFriendEmojiSendPhase { turning, pickup, departing, away, returning };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendEmojiSendPhase, {PlumoraFriendEmojiSendPhase::turning, "turning"},
                       {PlumoraFriendEmojiSendPhase::pickup, "pickup"},
                       {PlumoraFriendEmojiSendPhase::departing, "departing"},
                       {PlumoraFriendEmojiSendPhase::away, "away"},
                       {PlumoraFriendEmojiSendPhase::returning, "returning"})

// The timed script of one send motion, built whole when it starts; only the phase and its
// start change afterwards.
struct PlumoraFriendEmojiSendMotionState
{
    QUuid id;
    PlumoraFriendEmojiSendRequest request;
    PlumoraFriendEmojiSendPhase phase = PlumoraFriendEmojiSendPhase::pickup;
    QDateTime phaseStartedAt;
    DesktopCompanionFacing initialFacing = DesktopCompanionFacing::right;
    DesktopCompanionFacing exitFacing = DesktopCompanionFacing::right;
    double homeProgress = 0.5;
    double turnDuration = 0;
    double pickupDuration = 0;
    double departureDuration = 0;
    double awayDuration = 0;
    double returnDuration = 0;
    QDateTime interactionHoldUntil;
    std::optional<QString> turnAnimationName;
    std::optional<QString> departureAnimationName;
    std::optional<QString> returnAnimationName;
    std::optional<NativeSpinePlayback> pickupPlayback;
    std::shared_ptr<NativeSpineScene> companionScene;
    QImage companionPreviewImage;
};

} // namespace plumora
