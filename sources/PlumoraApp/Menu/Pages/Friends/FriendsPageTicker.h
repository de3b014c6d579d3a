#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;

// The friends page's one second hand: `now` moves once a second on the injected clock while the
// page can be seen, and the countdowns, gift tiles, emoji button and picker are functions of it,
// so a tick re-evaluates those bindings and rebuilds no row. Main thread.
class FriendsPageTicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    explicit FriendsPageTicker(Clock& clock, QObject* parent = nullptr);

    QDateTime now() const { return m_now; }
    // Ticks while running; starting reads the clock at once.
    void setRunning(bool running);
    bool running() const { return m_timer.isActive(); }
    // Reads the clock now (a send just started a cooldown).
    void tick();

Q_SIGNALS:
    void nowChanged();

private:
    Clock& m_clock;
    QDateTime m_now;
    ClockTimer m_timer;
};

} // namespace plumora
