#pragma once

#include "PlumoraCore/Stage/DesktopPresenceBubbleLayout.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// What the desktop stage shows around the companion and where, decided from plain facts so
// that each rule is testable without a view.
namespace DesktopStageContent {

// The screen the overlay sits on, in global coordinates with y down.
struct ScreenFrames
{
    QRectF frame;
    QRectF visibleFrame;
};

// The part of the overlay window that stands for the usable desktop. Outside a placement
// transition it is the whole window. During one the window covers the whole screen, so the
// stage keeps to the visible frame (below the top panel, above a bottom one, beside a left or
// right one).
QRectF stageViewport(const QSizeF& container, bool placementTransitionPresent,
                     const std::optional<ScreenFrames>& screen);

// What the bubble over the companion's head says.
struct HeadBubbleContent
{
    QString text;
    bool showsWorkingDots = false;

    bool operator==(const HeadBubbleContent&) const = default;
};

struct HeadBubbleFacts
{
    // Something drawn in the bubble's place holds it back.
    bool headBubbleHeld = false;
    // The docked composer the stage draws is open; the bubble gives way to it.
    bool composerOpen = false;
    // While the companion answers: a line of what it is doing meanwhile.
    std::optional<QString> workingLine;
    // The first words of the reply being written.
    std::optional<QString> replyLine;
    bool awaitsReply = false;
    // The bubble showed a working line during the reply now awaited.
    bool showedWorkingLineThisTurn = false;
    std::optional<QString> presenceMessage;
};

// First match wins: nothing while the bubble is held or the composer is open; the working line
// with dots; the reply's words; dots alone between a working line and the reply's first words;
// the presence line; a reply line of white space as it is.
std::optional<HeadBubbleContent> headBubbleContent(const HeadBubbleFacts& facts);

// Where the card over the head stands (a layer a feature registers as a head card).
struct HeadCardPlacement
{
    QPointF center;
    double width = 0;
    // The unit point the card grows from.
    QPointF scaleAnchor;

    bool operator==(const HeadCardPlacement&) const = default;
};

// Centred where the presence bubble would stand, kept 14 points inside the side edges.
HeadCardPlacement headCardPlacement(const QSizeF& stageSize, const DesktopPresenceBubbleLayout& bubble);

// The browser agent's dot beside the head, kept 23 points inside the stage.
QPointF browserActivityDotPosition(const DesktopStageLayout& layout, const QSizeF& avatarSize,
                                   const QSizeF& stageSize);

// The XP float beside the figure, on the side of its controls.
QPointF xpGainFloatAnchor(const DesktopStageLayout& layout, const QSizeF& avatarSize,
                          DesktopCompanionControlPositions::Side side);

// The onboarding narrator's subtitle bar: never wider than 960 points or the stage less 32.
double narratorSubtitleMaximumWidth(double stageWidth);

// The desktop figure's frame: 168 × 188 points times the companion scale and the pack's size
// factor.
QSizeF avatarSize(double companionScale, double packSizeFactor);
// The ground shadow's resting size.
QSizeF shadowSize(double companionScale);

// How the companion layer is drawn and whether it takes input.
struct CompanionLayerFacts
{
    // The companion stands above the stage's middle layers.
    bool companionRaised = false;
    // The figure is not drawn and takes no input (a companion still to arrive).
    bool figureWithheld = false;
    double figureOpacity = 1;
    // A gag hides the figure while it plays.
    bool mainFigureHidden = false;
    // Something drawn over the figure takes its input (a frame being set, a capture reviewed).
    bool interactionHeld = false;
    bool placementTransitionPresent = false;
};

struct CompanionLayerLook
{
    double opacity = 1;
    double zIndex = 0;
    // The figure may take clicks, drags and drops.
    bool interactionEnabled = true;

    bool operator==(const CompanionLayerLook&) const = default;
};

CompanionLayerLook companionLayerLook(const CompanionLayerFacts& facts);

// The realtime voice pill keeps the place where it first appeared while it is shown; drags
// move it from there, and the next pill starts again from a fresh spawn place.
class VoicePillPlacement
{
public:
    // The pill's centre for the spawn place of this evaluation, kept 92 points from the side
    // edges and 34 from the top and bottom.
    QPointF center(const DesktopVoicePillPlacement& spawn, const QSizeF& stageSize) const;
    bool growsTrailing(const DesktopVoicePillPlacement& spawn) const;

    // The pill appeared: it keeps `spawn` unless it already has a place.
    void appear(const DesktopVoicePillPlacement& spawn);
    // The pill went away: its place and drags are forgotten.
    void disappear();
    void dragChanged(const QSizeF& translation);
    void dragEnded(const QSizeF& translation);

    const std::optional<DesktopVoicePillPlacement>& frozenPlacement() const { return m_frozen; }

    bool operator==(const VoicePillPlacement&) const = default;

private:
    const DesktopVoicePillPlacement& placement(const DesktopVoicePillPlacement& spawn) const;

    std::optional<DesktopVoicePillPlacement> m_frozen;
    QSizeF m_dragTranslation{0, 0};
    QSizeF m_dragOffset{0, 0};
};

} // namespace DesktopStageContent

} // namespace plumora
