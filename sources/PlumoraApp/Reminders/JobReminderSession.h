#pragma once

#include "PlumoraApp/Reminders/JobReminder.h"
#include "PlumoraApp/Reminders/JobReminderFile.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <variant>

namespace plumora {

class PlumoraDiagnosticsStore;
class UnpromptedCompanionTurn;
class UserStateModel;
struct UnpromptedTurnRequest;

// The reminders the user scheduled through the chat, kept per user in "job-reminders.json"
// (read anew by every operation, so the file is the only store), and their delivery: every 30 s
// the earliest due reminder of the signed-in user becomes one short companion line, asked of the
// chat model as a turn the companion started, when the companion may speak up. A one-shot
// reminder is removed once delivered and a repeating one moves on from the delivery time; an
// empty or failed reply tries again 5 minutes later. Main thread.
class JobReminderSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the reminders composition")
    // A reminder's line is being produced.
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // Changes after every save that reached the write; views re-read the list then.
    Q_PROPERTY(quint64 revision READ revision NOTIFY revisionChanged)

public:
    enum class Phase { idle, generating };
    Q_ENUM(Phase)

    enum class CreateError {
        // No signed-in user.
        notSignedIn,
        // The user already has the most reminders allowed.
        tooMany,
        // No first fire time and no usable repeat interval.
        invalidSchedule,
        // The reminder could not be written.
        writeFailed
    };
    enum class UpdateError { notFound, invalidSchedule, writeFailed };
    enum class CancelResult { removed, notFound, writeFailed };

    static constexpr int maximumPerUser = 20;
    static constexpr double tickIntervalSeconds = 30;
    static constexpr double retryDelaySeconds = 300;
    static constexpr double previewFallbackSeconds = 30;
    static constexpr auto diagnosticsCategory = "proactivity";

    struct Parts
    {
        Clock& clock;
        // Whose reminders the operations see.
        const UserStateModel& userState;
        // The application-support folder that holds the file.
        QString folder;
        UnpromptedCompanionTurn& turn;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit JobReminderSession(Parts parts, QObject* parent = nullptr);
    ~JobReminderSession() override;

    // The signed-in user's reminders in stored order; empty for a guest.
    std::vector<JobReminder> jobs() const;
    std::variant<JobReminder, CreateError> create(const QString& prompt, std::optional<QDateTime> fireAt,
                                                  std::optional<std::int64_t> repeatEveryMinutes,
                                                  const QDateTime& now);
    // Applies each given value; a changed schedule is worked out anew from `now`.
    std::variant<JobReminder, UpdateError> update(const QUuid& id, std::optional<QString> prompt,
                                                  std::optional<QDateTime> fireAt,
                                                  std::optional<std::int64_t> repeatEveryMinutes,
                                                  const QDateTime& now);
    CancelResult cancel(const QUuid& id);
    // The settings list's Delete.
    Q_INVOKABLE bool cancelReminder(const QUuid& id) { return cancel(id) == CancelResult::removed; }

    Phase phase() const { return m_phase; }
    quint64 revision() const { return m_revision; }
    const QString& storePath() const { return m_file.path(); }

    // Starts (or restarts) the 30-second tick.
    void startTimer();
    // One scheduling pass at `now`: starts the earliest due reminder when the companion may
    // speak up.
    void tick(const QDateTime& now);

Q_SIGNALS:
    void phaseChanged();
    void revisionChanged();

private:
    // Replaces the signed-in user's list; false when it was not written. Without a user
    // nothing is written.
    bool save(const std::vector<JobReminder>& list);
    std::optional<QString> userKey() const;
    bool canFireNow() const;
    void fire(const JobReminder& job);
    QCoro::Task<> runRequest(TaskContext context, UnpromptedTurnRequest request, JobReminder job,
                             QString prompt);
    QCoro::Task<> deliver(UnpromptedTurnRequest request, JobReminder job, QString shown, QString spoken);
    void postpone(const JobReminder& job, const UnpromptedTurnRequest& request);
    void finalizeAfterFire(const JobReminder& job, const QDateTime& now);
    void record(const QString& message, const JobReminder& job, const std::optional<QString>& errorKind = {},
                const std::optional<QString>& error = {});
    void setPhase(Phase phase);

    Parts m_parts;
    JobReminderFile m_file;
    Phase m_phase = Phase::idle;
    quint64 m_revision = 0;
    ClockTimer m_timer;
    TaskHandle m_requestTask;
};

// The prompt a due reminder sends to the chat model.
QString jobReminderPrompt(const QString& reminderPrompt);

} // namespace plumora
