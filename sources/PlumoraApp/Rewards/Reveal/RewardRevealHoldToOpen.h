#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The press-and-hold that opens a reward box: a press starts the hold, letting go early ends it
// with nothing opened, and a hold kept for `holdDuration` opens the box. Timed on the injected
// clock. Its owner enables it only while a box waits to be opened. Main thread.
class RewardRevealHoldToOpen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the reveal's overlay model")
    // The box is being held and not opened yet.
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)
    // A press starts a hold.
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    // How long the hold lasts; the view fills its ring over this time.
    Q_PROPERTY(int holdMilliseconds READ holdMilliseconds CONSTANT)

public:
    static constexpr Duration holdDuration = std::chrono::milliseconds(800);

    explicit RewardRevealHoldToOpen(Clock& clock, QObject* parent = nullptr);

    bool holding() const { return m_holding; }
    bool enabled() const { return m_enabled; }
    int holdMilliseconds() const;
    // Disabling ends a hold in progress as a release would.
    void setEnabled(bool enabled);

    Q_INVOKABLE void press();
    Q_INVOKABLE void release();

Q_SIGNALS:
    void holdingChanged();
    void enabledChanged();
    // A hold began.
    void started();
    // The hold ended before it was complete.
    void cancelled();
    // The hold was kept to its end; the box opens.
    void opened();

private:
    void complete();
    void setHolding(bool holding);

    ClockTimer m_timer;
    bool m_holding = false;
    bool m_enabled = false;
};

} // namespace plumora
