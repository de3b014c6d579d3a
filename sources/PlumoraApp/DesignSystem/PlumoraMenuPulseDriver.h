#pragma once

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

// The time a breathing status light draws at. While active it steps at most 20 times a second
// on the injected clock; inactive, or without a clock, it holds still and schedules nothing.
class PlumoraMenuPulseDriver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Where the time comes from; nothing moves while unset.
    Q_PROPERTY(plumora::PlumoraViewClock* clock READ clock WRITE setClock NOTIFY clockChanged)
    // Whether the light breathes.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Seconds since 2001-01-01 UTC at the current frame.
    Q_PROPERTY(double seconds READ seconds NOTIFY secondsChanged)

public:
    static constexpr double frameInterval = 0.05;

    explicit PlumoraMenuPulseDriver(QObject* parent = nullptr);
    ~PlumoraMenuPulseDriver() override;

    PlumoraViewClock* clock() const { return m_clock; }
    void setClock(PlumoraViewClock* clock);
    bool active() const { return m_active; }
    void setActive(bool active);
    double seconds() const { return m_seconds; }

Q_SIGNALS:
    void clockChanged();
    void activeChanged();
    void secondsChanged();

private:
    void restart();
    void tick();

    QPointer<PlumoraViewClock> m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_active = false;
    double m_seconds = 0;
};

} // namespace plumora
