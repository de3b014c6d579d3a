#include "PlumoraApp/Reminders/JobReminderSession.h"

#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

// The file writes four-digit years: a time past them could be written but never read back.
bool writable(const QDateTime& date)
{
    return date.isValid() && date.toUTC().date().year() >= 1 && date.toUTC().date().year() <= 9999;
}

QDateTime afterMinutes(const QDateTime& from, std::int64_t minutes)
{
    return from.addSecs(minutes * 60);
}

// An interval whose next time, counted from `now`, can be stored: the seconds fit a signed
// 64-bit integer and the date stays within the file's years.
bool intervalFits(std::optional<std::int64_t> minutes, const QDateTime& now)
{
    return !minutes || *minutes < 1 ||
           (*minutes <= maximumRepeatEveryMinutes && writable(afterMinutes(now, *minutes)));
}

QDateTime afterSeconds(const QDateTime& from, double seconds)
{
    return from.addMSecs(qint64(seconds * 1000));
}

} // namespace

QString jobReminderPrompt(const QString& reminderPrompt)
{
    return QStringLiteral(
               "My scheduled reminder is due \u2014 the thing I asked you to remind me about: \"") +
           reminderPrompt +
           QStringLiteral(
               "\". Nudge me about it right now the way a friend would, one short line in your own "
               "words. Never just repeat my words back.");
}

JobReminderSession::JobReminderSession(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_file(m_parts.folder, m_parts.diagnostics),
      m_timer(m_parts.clock)
{
}

JobReminderSession::~JobReminderSession()
{
    m_timer.stop();
}

std::optional<QString> JobReminderSession::userKey() const
{
    return m_parts.userState.stateUserKey();
}

// The store.

std::vector<JobReminder> JobReminderSession::jobs() const
{
    const std::optional<QString> key = userKey();
    return key ? m_file.read(*key) : std::vector<JobReminder>();
}

bool JobReminderSession::save(const std::vector<JobReminder>& list)
{
    const std::optional<QString> key = userKey();
    if (!key)
        return false;
    const bool written = !m_file.write(*key, list);
    ++m_revision;
    Q_EMIT revisionChanged();
    return written;
}

std::variant<JobReminder, JobReminderSession::CreateError>
JobReminderSession::create(const QString& prompt, std::optional<QDateTime> fireAt,
                           std::optional<std::int64_t> repeatEveryMinutes, const QDateTime& now)
{
    if (!userKey())
        return CreateError::notSignedIn;
    if (!intervalFits(repeatEveryMinutes, now) || (fireAt && !writable(*fireAt)))
        return CreateError::invalidSchedule;
    QDateTime next;
    if (fireAt)
        next = *fireAt;
    else if (repeatEveryMinutes && *repeatEveryMinutes >= 1)
        next = afterMinutes(now, *repeatEveryMinutes);
    else
        return CreateError::invalidSchedule;
    std::vector<JobReminder> list = jobs();
    if (list.size() >= std::size_t(maximumPerUser))
        return CreateError::tooMany;
    const JobReminder reminder{.id = QUuid::createUuid(),
                               .prompt = prompt,
                               .fireAt = fireAt,
                               .repeatEveryMinutes = repeatEveryMinutes,
                               .createdAt = now,
                               .lastFiredAt = std::nullopt,
                               .nextFireAt = next};
    list.push_back(reminder);
    if (!save(list))
        return CreateError::writeFailed;
    return reminder;
}

std::variant<JobReminder, JobReminderSession::UpdateError>
JobReminderSession::update(const QUuid& id, std::optional<QString> prompt, std::optional<QDateTime> fireAt,
                           std::optional<std::int64_t> repeatEveryMinutes, const QDateTime& now)
{
    std::vector<JobReminder> list = jobs();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const JobReminder& job) { return job.id == id; });
    if (found == list.end())
        return UpdateError::notFound;
    if (!intervalFits(repeatEveryMinutes, now) || (fireAt && !writable(*fireAt)))
        return UpdateError::invalidSchedule;
    JobReminder changed = *found;
    if (prompt)
        changed.prompt = *prompt;
    if (repeatEveryMinutes)
        changed.repeatEveryMinutes = repeatEveryMinutes;
    if (fireAt)
        changed.fireAt = fireAt;
    if (fireAt || repeatEveryMinutes) {
        if (fireAt)
            changed.nextFireAt = *fireAt;
        else if (changed.isRepeating())
            changed.nextFireAt = afterMinutes(now, *changed.repeatEveryMinutes);
        else
            return UpdateError::invalidSchedule;
    }
    *found = changed;
    if (!save(list))
        return UpdateError::writeFailed;
    return changed;
}

JobReminderSession::CancelResult JobReminderSession::cancel(const QUuid& id)
{
    std::vector<JobReminder> list = jobs();
    const auto removed = std::erase_if(list, [&](const JobReminder& job) { return job.id == id; });
    if (removed == 0)
        return CancelResult::notFound;
    return save(list) ? CancelResult::removed : CancelResult::writeFailed;
}

// Scheduling.

void JobReminderSession::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void JobReminderSession::startTimer()
{
    QPointer<JobReminderSession> self(this);
    m_timer.startRepeating(seconds(tickIntervalSeconds), [self] {
        if (self)
            self->tick(self->m_parts.clock.now());
    });
}

