#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace plumora {

class NativeSpineScene;

// Where a received gift's presentation stands.
enum class PlumoraFriendGiftDeliveryPhase { notification, delivering, boxReady, revealing, completing };

QString rawValue(PlumoraFriendGiftDeliveryPhase phase);
// Exactly one of the five words, compared case-sensitively; anything else is none.
std::optional<PlumoraFriendGiftDeliveryPhase> friendGiftDeliveryPhase(const QString& rawValue);
// Where a queued gift's presentation picks up from its times alone: revealing once granted, else
// delivering once accepted, else its notification.
PlumoraFriendGiftDeliveryPhase friendGiftResumePhase(const PlumoraFriendGift& gift);

// The accessory a gift box grants.
struct PlumoraFriendGiftAccessoryReward
{
    QString packID;
    QString accessoryID;
    QString accessoryDisplayName;
    std::optional<QString> variationID;
    std::optional<QString> variationDisplayName;
    // Drawn when the accessory's own artwork is not available.
    QString fallbackSymbolName;

    // The variation's name when it has one, else the accessory's: what the reveal calls it.
    QString title() const { return variationDisplayName.value_or(accessoryDisplayName); }

    bool operator==(const PlumoraFriendGiftAccessoryReward&) const = default;
};

// One received gift while it is presented. Always copied: a flow changes a copy and writes it
// back whole, so every write is one change.
struct PlumoraFriendGiftDeliveryState
{
    // As the backend last listed it.
    PlumoraFriendGift gift;
    PlumoraFriendGiftDeliveryPhase phase = PlumoraFriendGiftDeliveryPhase::notification;
    // The views time their animations from it.
    QDateTime phaseStartedAt;
    // The matching backend request is in flight.
    bool acceptPending = false;
    bool boxOpenPending = false;
    bool revealCompletionPending = false;
    // The courier's own skeleton, loaded off the main thread once the gift was accepted; none
    // draws the courier from its pack's picture or symbol.
    std::shared_ptr<NativeSpineScene> companionScene;
    QStringList accessorySkinReferences;
    QSet<QString> suppressedSpineSlotNames;
    // The courier's clips, from the sender's pack.
    std::optional<QString> carryingAnimationName;
    std::optional<QString> dropAnimationName;
    std::optional<QString> exitAnimationName;
    // The receiving companion's clips, from the user's own pack.
    std::optional<QString> receiverReceivingAnimationName;
    std::optional<QString> receiverCelebrationAnimationName;
    double receiverCelebrationDuration = 0;
    std::optional<QString> receiverIdleAnimationName;
    // None while reduce motion is on.
    std::optional<QString> receiverWaveAnimationName;
    double receiverWaveDuration = 0;
    DesktopTravelPace travelPace = DesktopTravelPace::walk;
    std::optional<double> travelAuthoredSpeed;
    // enter + drop + exit: the whole courier visit.
    double deliveryDuration = 0;
    double enterDuration = 0;
    double dropDuration = 0;
    double exitDuration = 0;
    // Chosen before the open request, kept for every retry of the same delivery.
    std::optional<PlumoraFriendGiftAccessoryReward> rewardAccessory;
    PlumoraFriendGiftRewardOutcome rewardOutcome = PlumoraFriendGiftRewardOutcome::none;
    qint64 rewardTokens = 0;
    // The courier's walk-off, set when the box opens.
    std::optional<QDateTime> senderExitStartedAt;
    double senderExitDuration = 0;

    // The reward's title, or "Accessory" without a reward: what the status lines say.
    QString rewardName() const
    {
        return rewardAccessory ? rewardAccessory->title() : QStringLiteral("Accessory");
    }
};

// The delivery timed by the travel the courier's route measured (each leg at least 0.1 s), or none
// when both legs are within 0.05 s of what it already has: a frame's tiny differences restart no
// animation.
std::optional<PlumoraFriendGiftDeliveryState> withMeasuredTravel(const PlumoraFriendGiftDeliveryState& state,
                                                                 double enterDuration, double exitDuration);

// Which delivery a courier timer or a route update addresses.
enum class PresentedFriendGiftDeliverySource { live, preview };

} // namespace plumora
