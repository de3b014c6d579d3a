#pragma once

#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// What the desktop stage reads of the features around the companion, as plain values. Each
// feature writes its own members when it changes (through `DesktopCompanionStageState::setFacts`);
// a feature not built yet leaves its members at their defaults, which show nothing of it.
struct DesktopStageFacts
{
    // The companion's figure: raised above the stage's middle layers, withheld (not drawn, no
    // input) until it arrives, and its opacity meanwhile.
    bool companionRaised = false;
    bool companionFigureWithheld = false;
    double companionFigureOpacity = 1;

    // Onboarding.
    bool onboardingRuns = false;
    QString onboardingInstruction;
    // The onboarding's card hangs its arrow down to the head (the wake-up before the sign-in).
    bool coachmarkArrowShown = false;
    std::optional<DesktopOnboardingHighlightTarget> highlightTarget;
    std::optional<QDateTime> stageImpactShakeAt;

    // Friends: an emoji the user sent is carried away, a received one is delivered, a received
    // gift's delivery has taken over the companion.
    bool senderEmojiMotionActive = false;
    bool receiverEmojiDeliveryActive = false;
    bool giftDeliveryOwnsReceiverCompanion = false;
    // The presented gift delivery, its gift's id and phase ("notification", "delivering",
    // "boxReady", "revealing", "completing"); none when no delivery is presented.
    std::optional<QString> presentedGiftID;
    std::optional<QString> presentedGiftPhase;
    // The presented delivery is the developer's preview, which never takes the focus.
    bool giftDeliveryIsDeveloperPreview = false;

    // The stage's chrome stands aside while a picture is taken: no head bubble, floats, radial
    // controls or activity dot.
    bool chromeSuppressed = false;
    // Something drawn over the figure takes its input; the radial controls give way to what is
    // drawn over the stage.
    bool companionInteractionHeld = false;
    bool radialControlsHeld = false;

    // Chat.
    bool chatExpanded = false;
    std::optional<QString> chatToolActivity;
    std::optional<QString> replyPreview;
    bool conversationPending = false;
    // Where the user moved the docked composer, the live drag included.
    QSizeF chatDragOffset{0, 0};
    // The open nook's height (0 while there is none), and whether the person is dragging the chat
    // or the nook's top edge.
    double chatNookHeight = 0;
    bool chatBeingDragged = false;
    bool menuPresented = false;

    // A live conversation holds the companion: what would send it away or have it speak up
    // waits.
    bool liveConversationHoldsCompanion = false;
    // The head bubble hangs from the figure in the stage's bottom-right corner instead of the
    // head.
    bool headBubbleHangsFromCorner = false;

    // A line of the head bubble that a tap answers: while the bubble shows it, the bubble enters
    // without its spring and takes a tap anywhere on it.
    std::optional<QString> tappableHeadLine;

    // The figure is not drawn while something stands in for it, but still takes input.
    bool mainFigureHidden = false;

    // Placement: a reminder rest is queued, the companion lives on the desktop, the move
    // between desktop and notch that runs.
    bool reminderQueued = false;
    bool placementIsDesktop = true;
    std::optional<CompanionPlacementTransition> placementTransition;

    // A try-on entrance of an accessory shows until then.
    std::optional<QDateTime> tryOnEntranceUntil;

    bool operator==(const DesktopStageFacts&) const = default;
};

} // namespace plumora
