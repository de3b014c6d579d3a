#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;

// Where the desktop chat transcript's scroll view stands and when it follows the newest
// message: the view reports its geometry and whether the user is scrolling, and the transcript
// model reports what changed; the part answers with `scrollToBottomRequested`. It also places
// the scroll affordance's thumb and shows the jump-to-latest button. Main thread.
class DesktopChatTranscriptScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the transcript model")
    // The newest message is in view (within 48 points of the end).
    Q_PROPERTY(bool isNearBottom READ isNearBottom NOTIFY isNearBottomChanged)
    // From the first movement of a scroll until 0.15 s after it comes to rest.
    Q_PROPERTY(bool isUserScrolling READ isUserScrolling NOTIFY isUserScrollingChanged)
    Q_PROPERTY(double scrollOffsetY READ scrollOffsetY NOTIFY geometryChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY geometryChanged)
    // The affordance's thumb, in the transcript's height: its length and its distance from the
    // top; at rest at the bottom of the track while nothing overflows.
    Q_PROPERTY(double affordanceThumbHeight READ affordanceThumbHeight NOTIFY geometryChanged)
    Q_PROPERTY(double affordanceThumbOffsetY READ affordanceThumbOffsetY NOTIFY geometryChanged)
    // The jump-to-latest button shows.
    Q_PROPERTY(bool showsJumpToLatest READ showsJumpToLatest NOTIFY showsJumpToLatestChanged)

public:
    static constexpr double nearBottomDistance = 48;
    static constexpr double idleResetSeconds = 0.15;

    explicit DesktopChatTranscriptScroll(Clock& clock, QObject* parent = nullptr);
    ~DesktopChatTranscriptScroll() override;

    bool isNearBottom() const { return m_nearBottom; }
    bool isUserScrolling() const { return m_userScrolling; }
    double scrollOffsetY() const { return m_offset; }
    double contentHeight() const { return m_contentHeight; }
    double affordanceThumbHeight() const;
    double affordanceThumbOffsetY() const;
    bool showsJumpToLatest() const { return m_hasMessages && !m_nearBottom; }

    // The overflowing thumb (0 while the content fits): max(42, h · min(1, h / C)) and its
    // offset along max(h − thumb, 0) by the scrolled fraction.
    double scrollThumbHeight() const;
    double scrollThumbOffsetY() const;

    // The view's scroll geometry: the content offset from the top, the content's height and the
    // viewport's. Growth of the content alone does not move `isNearBottom`.
    Q_INVOKABLE void updateGeometry(double offset, double contentHeight, double viewportHeight);
    // The user's scroll moves (a drag, a flick, a wheel) or came to rest.
    Q_INVOKABLE void setScrollPhaseActive(bool active);
    // The transcript came on screen, or left it.
    Q_INVOKABLE void viewAppeared();
    Q_INVOKABLE void viewDisappeared();
    // The jump-to-latest button was clicked.
    Q_INVOKABLE void jumpToLatest();
    // The browser agent's run chip came or went under the messages: a reader at the bottom
    // keeps seeing it.
    Q_INVOKABLE void runChipShownChanged();

    // What the transcript model reports.
    void messagesChanged(bool empty, bool lastIsFromUser);
    void layoutHeightChanged(double height);
    void activityIndicatorShown(bool lastIsFromUser);

Q_SIGNALS:
    // The view scrolls to its bottom anchor, eased over 0.22 s when `animated`.
    void scrollToBottomRequested(bool animated);
    void isNearBottomChanged();
    void isUserScrollingChanged();
    void geometryChanged();
    void showsJumpToLatestChanged();

private:
    void setNearBottom(bool nearBottom);
    void setUserScrolling(bool scrolling);
    void requestScroll(bool animated);

    ClockTimer m_idleReset;
    bool m_nearBottom = true;
    bool m_userScrolling = false;
    bool m_hasMessages = false;
    double m_offset = 0;
    double m_contentHeight = 0;
    double m_viewportHeight = 0;
    double m_layoutHeight = 0;
};

} // namespace plumora
