#include "PlumoraApp/Tools/NotificationSchedule.h"

#include "PlumoraApp/Tools/ToolsLogging.h"
#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/Notifications/UserNotifications.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace plumora {

namespace {

// Wakes at least this often, so a changed system clock or a long sleep is noticed.
constexpr double longestWaitSeconds = 3600;

Json encode(const ScheduledNotification& entry)
{
    return Json{{"identifier", entry.identifier.toStdString()},
                {"title", entry.title.toStdString()},
                {"body", entry.body.toStdString()},
                {"deliverAt", entry.deliverAt.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                {"playSound", entry.playSound}};
}

std::optional<ScheduledNotification> decode(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto found = value.find(key);
        if (found == value.end() || !found->is_string())
            return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    };
    const auto identifier = text("identifier");
    const auto title = text("title");
    const auto body = text("body");
    const auto deliverAt = text("deliverAt");
    const auto sound = value.find("playSound");
    if (!identifier || !title || !body || !deliverAt || sound == value.end() || !sound->is_boolean())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(*deliverAt, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return ScheduledNotification{*identifier, *title, *body, time.toUTC(), sound->get<bool>()};
}

void sortBySchedule(std::vector<ScheduledNotification>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.deliverAt < b.deliverAt; });
}

} // namespace

NotificationSchedule::NotificationSchedule(Parts parts)
    : m_parts(std::move(parts)), m_path(m_parts.folder + u'/' + QLatin1String(fileName)),
      m_timer(m_parts.clock)
{
}

QString NotificationSchedule::notificationKey(const QString& identifier)
{
    return QStringLiteral("plumora.scheduled-notification.") + identifier;
}

void NotificationSchedule::start()
{
    load();
    showDue();
}

void NotificationSchedule::load()
{
    m_entries.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTools) << "The notification schedule could not be opened:" << file.errorString();
        return;
    }
    const QByteArray raw = file.readAll();
    const Json contents = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (!contents.is_array()) {
        qCWarning(lcTools) << "The notification schedule is not a list; it is kept aside when next written";
        m_keepUnreadable = true;
        return;
    }
    for (const Json& value : contents) {
        if (auto entry = decode(value))
            m_entries.push_back(*entry);
        else
            m_keepUnreadable = true;
    }
    if (m_keepUnreadable)
        qCWarning(lcTools)
            << "Some scheduled notifications could not be read; the file is kept aside when next written";
    sortBySchedule(m_entries);
}

std::optional<IoError> NotificationSchedule::write(const std::vector<ScheduledNotification>& entries)
{
    if (!QDir().mkpath(m_parts.folder))
        return IoError(m_parts.folder, QStringLiteral("the folder could not be made"));
    if (m_keepUnreadable) {
        const QString aside = m_path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        if (!QFile::copy(m_path, aside))
            return IoError(aside, QStringLiteral("the unreadable schedule could not be kept"));
        m_keepUnreadable = false;
    }
    Json list = Json::array();
    for (const ScheduledNotification& entry : entries)
        list.push_back(encode(entry));
    return writeFileAtomically(m_path, QByteArray::fromStdString(list.dump()));
}

std::optional<IoError> NotificationSchedule::add(const QString& identifier, const QString& title,
                                                 const QString& body, const QDateTime& fireAt, bool playSound)
{
    const QDateTime now = m_parts.clock.now();
    const QDateTime deliverAt =
        fireAt > now ? fireAt.toUTC() : now.addMSecs(qint64(pastDelaySeconds * 1000)).toUTC();
    std::vector<ScheduledNotification> entries = m_entries;
    entries.push_back({identifier, title, body, deliverAt, playSound});
    sortBySchedule(entries);
    if (auto error = write(entries)) {
        qCWarning(lcTools) << "The notification could not be scheduled:" << error->what();
        return error;
    }
    m_entries = std::move(entries);
    arm();
    return std::nullopt;
}

void NotificationSchedule::showDue()
{
    const QDateTime now = m_parts.clock.now();
    std::vector<ScheduledNotification> due;
    std::vector<ScheduledNotification> waiting;
    for (const ScheduledNotification& entry : m_entries)
        (entry.deliverAt <= now ? due : waiting).push_back(entry);
    if (!due.empty()) {
        // Dropped from the file before it shows, so a crash never shows it twice.
        if (auto error = write(waiting))
            qCWarning(lcTools) << "The shown notifications stay in the schedule file:" << error->what();
        m_entries = std::move(waiting);
        for (const ScheduledNotification& entry : due)
            m_parts.notifications.show(UserNotification{notificationKey(entry.identifier), entry.title,
                                                        entry.body, entry.playSound});
    }
    arm();
}

void NotificationSchedule::arm()
{
    if (m_entries.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 untilNext = std::max<qint64>(0, m_parts.clock.now().msecsTo(m_entries.front().deliverAt));
    const double waitSeconds = std::min(double(untilNext) / 1000.0, longestWaitSeconds);
    m_timer.start(seconds(waitSeconds), [this] { showDue(); });
}

} // namespace plumora
