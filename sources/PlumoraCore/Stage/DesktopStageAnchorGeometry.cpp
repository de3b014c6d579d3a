#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>

namespace plumora::DesktopStageAnchorGeometry {

using StageEasing::clamp;

std::optional<double> bubbleAvoidBottomY(const DesktopCompanionRadialControlPositions& r,
                                         const BubbleAvoidanceState& state)
{
    if (!state.guiding || !state.actionMenuVisible || state.menuPresented || state.composerOpen ||
        r.opensBelow)
        return std::nullopt;
    const double top = std::min({r.muteAudio.y(), r.camera.y(), r.chat.y(), r.menu.y(), r.nook.y()});
    return top - 48;
}

DesktopCompanionControlPositions controlPositions(const QSizeF& stageSize, const QSizeF& avatarSize,
                                                  double headAnchorX, double actionAnchorY)
{
    using Side = DesktopCompanionControlPositions::Side;
    const double w = stageSize.width();
    const double h = stageSize.height();
    const Side side = headAnchorX < w / 2 ? Side::rightOfCompanion : Side::leftOfCompanion;
    const double distance = clamp(avatarSize.width() * 0.18, 46, 92) + 41;
    const double x =
        clamp(side == Side::rightOfCompanion ? headAnchorX + distance : headAnchorX - distance, 45, w - 45);
    const double raised = actionAnchorY - clamp(avatarSize.height() * 0.03, 10, 18);
    const double a = std::max(raised, 31.0) + 48;
    const double block = clamp(avatarSize.height() * 0.2, 38, 48);
    return {side, QPointF(x, a - std::max(0.0, a + 74 + block - h))};
}

DesktopVoicePillPlacement voicePillSpawnPlacement(const DesktopStageLayout& stageLayout,
                                                  const QSizeF& avatarSize, const QSizeF& stageSize)
{
    const double bx = stageLayout.actionAnchor.x();
    const double by = stageLayout.actionAnchor.y();
    const double rightX = bx + avatarSize.width() / 2 + 14 + 80;
    const bool fitsRight = stageSize.width() >= rightX + 80 + 12;
    const double x = fitsRight ? rightX : bx - avatarSize.width() / 2 - 14 - 80;
    return {QPointF(clamp(x, 92, stageSize.width() - 92), clamp(by, 34, stageSize.height() - 34)), fitsRight};
}

QPointF cornerBubbleAnchor(const QSizeF& stageSize)
{
    return {stageSize.width() - 24 - 103 - 8, stageSize.height() - 240 + 44 + 24};
}

std::optional<QPointF> onboardingCoachmarkPosition(const DesktopStageLayout& stageLayout,
                                                   const DesktopCompanionRadialControlPositions& r,
                                                   const QPointF& composerPosition, const QSizeF& stageSize,
                                                   const QString& instruction,
                                                   std::optional<DesktopStageHighlightTarget> target)
{
    if (instruction.isEmpty())
        return std::nullopt;
    const double s = r.opensBelow ? 1 : -1;
    QPointF raw;
    switch (target.value_or(DesktopStageHighlightTarget::desktopCompanion)) {
    case DesktopStageHighlightTarget::desktopCompanion:
        raw = stageLayout.headAnchor - QPointF(0, 88);
        break;
    case DesktopStageHighlightTarget::radialChat:
        raw = r.chat + QPointF(0, 66 * s);
        break;
    case DesktopStageHighlightTarget::radialCamera:
        raw = r.camera + QPointF(0, 62 * s);
        break;
    case DesktopStageHighlightTarget::radialMenu:
        raw = r.menu + QPointF(0, 62 * s);
        break;
    case DesktopStageHighlightTarget::radialNook:
        raw = r.nook + QPointF(0, 62 * s);
        break;
    case DesktopStageHighlightTarget::radialMute:
        raw = r.muteAudio + QPointF(0, 62 * s);
        break;
    case DesktopStageHighlightTarget::chatComposer:
        raw = composerPosition - QPointF(0, 68);
        break;
    }
    return QPointF(clamp(raw.x(), 96, stageSize.width() - 96), clamp(raw.y(), 40, stageSize.height() - 40));
}

} // namespace plumora::DesktopStageAnchorGeometry
