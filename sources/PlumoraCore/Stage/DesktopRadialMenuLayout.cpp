#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

using StageEasing::clamp;

namespace DesktopCompanionRadialMenuLayout {

DesktopCompanionRadialControlPositions layout(const QPointF& anchor, double footAnchorY,
                                              const QSizeF& stageSize, const QSizeF& avatarSize)
{
    const double w = stageSize.width();
    const double h = stageSize.height();
    const double radius = clamp(0.22 * avatarSize.width(), 102, 128);
    const double reach = radius + 30 + 12;
    const bool below = reach > anchor.y() + 70 && h >= footAnchorY - 70 + reach;
    const double hubY =
        below ? std::min(std::max(38.0, footAnchorY - 70), h - reach) : std::max(anchor.y() + 70, reach);
    const QPointF hub(std::min(std::max(anchor.x(), reach), w - reach), hubY);
    const double vertical = below ? 1 : -1;
    const auto button = [&](double degrees) {
        const double theta = degrees * std::numbers::pi / 180;
        return QPointF(clamp(hub.x() + radius * std::cos(theta), 38, w - 38),
                       clamp(hub.y() + vertical * radius * std::sin(theta), 38, h - 38));
    };
    return {hub, button(170), button(130), button(90), button(50), button(10), below};
}

} // namespace DesktopCompanionRadialMenuLayout

namespace DesktopCompanionRadialTooltipLayout {

QPointF position(const QString& actionID, const DesktopCompanionRadialControlPositions& r,
                 const QSizeF& stageSize)
{
    const double d = r.opensBelow ? -1 : 1;
    QPointF point = r.hub;
    double offset = 40;
    if (actionID == u"chat") {
        point = r.chat;
        offset = 38;
    } else if (actionID == u"camera") {
        point = r.camera;
        offset = 36;
    } else if (actionID == u"menu") {
        point = r.menu;
        offset = 36;
    } else if (actionID == u"mute_audio") {
        point = r.muteAudio;
        offset = 36;
    } else if (actionID == u"nook") {
        point = r.nook;
        offset = 36;
    }
    return {clamp(point.x(), 72, stageSize.width() - 72),
            clamp(point.y() + offset * d, 26, stageSize.height() - 26)};
}

} // namespace DesktopCompanionRadialTooltipLayout

namespace DesktopCursorAttentionExclusionPolicy {

std::vector<QRectF> actionMenuExclusionRects(const std::vector<QPointF>& buttonCenters)
{
    std::vector<QRectF> rects;
    rects.reserve(buttonCenters.size());
    for (const QPointF& c : buttonCenters)
        rects.emplace_back(c.x() - 41, c.y() - 52, 82, 104);
    return rects;
}

} // namespace DesktopCursorAttentionExclusionPolicy

DesktopCornerChatLayout DesktopCornerChatLayout::layout(const QSizeF& stageSize, double composerWidth,
                                                        const QSizeF& dragOffset)
{
    const double half = composerWidth / 2;
    const double w = stageSize.width();
    const double h = stageSize.height();
    const double restX = std::min(std::max(12 + half, w - 26 - half), w - half - 12);
    const double restY = std::min(std::max(32.0, h - 50), h - 32);
    return {QPointF(clamp(restX + dragOffset.width(), 12 + half, w - half - 12),
                    clamp(restY + dragOffset.height(), 32, h - 32))};
}

DesktopChatTranscriptLayout DesktopChatTranscriptLayout::layout(const QPointF& composerPosition,
                                                                const QSizeF& stageSize,
                                                                double transcriptWidth)
{
    const double height = std::max(72.0, composerPosition.y() - 92);
    int visible = std::min(12, static_cast<int>(std::floor(height / 52)) + 1);
    if (visible < 7)
        visible = 6;
    const double width = std::min(stageSize.width() - 24, transcriptWidth);
    const double x =
        std::min(std::max(composerPosition.x(), width / 2 + 12), stageSize.width() - width / 2 - 12);
    return {QPointF(x, 14 + height / 2), width, height, visible};
}

} // namespace plumora
