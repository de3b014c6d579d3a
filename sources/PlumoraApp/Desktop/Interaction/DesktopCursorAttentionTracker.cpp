#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

namespace plumora {

DesktopCursorAttentionTracker::DesktopCursorAttentionTracker(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_timer(parts.clock)
{
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this, [this] { updateSampling(); });
    // The open menu and a petting act on time passing: they are followed with steady samples.
    connect(&m_parts.stage, &DesktopStageModel::desktopActionMenuVisibleChanged, this, [this] {
        if (m_sampling)
            follow();
    });
    if (m_parts.pointer)
        connect(m_parts.pointer, &PointerSource::moved, this, [this] {
            if (m_sampling)
                follow();
        });
}

DesktopCursorAttentionTracker::~DesktopCursorAttentionTracker() = default;

void DesktopCursorAttentionTracker::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    updateSampling();
    Q_EMIT activeChanged();
}

bool DesktopCursorAttentionTracker::companionOnStage() const
{
    return m_parts.scene.selectedPack() != nullptr;
}

bool DesktopCursorAttentionTracker::followsMotion() const
{
    return m_parts.pointer && m_parts.pointer->reportsMotion();
}

void DesktopCursorAttentionTracker::updateSampling()
{
    const bool sampling = m_active && companionOnStage();
    if (sampling == m_sampling)
        return;
    m_sampling = sampling;
    if (!sampling) {
        m_timer.stop();
        deliver(std::nullopt);
        return;
    }
    m_lastMoveAt = m_parts.clock.monotonicNow();
    m_timer.startRepeating(seconds(1.0 / samplesPerSecond), [this] { sampleTick(); });
    updateAttention();
}

void DesktopCursorAttentionTracker::follow()
{
    m_lastMoveAt = m_parts.clock.monotonicNow();
    // The next sample comes on the running schedule, or one period after the first move.
    if (!m_timer.isActive())
        m_timer.startRepeating(seconds(1.0 / samplesPerSecond), [this] { sampleTick(); });
}

void DesktopCursorAttentionTracker::sampleTick()
{
    updateAttention();
    if (!followsMotion() || m_parts.stage.desktopActionMenuVisible() ||
        m_parts.patting.desktopPattingPhase() != DesktopPattingPhase::idle)
        return;
    if (m_parts.clock.monotonicNow() - m_lastMoveAt >= seconds(settleSeconds))
        m_timer.stop();
}

void DesktopCursorAttentionTracker::setStageSize(QSizeF size)
{
    if (size == m_stageSize)
        return;
    m_stageSize = size;
    Q_EMIT stageSizeChanged();
}

void DesktopCursorAttentionTracker::setAvatarSize(QSizeF size)
{
    if (size == m_avatarSize)
        return;
    m_avatarSize = size;
    Q_EMIT avatarSizeChanged();
}

void DesktopCursorAttentionTracker::setExclusionRects(std::vector<QRectF> rects)
{
    if (rects == m_exclusionRects)
        return;
    m_exclusionRects = std::move(rects);
    Q_EMIT exclusionRectsChanged();
}

QVariantList DesktopCursorAttentionTracker::exclusionRectList() const
{
    QVariantList list;
    for (const QRectF& rect : m_exclusionRects)
        list.append(rect);
    return list;
}

void DesktopCursorAttentionTracker::setExclusionRectList(const QVariantList& rects)
{
    std::vector<QRectF> converted;
    for (const QVariant& rect : rects)
        if (rect.canConvert<QRectF>())
            converted.push_back(rect.toRectF());
    setExclusionRects(std::move(converted));
}

std::optional<QPointF> DesktopCursorAttentionTracker::currentMouseStagePoint() const
{
    if (!m_parts.screens || !m_parts.pointer)
        return std::nullopt;
    // Gaze and petting measure against the screen the figure lives on.
    const QList<ScreenInfo> screens = m_parts.screens->screens();
    std::optional<ScreenInfo> screen;
    if (const auto& display = m_parts.stage.desktopCurrentDisplay())
        screen = ScreenGeometry::screenForDisplayID(*display, screens);
    if (!screen)
        screen = ScreenGeometry::preferredScreen(screens);
    if (!screen)
        return std::nullopt;
    const QRectF& frame = screen->visibleFrame;
    const QPointF location = m_parts.pointer->location();
    // The frame's last column and row lie just inside its right and bottom edges.
    if (location.x() < frame.left() || location.x() >= frame.right() || location.y() < frame.top() ||
        location.y() >= frame.bottom())
        return std::nullopt;
    return location - frame.topLeft();
}

void DesktopCursorAttentionTracker::updateAttention()
{
    std::optional<QPointF> point = currentMouseStagePoint();
    if (point)
        for (const QRectF& rect : m_exclusionRects)
            if (rect.contains(*point)) {
                point.reset();
                break;
            }
    deliver(point);
}

void DesktopCursorAttentionTracker::deliver(const std::optional<QPointF>& point)
{
    m_parts.patting.updateDesktopOrbitalPatting(point, m_stageSize, m_avatarSize);
    m_parts.attention.updateDesktopCursorAttention(point, m_stageSize, m_avatarSize);
}

} // namespace plumora
