#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class UserCalendar;

// The day-done note's "3h 30m until reset" line: worked out when the note shows and again every
// 30 seconds on the injected clock while it stays shown. Main thread.
class DailyQuestsCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the quests card")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The note is on screen; the line ticks only then.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    static constexpr auto redrawInterval = std::chrono::seconds(30);

    // Both outlive the countdown.
    struct Parts
    {
        Clock& clock;
        // The user's time zone, whose midnight the line counts down to.
        const UserCalendar& calendar;
    };

    explicit DailyQuestsCountdown(const Parts& parts, QObject* parent = nullptr);

    QString text() const { return m_text; }
    bool active() const { return m_timer.isActive(); }
    void setActive(bool active);

Q_SIGNALS:
    void textChanged();
    void activeChanged();

private:
    void redraw();

    Clock& m_clock;
    const UserCalendar& m_calendar;
    ClockTimer m_timer;
    QString m_text;
};

} // namespace plumora
