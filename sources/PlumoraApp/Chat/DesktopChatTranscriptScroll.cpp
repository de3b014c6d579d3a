#include "PlumoraApp/Chat/DesktopChatTranscriptScroll.h"

#include "PlumoraAppSupport/Published.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace plumora {

DesktopChatTranscriptScroll::DesktopChatTranscriptScroll(Clock& clock, QObject* parent)
    : QObject(parent), m_idleReset(clock)
{
}

DesktopChatTranscriptScroll::~DesktopChatTranscriptScroll() = default;

double DesktopChatTranscriptScroll::scrollThumbHeight() const
{
    const double h = m_layoutHeight;
    const double c = m_contentHeight;
    if (c <= h + 1)
        return 0;
    return std::max(42.0, h * std::min(1.0, h / std::max(c, 1.0)));
}

double DesktopChatTranscriptScroll::scrollThumbOffsetY() const
{
    const double h = m_layoutHeight;
    const double c = m_contentHeight;
    if (c <= h + 1)
        return 0;
    const double fraction = std::clamp(m_offset / std::max(c - h, 1.0), 0.0, 1.0);
    return fraction * std::max(h - scrollThumbHeight(), 0.0);
}

double DesktopChatTranscriptScroll::affordanceThumbHeight() const
{
    const double h = m_layoutHeight;
    if (m_contentHeight > h + 1)
        return scrollThumbHeight();
    return std::min(std::max(h - 16, 46.0), std::max(0.34 * h, 46.0));
}

double DesktopChatTranscriptScroll::affordanceThumbOffsetY() const
{
    const double h = m_layoutHeight;
    if (m_contentHeight > h + 1)
        return scrollThumbOffsetY();
    return std::max(h - affordanceThumbHeight() - 8, 8.0);
}

void DesktopChatTranscriptScroll::updateGeometry(double offset, double contentHeight, double viewportHeight)
{
    const bool offsetSame = offset == m_offset;
    const bool viewportSame = viewportHeight == m_viewportHeight;
    const double clampedOffset = std::max(offset, 0.0);
    const bool changed = clampedOffset != m_offset || contentHeight != m_contentHeight;
    m_offset = clampedOffset;
    m_contentHeight = contentHeight;
    m_viewportHeight = viewportHeight;
    if (changed)
        Q_EMIT geometryChanged();
    // Content that only grows (a streamed line wrapping) leaves the decision as it was: the
    // events that follow the newest message decide whether to scroll.
    if (offsetSame && viewportSame && contentHeight > viewportHeight + 1)
        return;
    setNearBottom(contentHeight - viewportHeight - clampedOffset <= nearBottomDistance);
}

void DesktopChatTranscriptScroll::setScrollPhaseActive(bool active)
{
    m_idleReset.stop();
    if (active) {
        setUserScrolling(true);
        return;
    }
    m_idleReset.start(std::chrono::milliseconds(150), [this] { setUserScrolling(false); });
}

void DesktopChatTranscriptScroll::viewAppeared()
{
    requestScroll(false);
}

void DesktopChatTranscriptScroll::viewDisappeared()
{
    m_idleReset.stop();
}

void DesktopChatTranscriptScroll::jumpToLatest()
{
    requestScroll(true);
}

void DesktopChatTranscriptScroll::messagesChanged(bool empty, bool lastIsFromUser)
{
    const bool jumpShown = showsJumpToLatest();
    m_hasMessages = !empty;
    if (jumpShown != showsJumpToLatest())
        Q_EMIT showsJumpToLatestChanged();
    if (m_userScrolling)
        return;
    if (!empty && lastIsFromUser) {
        setNearBottom(true);
        requestScroll(false);
    } else if (m_nearBottom) {
        requestScroll(false);
    }
}

void DesktopChatTranscriptScroll::runChipShownChanged()
{
    if (!m_userScrolling && m_nearBottom)
        requestScroll(false);
}

void DesktopChatTranscriptScroll::layoutHeightChanged(double height)
{
    const bool changed = height != m_layoutHeight;
    m_layoutHeight = height;
    if (!changed)
        return;
    Q_EMIT geometryChanged();
    if (m_nearBottom)
        requestScroll(false);
}

void DesktopChatTranscriptScroll::activityIndicatorShown(bool lastIsFromUser)
{
    if (m_userScrolling || !(lastIsFromUser || m_nearBottom))
        return;
    requestScroll(false);
    // The row appears with a transition: once it has its height, scroll again.
    QMetaObject::invokeMethod(
        this,
        [guard = QPointer<DesktopChatTranscriptScroll>(this)] {
            if (guard && !guard->m_userScrolling)
                guard->requestScroll(false);
        },
        Qt::QueuedConnection);
}

void DesktopChatTranscriptScroll::setNearBottom(bool nearBottom)
{
    const bool jumpShown = showsJumpToLatest();
    if (!published::assignValue(m_nearBottom, nearBottom))
        return;
    Q_EMIT isNearBottomChanged();
    if (jumpShown != showsJumpToLatest())
        Q_EMIT showsJumpToLatestChanged();
}

void DesktopChatTranscriptScroll::setUserScrolling(bool scrolling)
{
    if (published::assignValue(m_userScrolling, scrolling))
        Q_EMIT isUserScrollingChanged();
}

void DesktopChatTranscriptScroll::requestScroll(bool animated)
{
    Q_EMIT scrollToBottomRequested(animated);
}

} // namespace plumora
