#include "PlumoraCore/Stage/DesktopStageContent.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <cmath>

namespace plumora::DesktopStageContent {

using StageEasing::clamp;

QRectF stageViewport(const QSizeF& container, bool placementTransitionPresent,
                     const std::optional<ScreenFrames>& screen)
{
    const QRectF whole(QPointF(0, 0), container);
    if (!placementTransitionPresent || !screen)
        return whole;
    const QRectF& frame = screen->frame;
    const QRectF& visible = screen->visibleFrame;
    if (std::abs(container.width() - frame.width()) >= 1 ||
        std::abs(container.height() - frame.height()) >= 1)
        return whole;
    // y is down here: the top panel is the room between the frame's top and the visible top.
    return {visible.left() - frame.left(), visible.top() - frame.top(), visible.width(), visible.height()};
}

std::optional<HeadBubbleContent> headBubbleContent(const HeadBubbleFacts& facts)
{
    if (facts.headBubbleHeld)
        return std::nullopt;
    if (facts.composerOpen)
        return std::nullopt;
    if (facts.workingLine)
        return HeadBubbleContent{*facts.workingLine, true};
    const QString trimmedReply = facts.replyLine ? facts.replyLine->trimmed() : QString();
    if (!trimmedReply.isEmpty())
        return HeadBubbleContent{trimmedReply, false};
    if (facts.awaitsReply && facts.showedWorkingLineThisTurn)
        return HeadBubbleContent{QString(), true};
    if (facts.presenceMessage)
        return HeadBubbleContent{*facts.presenceMessage, false};
    if (facts.replyLine)
        return HeadBubbleContent{*facts.replyLine, false};
    return std::nullopt;
}

HeadCardPlacement headCardPlacement(const QSizeF& stageSize, const DesktopPresenceBubbleLayout& bubble)
{
    const double width = std::min(stageSize.width() - 28, 272.0);
    const double x = clamp(bubble.center.x(), width / 2 + 14, stageSize.width() - width / 2 - 14);
    DesktopPresenceBubbleLayout anchorOnly = bubble;
    anchorOnly.scaleAnchorOverride.reset();
    return {{x, bubble.center.y()}, width, anchorOnly.scaleAnchor()};
}

QPointF browserActivityDotPosition(const DesktopStageLayout& layout, const QSizeF& avatarSize,
                                   const QSizeF& stageSize)
{
    const double x = layout.headAnchor.x() + 0.22 * avatarSize.width();
    const double y = layout.headAnchor.y() - 0.04 * avatarSize.height();
    return {clamp(x, 23, stageSize.width() - 23), clamp(y, 23, stageSize.height() - 23)};
}

QPointF xpGainFloatAnchor(const DesktopStageLayout& layout, const QSizeF& avatarSize,
                          DesktopCompanionControlPositions::Side side)
{
    const double reach = 0.42 * avatarSize.width() + 12;
    const double d = side == DesktopCompanionControlPositions::Side::rightOfCompanion ? reach : -reach;
    return layout.actionAnchor + QPointF(d, 0.18 * avatarSize.height());
}

double narratorSubtitleMaximumWidth(double stageWidth)
{
    return std::min(stageWidth - 32, 960.0);
}

QSizeF avatarSize(double companionScale, double packSizeFactor)
{
    const double factor = packSizeFactor > 0 ? packSizeFactor : 1;
    return QSizeF(168, 188) * (companionScale * factor);
}

QSizeF shadowSize(double companionScale)
{
    return {118 * companionScale, 22};
}

CompanionLayerLook companionLayerLook(const CompanionLayerFacts& facts)
{
    const bool interactive = !facts.interactionHeld && !facts.placementTransitionPresent;
    CompanionLayerLook look;
    look.opacity = facts.figureWithheld || facts.mainFigureHidden ? 0.0 : facts.figureOpacity;
    look.zIndex = facts.companionRaised ? 8 : 0;
    look.interactionEnabled = interactive && !facts.figureWithheld;
    return look;
}

const DesktopVoicePillPlacement& VoicePillPlacement::placement(const DesktopVoicePillPlacement& spawn) const
{
    return m_frozen ? *m_frozen : spawn;
}

QPointF VoicePillPlacement::center(const DesktopVoicePillPlacement& spawn, const QSizeF& stageSize) const
{
    const QPointF p = placement(spawn).base + QPointF(m_dragOffset.width() + m_dragTranslation.width(),
                                                      m_dragOffset.height() + m_dragTranslation.height());
    return {clamp(p.x(), 92, stageSize.width() - 92), clamp(p.y(), 34, stageSize.height() - 34)};
}

bool VoicePillPlacement::growsTrailing(const DesktopVoicePillPlacement& spawn) const
{
    return placement(spawn).growsTrailing;
}

void VoicePillPlacement::appear(const DesktopVoicePillPlacement& spawn)
{
    if (!m_frozen)
        m_frozen = spawn;
}

void VoicePillPlacement::disappear()
{
    *this = VoicePillPlacement();
}

void VoicePillPlacement::dragChanged(const QSizeF& translation)
{
    m_dragTranslation = translation;
}

void VoicePillPlacement::dragEnded(const QSizeF& translation)
{
    m_dragOffset += translation;
    m_dragTranslation = QSizeF(0, 0);
}

} // namespace plumora::DesktopStageContent
