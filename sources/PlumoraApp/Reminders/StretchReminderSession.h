#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class ProgressionModel;

// The stretch reminder's three-hour baseline and its confirmation bubble: `confirming` while
// the bubble is up, for 45 s after the last `present` unless the user answers. Every
// presentation and reset starts a new generation, so an older auto-dismiss never closes a later
// bubble. Main thread.
class StretchReminderSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the reminders composition")
    Q_PROPERTY(bool confirming READ confirming NOTIFY phaseChanged)

public:
    enum class Phase { idle, confirming };
    static constexpr double autoDismissSeconds = 45;

    // Both outlive the session.
    struct Parts
    {
        Clock& clock;
        ProgressionModel& progression;
    };

    explicit StretchReminderSession(Parts parts, QObject* parent = nullptr);
    ~StretchReminderSession() override;

    Phase phase() const { return m_phase; }
    bool confirming() const { return m_phase == Phase::confirming; }
    quint64 generation() const { return m_generation; }
    // The distant past until roaming first starts.
    QDateTime lastReminderAt() const { return m_lastReminderAt; }
    void setLastReminderAt(const QDateTime& at) { m_lastReminderAt = at; }
    bool hasBaseline() const { return m_lastReminderAt.isValid(); }

    void present();
    // "Yes, I stretched": records the stretch for today's quest, then closes.
    Q_INVOKABLE void confirm();
    // "Not yet", a companion swap, sign-out.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void phaseChanged();

private:
    void setPhase(Phase phase);

    Clock& m_clock;
    ProgressionModel& m_progression;
    Phase m_phase = Phase::idle;
    quint64 m_generation = 0;
    QDateTime m_lastReminderAt;
    // Declared last: its task reads the state above.
    SerialTask m_autoDismiss;
};

} // namespace plumora
