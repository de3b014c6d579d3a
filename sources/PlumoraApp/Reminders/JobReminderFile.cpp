#include "PlumoraApp/Reminders/JobReminderFile.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QFile>

namespace plumora {

struct JobReminderFile::Contents
{
    // The file's bytes; none when there is no file or it cannot be opened.
    std::optional<QByteArray> raw;
    // The top-level object as read; empty when the file is missing or not a JSON object.
    Json object = Json::object();
    // What could not be read, for the warning; empty when everything read.
    QString problem;
};

JobReminderFile::JobReminderFile(QString folder, PlumoraDiagnosticsStore* diagnostics)
    : m_folder(std::move(folder)), m_path(QDir(m_folder).filePath(QLatin1String(fileName))),
      m_diagnostics(diagnostics)
{
}

JobReminderFile::Contents JobReminderFile::load() const
{
    Contents contents;
    QFile file(m_path);
    if (!file.exists())
        return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.problem = QStringLiteral("cannot open the file: ") + file.errorString();
        return contents;
    }
    contents.raw = file.readAll();
    // The problem names where the file went wrong, never what it holds: the parser's and the
    // readers' own messages quote the text they met (a prompt, a user key).
    Json parsed;
    try {
        parsed = parseJson(*contents.raw);
    } catch (const JsonDecodeError&) {
        contents.problem = QStringLiteral("malformed JSON");
        return contents;
    }
    if (!parsed.is_object()) {
        contents.problem = QStringLiteral("expected an object");
        return contents;
    }
    contents.object = std::move(parsed);
    for (const auto& [key, value] : contents.object.items()) {
        try {
            JobReminderCoding::decodeList(value);
        } catch (const JsonDecodeError& error) {
            contents.problem =
                QStringLiteral("a reminder does not read at ") + QString::fromStdString(error.path());
            break;
        }
    }
    return contents;
}

std::vector<JobReminder> JobReminderFile::read(const QString& userKey) const
{
    const Contents contents = load();
    const auto found = contents.object.find(userKey.toStdString());
    if (found == contents.object.end())
        return {};
    try {
        return JobReminderCoding::decodeList(*found);
    } catch (const JsonDecodeError&) {
        return {};
    }
}

std::optional<IoError> JobReminderFile::write(const QString& userKey, const std::vector<JobReminder>& list)
{
    Contents contents = load();
    Json entry = Json::array();
    for (const JobReminder& reminder : list)
        entry.push_back(JobReminderCoding::encode(reminder));

    std::optional<IoError> failure;
    if (!QDir().mkpath(m_folder))
        failure = IoError(m_folder, QStringLiteral("cannot create the folder"));
    if (!failure && contents.raw && !contents.problem.isEmpty())
        failure = keepUnreadableCopy(*contents.raw, contents.problem);
    if (!failure) {
        contents.object[userKey.toStdString()] = std::move(entry);
        // The object's members come out in sorted order at every level.
        const std::string text = contents.object.dump(2) + "\n";
        failure = writeFileAtomically(m_path, QByteArrayView(text.data(), qsizetype(text.size())));
    }
    if (failure)
        record(QStringLiteral("job_reminder_store_write_failed"), QString::fromStdString(failure->what()));
    return failure;
}

std::optional<IoError> JobReminderFile::keepUnreadableCopy(const QByteArray& raw, const QString& problem)
{
    const QString base = m_path + QStringLiteral(".unreadable");
    for (int index = 1;; ++index) {
        const QString candidate = index == 1 ? base : base + QLatin1Char('.') + QString::number(index);
        QFile existing(candidate);
        if (!existing.exists()) {
            record(QStringLiteral("job_reminder_store_unreadable"), problem);
            return writeFileAtomically(candidate, raw);
        }
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == raw)
            return std::nullopt;
    }
}

void JobReminderFile::record(const QString& message, const QString& error)
{
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QLatin1String(diagnosticsCategory),
                              message, DiagnosticsMetadata{{QStringLiteral("error"), error}});
}

} // namespace plumora
