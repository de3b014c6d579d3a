#include "PlumoraApp/Tools/JobReminderToolAdapter.h"

#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/Reminders/JobReminderSession.h"
#include "PlumoraApp/Tools/FlexibleDateParse.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// A fire time may lie this far in the past: the model's "now" is a little old by the time it
// calls.
constexpr qint64 pastToleranceSeconds = 60;

MacAgentToolResult answer(bool ok, const char* status, const QString& summary,
                          std::map<QString, QString> data = {})
{
    return MacAgentToolResult{ok, QString::fromLatin1(status), summary, std::move(data), {}};
}

MacAgentToolResult missingSchedule()
{
    return answer(false, "missing_parameter",
                  QStringLiteral("Provide fireAtISO, repeatEveryMinutes, or both."));
}

MacAgentToolResult notFound()
{
    return answer(false, "failed",
                  QStringLiteral("No scheduled reminder with that id — it may have already fired."));
}

MacAgentToolResult writeFailed()
{
    return answer(false, "failed", QStringLiteral("I couldn't save that reminder — try again."));
}

std::optional<QString> trimmedPrompt(const Json& parameters)
{
    std::optional<QString> prompt = textParameter(parameters, "prompt");
    if (!prompt)
        return std::nullopt;
    const QString trimmed = prompt->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> fireAtText(const Json& parameters)
{
    std::optional<QString> text = textParameter(parameters, "fireAtISO");
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QUuid> jobIdParameter(const Json& parameters)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const std::optional<QString> text = textParameter(parameters, "jobId");
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(*text);
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

JobReminderToolAdapter::JobReminderToolAdapter(Parts parts)
    : m_session(parts.session), m_clock(parts.clock), m_formatter(parts.formatter)
{
}

std::optional<std::int64_t> JobReminderToolAdapter::intParameter(const Json& parameters, const char* key)
{
    if (!parameters.is_object())
        return std::nullopt;
    const auto found = parameters.find(key);
    if (found == parameters.end())
        return std::nullopt;
    if (found->is_number_integer()) {
        if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        const double value = std::trunc(found->get<double>());
        // 2^63 is the first double past the range; NaN fails both tests.
        if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (found->is_string()) {
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = QString::fromStdString(found->get<std::string>());
        if (!integer.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

QCoro::Task<MacAgentToolResult> JobReminderToolAdapter::execute(Json parameters)
{
    const QString action = textParameter(parameters, "action").value_or(QStringLiteral("create"));
    if (action == u"create")
        co_return createJob(parameters);
    if (action == u"list")
        co_return listJobs();
    if (action == u"update")
        co_return updateJob(parameters);
    if (action == u"cancel")
        co_return cancelJob(parameters);
    co_return answer(false, "invalid_parameters", QStringLiteral("Unknown action: ") + action + u'.');
}

MacAgentToolResult JobReminderToolAdapter::createJob(const Json& parameters)
{
    const std::optional<QString> prompt = trimmedPrompt(parameters);
    if (!prompt)
        return answer(false, "missing_parameter", QStringLiteral("No reminder prompt provided."));
    const QDateTime now = m_clock.now();
    std::optional<QDateTime> fireAt;
    if (const std::optional<QString> text = fireAtText(parameters)) {
        fireAt = parseFlexibleDate(*text, now, QTimeZone::systemTimeZone());
        if (!fireAt)
            return answer(false, "failed", QStringLiteral("Invalid date format: ") + *text);
    }
    const std::optional<std::int64_t> interval = intParameter(parameters, "repeatEveryMinutes");
    if (interval && *interval < 1)
        return answer(false, "invalid_parameters", QStringLiteral("repeatEveryMinutes must be at least 1."));
    if (!fireAt && !interval)
        return missingSchedule();
    if (fireAt && !interval && fireAt->secsTo(now) > pastToleranceSeconds)
        return answer(false, "invalid_parameters", QStringLiteral("That time is in the past."));

    const auto created = m_session.create(*prompt, fireAt, interval, now);
    if (const auto* job = std::get_if<JobReminder>(&created))
        return answer(true, "completed", confirmation(*job), {{QStringLiteral("jobId"), idText(job->id)}});
    switch (std::get<JobReminderSession::CreateError>(created)) {
    case JobReminderSession::CreateError::notSignedIn:
        return answer(false, "needs_sign_in",
                      QStringLiteral("Scheduled reminders need the user to be signed in."));
    case JobReminderSession::CreateError::tooMany:
        return answer(false, "failed",
                      QStringLiteral("There are too many scheduled reminders already — cancel one first."));
    case JobReminderSession::CreateError::invalidSchedule:
        return missingSchedule();
    case JobReminderSession::CreateError::writeFailed:
        return writeFailed();
    }
    return writeFailed();
}

MacAgentToolResult JobReminderToolAdapter::listJobs() const
{
    std::vector<JobReminder> jobs = m_session.jobs();
    if (jobs.empty())
        return answer(true, "completed", QStringLiteral("No scheduled reminders."),
                      {{QStringLiteral("count"), QStringLiteral("0")}});
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const JobReminder& a, const JobReminder& b) { return a.nextFireAt < b.nextFireAt; });
    std::map<QString, QString> data{{QStringLiteral("count"), QString::number(jobs.size())}};
    QStringList lines;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        const JobReminder& job = jobs[index];
        const QString number = QString::number(index + 1);
        const QString schedule = job.isRepeating()
                                     ? QStringLiteral("every %1 min, next").arg(*job.repeatEveryMinutes)
                                     : QStringLiteral("once at");
        lines << number + QStringLiteral(") \"") + job.prompt + QStringLiteral("\" — ") + schedule + u' ' +
                     m_formatter.format(job.nextFireAt);
        data[QStringLiteral("job_") + number + QStringLiteral("_id")] = idText(job.id);
    }
    return answer(true, "completed",
                  QString::number(jobs.size()) + QStringLiteral(" scheduled: ") +
                      lines.join(QStringLiteral("; ")) +
                      QStringLiteral(". Cancel with the matching job_N_id."),
                  std::move(data));
}

MacAgentToolResult JobReminderToolAdapter::updateJob(const Json& parameters)
{
    const std::optional<QUuid> id = jobIdParameter(parameters);
    if (!id)
        return answer(false, "missing_parameter",
                      QStringLiteral("No valid jobId provided — call list first."));
    const std::optional<QString> prompt = trimmedPrompt(parameters);
    const QDateTime now = m_clock.now();
    std::optional<QDateTime> fireAt;
    if (const std::optional<QString> text = fireAtText(parameters)) {
        fireAt = parseFlexibleDate(*text, now, QTimeZone::systemTimeZone());
        if (!fireAt)
            return answer(false, "failed", QStringLiteral("Invalid date format: ") + *text);
        if (fireAt->secsTo(now) > pastToleranceSeconds)
            return answer(false, "invalid_parameters", QStringLiteral("That time is in the past."));
    }
    const std::optional<std::int64_t> interval = intParameter(parameters, "repeatEveryMinutes");
    if (interval && *interval < 1)
        return answer(false, "invalid_parameters", QStringLiteral("repeatEveryMinutes must be at least 1."));
    if (!prompt && !fireAt && !interval)
        return answer(
            false, "missing_parameter",
            QStringLiteral("Nothing to change — provide prompt, fireAtISO, or repeatEveryMinutes."));

    const auto updated = m_session.update(*id, prompt, fireAt, interval, now);
    if (const auto* job = std::get_if<JobReminder>(&updated))
        return answer(true, "completed", QStringLiteral("Updated. ") + confirmation(*job),
                      {{QStringLiteral("jobId"), idText(job->id)}});
    switch (std::get<JobReminderSession::UpdateError>(updated)) {
    case JobReminderSession::UpdateError::notFound:
        return notFound();
    case JobReminderSession::UpdateError::invalidSchedule:
        return answer(false, "invalid_parameters", QStringLiteral("repeatEveryMinutes must be at least 1."));
    case JobReminderSession::UpdateError::writeFailed:
        return writeFailed();
    }
    return writeFailed();
}

MacAgentToolResult JobReminderToolAdapter::cancelJob(const Json& parameters)
{
    const std::optional<QUuid> id = jobIdParameter(parameters);
    if (!id)
        return answer(false, "missing_parameter",
                      QStringLiteral("No valid jobId provided — call list first."));
    switch (m_session.cancel(*id)) {
    case JobReminderSession::CancelResult::removed:
        return answer(true, "completed", QStringLiteral("Cancelled that reminder."));
    case JobReminderSession::CancelResult::notFound:
        return notFound();
    case JobReminderSession::CancelResult::writeFailed:
        return writeFailed();
    }
    return writeFailed();
}

QString JobReminderToolAdapter::confirmation(const JobReminder& job) const
{
    const QString date = m_formatter.format(job.nextFireAt);
    if (!job.isRepeating())
        return QStringLiteral("Scheduled for ") + date + u'.';
    return QStringLiteral("Scheduled — repeating every %1 min, first at ").arg(*job.repeatEveryMinutes) +
           date + u'.';
}

} // namespace plumora
