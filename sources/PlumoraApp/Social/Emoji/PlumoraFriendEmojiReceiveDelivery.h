#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/Social/PlumoraFriendLiveUpdate.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// One incoming emoji waiting to be claimed, queued or presented; its id is the delivery's
// message id.
struct PlumoraFriendEmojiReceiveDeliveryRequest
{
    QUuid id;
    // The roster row of the friend who sent it.
    QString friendID;
    PlumoraFriendLiveEmojiDelivery delivery;
    // The friend's display name when the event arrived; plain text wherever it shows.
    QString senderDisplayName;

    bool operator==(const PlumoraFriendEmojiReceiveDeliveryRequest&) const = default;
};

// The open claim for one message while this user's running instances compete for it.
struct PlumoraFriendEmojiReceiveDeliveryClaimAttempt
{
    PlumoraFriendEmojiReceiveDeliveryRequest request;
    // What this instance published.
    PlumoraFriendLiveEmojiClaim localClaim;
    // The best claim heard so far; starts as the local one.
    PlumoraFriendLiveEmojiClaim winningClaim;
};

enum class PlumoraFriendEmojiReceivePhase { arriving, presenting, departing };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendEmojiReceivePhase, {PlumoraFriendEmojiReceivePhase::arriving, "arriving"},
                       {PlumoraFriendEmojiReceivePhase::presenting, "presenting"},
                       {PlumoraFriendEmojiReceivePhase::departing, "departing"})

// How the sender's companion presents the emoji. The order matters: the presenting-time floor
// belongs to the first two.
enum class PlumoraFriendEmojiReceivePresentationStyle {
    screenEdgeCourier,
    stationaryNotch,
    screenEdgePeek,
    stationaryDock,
    dockUndersidePeek,
};

// The incoming emoji on screen. Only the phase and its start change, always together.
struct PlumoraFriendEmojiReceiveDeliveryState
{
    QUuid id;
    PlumoraFriendEmojiReceiveDeliveryRequest request;
    PlumoraFriendEmojiReceivePhase phase = PlumoraFriendEmojiReceivePhase::presenting;
    QDateTime phaseStartedAt;
    QImage companionPreviewImage;
    // The travel clip serves both ways; none for the stationary and peek styles.
    std::optional<QString> arrivalAnimationName;
    std::optional<QString> presentationAnimationName;
    std::optional<QString> departureAnimationName;
    double arrivalDuration = 0;
    double presentationDuration = 0;
    double departureDuration = 0;
    PlumoraFriendEmojiReceivePresentationStyle presentationStyle =
        PlumoraFriendEmojiReceivePresentationStyle::screenEdgeCourier;
};

} // namespace plumora