void JobReminderSession::tick(const QDateTime& now)
{
    if (m_phase != Phase::idle)
        return;
    const std::vector<JobReminder> list = jobs();
    const JobReminder* earliest = nullptr;
    for (const JobReminder& job : list) {
        // Strictly earlier only: among equal times the one stored first wins.
        if (job.nextFireAt <= now && (!earliest || job.nextFireAt < earliest->nextFireAt))
            earliest = &job;
    }
    if (earliest && canFireNow())
        fire(*earliest);
}

bool JobReminderSession::canFireNow() const
{
    return m_phase == Phase::idle && !m_parts.turn.conversationPending() &&
           m_parts.turn.deliveryGuardsClear();
}

void JobReminderSession::fire(const JobReminder& job)
{
    const std::optional<UnpromptedTurnRequest> request = m_parts.turn.prepare();
    if (!request)
        return;
    setPhase(Phase::generating);
    m_parts.turn.takeInterlock(*request);
    QPointer<JobReminderSession> self(this);
    m_requestTask = startTask(m_parts.clock, this, QStringLiteral("job reminder request"),
                              [self, request = *request, job](TaskContext context) -> QCoro::Task<> {
                                  if (!self)
                                      co_return;
                                  // Named before the co_await: GCC 12 mishandles temporaries made for the
                                  // arguments of a co_await call.
                                  QString prompt = jobReminderPrompt(job.prompt);
                                  co_await self->runRequest(context, request, job, std::move(prompt));
                              });
    m_parts.turn.setActiveTask(*request, m_requestTask);
}

QCoro::Task<> JobReminderSession::runRequest(TaskContext context, UnpromptedTurnRequest request,
                                             JobReminder job, QString prompt)
{
    QPointer<JobReminderSession> self(this);
    UnpromptedCompanionTurn& turn = m_parts.turn;
    CompanionChatTurnRequest turnRequest =
        UnpromptedCompanionTurn::checkInRequest(request, std::move(prompt), turn.recentHistory());
    const UnpromptedTurnReply reply = co_await turn.streamReply(context, request, std::move(turnRequest));
    if (!self)
        co_return;
    if (reply.superseded) {
        setPhase(Phase::idle);
        co_return;
    }
    if (reply.error) {
        turn.releaseInterlock();
        setPhase(Phase::idle);
        postpone(job, request);
        record(QStringLiteral("job_reminder_skipped_error"), job,
               UnpromptedCompanionTurn::errorKind(reply.error),
               UnpromptedCompanionTurn::errorDescription(reply.error));
        co_return;
    }
    if (reply.shown.isEmpty()) {
        turn.releaseInterlock();
        setPhase(Phase::idle);
        postpone(job, request);
        record(QStringLiteral("job_reminder_skipped_empty"), job);
        co_return;
    }
    if (!turn.deliveryGuardsClear()) {
        turn.releaseInterlock();
        setPhase(Phase::idle);
        record(QStringLiteral("job_reminder_skipped_guard"), job);
        co_return;
    }
    co_await deliver(request, job, reply.shown, reply.spoken);
}

QCoro::Task<> JobReminderSession::deliver(UnpromptedTurnRequest request, JobReminder job, QString shown,
                                          QString spoken)
{
    QPointer<JobReminderSession> self(this);
    const bool stored = co_await m_parts.turn.deliver(request, shown, spoken);
    if (!self)
        co_return;
    if (!stored)
        record(QStringLiteral("job_reminder_append_rejected"), job);
    singleShot(m_parts.clock, seconds(previewFallbackSeconds), this, [self, shown] {
        if (self)
            self->m_parts.turn.archivePreviewIfShowing(shown);
    });
    // A user who signed out or changed meanwhile keeps the list as it was.
    if (m_parts.turn.sameUser(request))
        finalizeAfterFire(job, m_parts.clock.now());
    record(QStringLiteral("job_reminder_sent"), job);
    setPhase(Phase::idle);
}

void JobReminderSession::postpone(const JobReminder& job, const UnpromptedTurnRequest& request)
{
    if (!m_parts.turn.sameUser(request))
        return;
    std::vector<JobReminder> list = jobs();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const JobReminder& j) { return j.id == job.id; });
    if (found == list.end())
        return;
    found->nextFireAt = afterSeconds(m_parts.clock.now(), retryDelaySeconds);
    save(list);
}

void JobReminderSession::finalizeAfterFire(const JobReminder& job, const QDateTime& now)
{
    std::vector<JobReminder> list = jobs();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const JobReminder& j) { return j.id == job.id; });
    if (found == list.end())
        return;
    if (!found->isRepeating()) {
        list.erase(found);
    } else {
        // From the delivery, not from the time that was due: missed periods are not made up.
        found->lastFiredAt = now;
        found->nextFireAt = afterMinutes(now, *found->repeatEveryMinutes);
    }
    save(list);
}

void JobReminderSession::record(const QString& message, const JobReminder& job,
                                const std::optional<QString>& errorKind, const std::optional<QString>& error)
{
    if (!m_parts.diagnostics)
        return;
    DiagnosticsMetadata metadata{
        {QStringLiteral("repeating"), job.isRepeating() ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("job_count"), QString::number(jobs().size())}};
    if (errorKind)
        metadata[QStringLiteral("error_kind")] = *errorKind;
    if (error)
        metadata[QStringLiteral("error")] = *error;
    m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QLatin1String(diagnosticsCategory), message,
                                metadata);
}

} // namespace plumora
