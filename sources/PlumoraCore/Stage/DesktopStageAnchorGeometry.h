#pragma once

#include "PlumoraCore/Stage/DesktopPresenceBubbleLayout.h"
#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

// What a guide's card over the stage points at.
enum class DesktopStageHighlightTarget {
    desktopCompanion,
    radialChat,
    radialCamera,
    radialMenu,
    radialNook,
    radialMute,
    chatComposer
};

// Where the realtime voice pill appears, and whether it grows to the right.
struct DesktopVoicePillPlacement
{
    QPointF base;
    bool growsTrailing = false;

    bool operator==(const DesktopVoicePillPlacement&) const = default;
};

// Points the stage places around the companion besides the companion itself.
namespace DesktopStageAnchorGeometry {

// The stage state the presence bubble keeps clear of the open radial menu by.
struct BubbleAvoidanceState
{
    // A guide speaks through the bubble.
    bool guiding = false;
    bool actionMenuVisible = false;
    // The menu panel is open.
    bool menuPresented = false;
    // The docked composer the stage draws is open.
    bool composerOpen = false;
};

// While a guide points at the open radial menu (panel and composer closed, arc above the hub): 48
// points above the topmost button. Otherwise none.
std::optional<double> bubbleAvoidBottomY(const DesktopCompanionRadialControlPositions& radialLayout,
                                         const BubbleAvoidanceState& state);

// The controls go to the side with more room; the pet control stays inside the stage with room
// for the block below it.
DesktopCompanionControlPositions controlPositions(const QSizeF& stageSize, const QSizeF& avatarSize,
                                                  double headAnchorX, double actionAnchorY);

// Right of the companion where it fits, else left of it.
DesktopVoicePillPlacement voicePillSpawnPlacement(const DesktopStageLayout& stageLayout,
                                                  const QSizeF& avatarSize, const QSizeF& stageSize);

// The fixed point near the stage's bottom-right corner the presence bubble hangs from instead
// of the head (the figure standing there, the voice trumpet).
QPointF cornerBubbleAnchor(const QSizeF& stageSize);

// The guide's coachmark point: beyond a radial button, above the head or above the composer.
// None without an instruction; no target counts as the companion.
std::optional<QPointF> onboardingCoachmarkPosition(const DesktopStageLayout& stageLayout,
                                                   const DesktopCompanionRadialControlPositions& radialLayout,
                                                   const QPointF& composerPosition, const QSizeF& stageSize,
                                                   const QString& instruction,
                                                   std::optional<DesktopStageHighlightTarget> target);

} // namespace DesktopStageAnchorGeometry

} // namespace plumora
