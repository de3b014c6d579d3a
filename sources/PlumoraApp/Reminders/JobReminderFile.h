#pragma once

#include "PlumoraApp/Reminders/JobReminder.h"
#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class PlumoraDiagnosticsStore;

// "job-reminders.json": every user's reminders under their state user key. Each read decodes
// the file anew, user by user, so one user's damaged list never hides another's. A write
// replaces only the writer's entry: other users' entries go back exactly as they were read,
// and before anything that could not be read is written over, the file as it was is kept
// beside it ("job-reminders.json.unreadable", then ".unreadable.2", ...).
class JobReminderFile
{
public:
    static constexpr auto fileName = "job-reminders.json";
    static constexpr auto diagnosticsCategory = "proactivity";

    // `folder` is the application-support folder; it is made on the first write.
    JobReminderFile(QString folder, PlumoraDiagnosticsStore* diagnostics);

    const QString& path() const { return m_path; }

    // The user's list; empty when the file, the user's entry or any of its reminders cannot be
    // read.
    std::vector<JobReminder> read(const QString& userKey) const;
    // Replaces the user's entry (an empty list stays as an empty array). On a failed write the
    // old file is untouched; the failure is journalled as "job_reminder_store_write_failed" and
    // returned.
    std::optional<IoError> write(const QString& userKey, const std::vector<JobReminder>& list);

private:
    struct Contents;
    Contents load() const;
    // Keeps `raw` beside the file unless a copy with the same bytes is already there.
    std::optional<IoError> keepUnreadableCopy(const QByteArray& raw, const QString& problem);
    void record(const QString& message, const QString& error);

    QString m_folder;
    QString m_path;
    PlumoraDiagnosticsStore* m_diagnostics;
};

} // namespace plumora
