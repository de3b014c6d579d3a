#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class ProgressionModel;

// The water reminder's three-hour baseline and its bubble: confirming the daily mission it names
// while the bubble is up, for 45 s after the last `present` unless the user answers. Every
// presentation and reset starts a new generation, so an older auto-dismiss never closes a later
// bubble. Main thread.
class WaterReminderSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the reminders composition")
    Q_PROPERTY(bool confirming READ confirming NOTIFY phaseChanged)
    Q_PROPERTY(QString missionID READ missionID NOTIFY phaseChanged)

public:
    static constexpr double autoDismissSeconds = 45;

    // Both outlive the session.
    struct Parts
    {
        Clock& clock;
        ProgressionModel& progression;
    };

    explicit WaterReminderSession(Parts parts, QObject* parent = nullptr);
    ~WaterReminderSession() override;

    bool confirming() const { return m_missionID.has_value(); }
    // The mission the bubble asks about; empty while idle.
    QString missionID() const { return m_missionID.value_or(QString()); }
    QDateTime lastReminderAt() const { return m_lastReminderAt; }
    void setLastReminderAt(const QDateTime& at) { m_lastReminderAt = at; }
    bool hasBaseline() const { return m_lastReminderAt.isValid(); }

    void present(const QString& missionID);
    // "I drank": completes the mission the bubble names, then closes.
    Q_INVOKABLE void confirm();
    // "Not now", a companion swap, sign-out.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void phaseChanged();

private:
    void setMission(const std::optional<QString>& missionID);

    ProgressionModel& m_progression;
    std::optional<QString> m_missionID;
    quint64 m_generation = 0;
    QDateTime m_lastReminderAt;
    // Declared last: its task reads the state above.
    SerialTask m_autoDismiss;
};

} // namespace plumora
