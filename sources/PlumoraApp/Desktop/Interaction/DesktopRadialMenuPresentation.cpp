#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"

#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"

#include <algorithm>

namespace plumora {

const QStringList& DesktopRadialMenuPresentation::revealOrder()
{
    static const QStringList order = {QStringLiteral("chat"), QStringLiteral("camera"),
                                      QStringLiteral("menu"), QStringLiteral("mute_audio"),
                                      QStringLiteral("nook")};
    return order;
}

DesktopRadialMenuPresentation::DesktopRadialMenuPresentation(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_nookPress(new DesktopRadialHoldPress(clock, this))
{
}

DesktopRadialMenuPresentation::~DesktopRadialMenuPresentation()
{
    for (Clock::TimerId id : m_timers)
        m_clock.cancel(id);
}

void DesktopRadialMenuPresentation::syncRadialMenuPresentation(bool isVisible, bool guest, bool reduceMotion)
{
    const std::uint64_t generation = ++m_generation;
    if (m_menuVisible != isVisible || m_reduceMotion != reduceMotion) {
        m_menuVisible = isVisible;
        m_reduceMotion = reduceMotion;
        Q_EMIT menuVisibleChanged();
    }
    if (guest) {
        setMounted(isVisible);
        const QStringList ids = isVisible ? QStringList{QStringLiteral("profile")} : QStringList{};
        if (ids != m_visibleIDs) {
            m_visibleIDs = ids;
            Q_EMIT radialVisibleIDsChanged();
        }
        if (!isVisible)
            clearHover();
        return;
    }

    const double step = reduceMotion ? 0 : revealStepSeconds;
    if (isVisible) {
        setMounted(true);
        if (!m_visibleIDs.isEmpty()) {
            m_visibleIDs.clear();
            Q_EMIT radialVisibleIDsChanged();
        }
        for (qsizetype i = 0; i < revealOrder().size(); ++i) {
            const QString id = revealOrder().at(i);
            after(double(i) * step, [this, generation, id] {
                if (m_generation != generation || !m_menuVisible || m_visibleIDs.contains(id))
                    return;
                m_visibleIDs.append(id);
                Q_EMIT radialVisibleIDsChanged();
            });
        }
        return;
    }

    clearHover();
    for (qsizetype i = 0; i < revealOrder().size(); ++i) {
        const QString id = revealOrder().at(revealOrder().size() - 1 - i);
        after(double(i) * step, [this, generation, id] {
            if (m_generation != generation || m_menuVisible || !m_visibleIDs.removeOne(id))
                return;
            Q_EMIT radialVisibleIDsChanged();
        });
    }
    after(reduceMotion ? reducedMotionUnmountDelaySeconds : unmountDelaySeconds, [this, generation] {
        if (m_generation == generation && !m_menuVisible)
            setMounted(false);
    });
}

void DesktopRadialMenuPresentation::updateRadialHoverTitle(const QString& sourceID, const QString& title)
{
    if (!title.isEmpty()) {
        if (m_hoverSourceID == sourceID && m_hoverTitle == title)
            return;
        m_hoverSourceID = sourceID;
        m_hoverTitle = title;
        Q_EMIT radialHoverStateChanged();
        return;
    }
    // A late end of hover from one control leaves another control's label alone.
    if (m_hoverSourceID == sourceID)
        clearHover();
}

QVariantList DesktopRadialMenuPresentation::exclusionRects(const QVariantMap& positions, bool guest) const
{
    const QStringList ids =
        guest ? QStringList{QStringLiteral("profile")}
              : QStringList{QStringLiteral("mute_audio"), QStringLiteral("camera"), QStringLiteral("chat"),
                            QStringLiteral("menu"), QStringLiteral("nook")};
    std::vector<QPointF> centres;
    for (const QString& id : ids)
        centres.push_back(positions.value(id).toPointF());
    QVariantList rects;
    for (const QRectF& rect : DesktopCursorAttentionExclusionPolicy::actionMenuExclusionRects(centres))
        rects.append(rect);
    return rects;
}

void DesktopRadialMenuPresentation::setMounted(bool mounted)
{
    if (m_mounted == mounted)
        return;
    m_mounted = mounted;
    Q_EMIT radialMenuMountedChanged();
}

void DesktopRadialMenuPresentation::clearHover()
{
    if (!m_hoverSourceID && !m_hoverTitle)
        return;
    m_hoverSourceID.reset();
    m_hoverTitle.reset();
    Q_EMIT radialHoverStateChanged();
}

void DesktopRadialMenuPresentation::after(double secondsLater, std::function<void()> step)
{
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = m_clock.schedule(seconds(secondsLater), [this, id, step = std::move(step)] {
        std::erase(m_timers, *id);
        step();
    });
    m_timers.push_back(*id);
}

// The hold press.

DesktopRadialHoldPress::DesktopRadialHoldPress(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock)
{
}

DesktopRadialHoldPress::~DesktopRadialHoldPress()
{
    if (m_timer)
        m_clock.cancel(*m_timer);
}

void DesktopRadialHoldPress::pressBegan()
{
    if (m_pressed)
        return;
    m_pressed = true;
    if (m_timer)
        m_clock.cancel(*m_timer);
    m_timer.reset();
    m_completed = false;
    m_progress = 0;
    m_previewVisible = false;
    m_startedAt = m_clock.monotonicNow();
    scheduleTick(++m_press);
    Q_EMIT holdStateChanged();
}

void DesktopRadialHoldPress::pressEnded()
{
    // A release without a press (the button was gone meanwhile) is no click.
    if (!m_pressed && !m_completed)
        return;
    const bool completed = m_completed;
    m_pressed = false;
    stopHold(true);
    if (!completed)
        Q_EMIT clicked();
}

void DesktopRadialHoldPress::disappeared()
{
    m_pressed = false;
    stopHold(true);
}

void DesktopRadialHoldPress::scheduleTick(std::uint64_t press)
{
    m_timer = m_clock.schedule(seconds(tickSeconds), [this, press] { tick(press); });
}

void DesktopRadialHoldPress::tick(std::uint64_t press)
{
    m_timer.reset();
    // A tick of an earlier press, or one after the release, does nothing.
    if (press != m_press || !m_pressed || m_completed)
        return;
    const double elapsed = std::chrono::duration<double>(m_clock.monotonicNow() - m_startedAt).count();
    m_progress = std::min(elapsed / holdSeconds, 1.0);
    if (elapsed >= previewAfterSeconds)
        m_previewVisible = true;
    if (m_progress >= 1) {
        m_completed = true;
        m_pressed = false;
        Q_EMIT held();
        stopHold(false);
        return;
    }
    Q_EMIT holdStateChanged();
    scheduleTick(press);
}

void DesktopRadialHoldPress::stopHold(bool resetCompletion)
{
    if (m_timer)
        m_clock.cancel(*m_timer);
    m_timer.reset();
    m_progress = 0;
    m_previewVisible = false;
    if (resetCompletion)
        m_completed = false;
    Q_EMIT holdStateChanged();
}

} // namespace plumora
