#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace plumora {

// The radial action buttons around the companion (stage coordinates): the hub and five buttons
// on an arc above it, or mirrored below it.
struct DesktopCompanionRadialControlPositions
{
    QPointF hub;
    QPointF muteAudio; // 170°
    QPointF camera;    // 130°
    QPointF chat;      // 90°
    QPointF menu;      // 50°
    QPointF nook;      // 10°
    bool opensBelow = false;

    bool operator==(const DesktopCompanionRadialControlPositions&) const = default;
};

namespace DesktopCompanionRadialMenuLayout {
// Around the action anchor, with the feet at `footAnchorY`; only the avatar's width counts.
DesktopCompanionRadialControlPositions layout(const QPointF& anchor, double footAnchorY,
                                              const QSizeF& stageSize, const QSizeF& avatarSize);
} // namespace DesktopCompanionRadialMenuLayout

namespace DesktopCompanionRadialTooltipLayout {
// The centre of an action's hover label ("chat", "camera", "menu", "mute_audio", "nook"; any
// other id labels the hub): under its button, over it when the arc opens below.
QPointF position(const QString& actionID, const DesktopCompanionRadialControlPositions& radialLayout,
                 const QSizeF& stageSize);
} // namespace DesktopCompanionRadialTooltipLayout

namespace DesktopCursorAttentionExclusionPolicy {
// One rectangle per button centre, in the same order, in which the companion ignores the pointer.
std::vector<QRectF> actionMenuExclusionRects(const std::vector<QPointF>& buttonCenters);
} // namespace DesktopCursorAttentionExclusionPolicy

// The docked chat composer's centre.
struct DesktopCornerChatLayout
{
    QPointF composerPosition;

    // Resting at the bottom right, moved by the user's drag, kept inside the stage.
    static DesktopCornerChatLayout layout(const QSizeF& stageSize, double composerWidth,
                                          const QSizeF& dragOffset);
    static constexpr double composerWidth = 368;

    bool operator==(const DesktopCornerChatLayout&) const = default;
};

// The chat transcript over the composer.
struct DesktopChatTranscriptLayout
{
    QPointF center;
    double width = 0;
    double height = 0;
    int maxVisibleMessages = 0;

    static DesktopChatTranscriptLayout layout(const QPointF& composerPosition, const QSizeF& stageSize,
                                              double transcriptWidth);
    static constexpr double transcriptWidth = 368;

    bool operator==(const DesktopChatTranscriptLayout&) const = default;
};

} // namespace plumora
