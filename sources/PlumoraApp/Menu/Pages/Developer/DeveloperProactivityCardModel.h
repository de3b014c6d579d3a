#pragma once

#include "PlumoraApp/Reminders/ProactivityConditions.h"

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class ProactivityCheckInSession;

// The developer tab's "Proactivity" card: the check-in session's send conditions, read once a
// second while the card is on screen (each reading also samples the user's presence), and the
// two buttons that force a check-in from either source. Main thread.
class DeveloperProactivityCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // The view sets it while the card shows; the readings run only then.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString pillTitle READ pillTitle NOTIFY conditionsChanged)
    Q_PROPERTY(bool featureEnabled READ featureEnabled NOTIFY conditionsChanged)
    Q_PROPERTY(QString gap READ gap NOTIFY conditionsChanged)
    Q_PROPERTY(QString inputPause READ inputPause NOTIFY conditionsChanged)
    Q_PROPERTY(QString arrival READ arrival NOTIFY conditionsChanged)
    Q_PROPERTY(QString cap READ cap NOTIFY conditionsChanged)
    Q_PROPERTY(QString status READ status NOTIFY conditionsChanged)
    Q_PROPERTY(QString guards READ guards NOTIFY conditionsChanged)

public:
    struct Parts
    {
        Clock& clock;
        ProactivityCheckInSession& session;
    };

    explicit DeveloperProactivityCardModel(const Parts& parts, QObject* parent = nullptr);

    bool active() const { return m_timer.isActive(); }
    void setActive(bool active);

    QString pillTitle() const;
    bool featureEnabled() const { return m_state.featureEnabled; }
    QString gap() const;
    QString inputPause() const;
    QString arrival() const;
    QString cap() const;
    QString status() const;
    QString guards() const;
    // The last reading.
    const ProactivityConditionState& conditions() const { return m_state; }

    Q_INVOKABLE void forceScreenshotCheckIn();
    Q_INVOKABLE void forceMemoryCheckIn();

Q_SIGNALS:
    void activeChanged();
    void conditionsChanged();

private:
    void refresh();

    Parts m_parts;
    ClockTimer m_timer;
    ProactivityConditionState m_state;
};

} // namespace plumora
