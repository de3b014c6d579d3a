#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageHold.h"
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

    // What is drawn in the companion's place (an emoji carried off or arriving, a delivery that
    // draws the companion itself) does to the stage:
    // the companion is carried off it, with its head cards and its radial controls;
    DesktopStageHold companionCarriedOff;
    // the head bubble and the floats give way;
    DesktopStageHold headBubbleAndFloatsHeld;
    // the companion is moved on every frame, so that a stage on the desktop lays it out live;
    bool companionMovedEveryFrame = false;
    // looks drawn at the render time show, wherever the companion lives.
    DesktopStageHold renderTimeLooksShown;
    // A presentation the person clicks through, by a name that changes at each of its steps: each
    // step syncs the overlay's click-through, and one that takes the keyboard focus gets it (again
    // when the stage appears). None while nothing is presented.
    std::optional<QString> clickedPresentationStep;
    bool clickedPresentationTakesFocus = false;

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

    // Voice: a realtime or speech-capture session runs; the selected pack answers through the
    // voice trumpet instead of the pill.
    bool realtimeVoiceSessionActive = false;
    bool speechCaptureVoiceSessionActive = false;
    bool packUsesVoiceTrumpet = false;

    // Cards over the head.
    bool integrationOfferActive = false;
    bool waterReminderActive = false;
    bool stretchReminderActive = false;
    std::optional<QString> motivationalNoteText;
    // The line of the quest knock on show, if one is presented.
    std::optional<QString> questKnockLine;

    // Gag events.
    bool mainFigureHidden = false;

    // The companion passes between the desktop and the notch: meanwhile the stage keeps to the
    // screen's visible frame, the figure takes the move's portal look and no input, and the stage
    // is drawn on every frame.
    std::optional<CompanionPlacementTransition> portalMove;
    // The figure holds its suspended look (a rest is on its way), and the sleep Zs float over it.
    bool figureSuspended = false;
    bool sleepZsFloat = false;

    bool operator==(const DesktopStageFacts&) const = default;
};

} // namespace plumora
