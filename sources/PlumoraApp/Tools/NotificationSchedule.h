#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Errors.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class UserNotifications;

// A notification the model asked for, waiting for its time.
struct ScheduledNotification
{
    QString identifier;
    QString title;
    QString body;
    // When it is shown; a time already past when it was asked for is one second later.
    QDateTime deliverAt;
    bool playSound = true;
    bool operator==(const ScheduledNotification&) const = default;
};

// The desktop's notification service shows a notification at once and cannot schedule one, so
// the program keeps the schedule itself: "scheduled-notifications.json" in application support,
// written atomically on every change, each entry shown at its time on the clock and then
// dropped. Entries that came due while the program was closed are shown once at the next
// start. Main thread.
class NotificationSchedule
{
public:
    static constexpr auto fileName = "scheduled-notifications.json";
    // A fire time that is now or past is shown this much later.
    static constexpr double pastDelaySeconds = 1;

    struct Parts
    {
        Clock& clock;
        UserNotifications& notifications;
        // The application-support folder; made on the first write.
        QString folder;
    };

    explicit NotificationSchedule(Parts parts);

    // Shows what came due while the program was closed, then waits for the next entry.
    void start();
    // Keeps the entry and shows it at `fireAt` (one second from now when that is not later).
    // The error, when the schedule could not be written: then nothing was scheduled.
    std::optional<IoError> add(const QString& identifier, const QString& title, const QString& body,
                               const QDateTime& fireAt, bool playSound);

    // What waits, soonest first.
    std::vector<ScheduledNotification> pending() const { return m_entries; }
    const QString& path() const { return m_path; }

    static QString notificationKey(const QString& identifier);

private:
    void load();
    std::optional<IoError> write(const std::vector<ScheduledNotification>& entries);
    void showDue();
    void arm();

    Parts m_parts;
    QString m_path;
    std::vector<ScheduledNotification> m_entries;
    // An unreadable file is kept beside the new one before it is first written over.
    bool m_keepUnreadable = false;
    ClockTimer m_timer;
};

} // namespace plumora
