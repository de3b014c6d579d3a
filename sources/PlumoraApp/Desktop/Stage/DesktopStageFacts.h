#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageHold.h"
#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// The composer the stage draws docked in its corner, with the nook that opens above it. The
// stage owns these layers (and lays the figure out around them), so their inputs are the stage's
// own: while the composer is open its control is mounted and the figure keeps clear of it.
struct DesktopStageComposerFacts
{
    bool open = false;
    // Where the user moved it, the live drag included.
    QSizeF dragOffset{0, 0};
    // The open nook's height (0 while there is none), and whether the person is dragging the
    // composer or the nook's top edge (the figure holds its place meanwhile).
    double nookHeight = 0;
    bool beingDragged = false;

    bool operator==(const DesktopStageComposerFacts&) const = default;
};

// What the desktop stage reads of the features around the companion, as plain values named for
// what they do to the stage. A feature writes the effects it has when they change (through
// `DesktopCompanionStageState::setFacts`), and holds a `DesktopStageHold` under its own name where
// another feature may ask for the same effect; what no feature asks for rests at its default.
struct DesktopStageFacts
{
    // The companion's figure: raised above the stage's middle layers, withheld (not drawn, no
    // input) until it arrives, and its opacity meanwhile.
    bool companionRaised = false;
    bool companionFigureWithheld = false;
    double companionFigureOpacity = 1;

    // A guide speaks through the head bubble: the bubble is wider and keeps clear of the open
    // radial menu the guide points at.
    bool presenceBubbleGuides = false;
    // The menu panel is open (as the user means it, not as it fades): the guide's head bubble
    // goes back to the head instead of keeping clear of the radial menu.
    bool menuPanelOpen = false;
    // A guide's card, which the stage places while it has an instruction (none while empty), by
    // what the guide points at; a radial button it points at is lit. While the card's arrow hangs
    // down to the head, the head bubble stands beside the head.
    QString coachmarkInstruction;
    std::optional<DesktopStageHighlightTarget> highlightTarget;
    bool coachmarkArrowShown = false;
    // Something has the companion's attention: what would greet it, call on it or send it away
    // waits.
    bool companionAttentionHeld = false;
    // The stage shakes from an impact at that time.
    std::optional<QDateTime> stageImpactShakeAt;

    // What a feature drawing in the companion's place (or drawing the companion itself) does to
    // the stage:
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

    // The docked composer the stage draws.
    DesktopStageComposerFacts composer;
    // The head bubble while the companion answers: a line of what it is doing meanwhile (drawn
    // with the working dots), the start of its reply, and whether a reply is awaited (once a
    // working line showed, the dots stay until the reply).
    std::optional<QString> headBubbleWorkingLine;
    std::optional<QString> headBubbleReplyLine;
    bool headBubbleAwaitsReply = false;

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
