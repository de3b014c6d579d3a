#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;

// Whether anyone is looking at the menu panel: it holds the keyboard focus or the pointer is over
// it, or one of them was within `lookAwayDelay`, or the panel has just shown. A panel no one looks
// at holds its moving looks still (the header's video): a signed-out panel stays up for as long
// as the program runs, and would otherwise draw its frames for no one. The panel's window tells it
// what it knows.
class MenuPanelAttention : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // No one has looked at the panel for `lookAwayDelay`: its video holds on the picture it shows.
    Q_PROPERTY(bool unattended READ isUnattended NOTIFY unattendedChanged)

public:
    // Long enough for a glance elsewhere (another window, the pointer crossing the screen) not to
    // stop the video under the person's eyes.
    static constexpr Duration lookAwayDelay = std::chrono::seconds(10);

    explicit MenuPanelAttention(Clock& clock, QObject* parent = nullptr);

    bool isUnattended() const { return m_unattended; }

    // The panel shows: it counts as looked at, and the wait starts again.
    void panelShown();
    // The panel's window gained or lost the keyboard focus.
    void setFocused(bool focused);
    // The pointer entered or left the panel's window.
    void setPointerOver(bool over);

Q_SIGNALS:
    void unattendedChanged();

private:
    void lookedAt();
    void setUnattended(bool unattended);

    ClockTimer m_lookAway;
    bool m_focused = false;
    bool m_pointerOver = false;
    bool m_unattended = false;
};

} // namespace plumora
