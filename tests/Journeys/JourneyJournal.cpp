#include "Journeys/JourneyJournal.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace plumora::testing {

JourneyJournal::JourneyJournal(QString applicationSupport)
    : m_root(std::move(applicationSupport) + QStringLiteral("/Diagnostics"))
{
}

QStringList JourneyJournal::sessions() const
{
    // Session folders are named by their start time first, so the name orders them.
    return QDir(m_root + QStringLiteral("/Sessions"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<QString> JourneyJournal::latestSession() const
{
    // The marker names the open session; two launches within a second would tie on the name.
    QFile marker(m_root + QStringLiteral("/current-session.json"));
    if (marker.open(QIODevice::ReadOnly)) {
        const Json state = Json::parse(marker.readAll().toStdString(), nullptr, false);
        if (state.is_object() && state.contains("sessionID"))
            return QString::fromStdString(state.value("sessionID", std::string()));
    }
    const QStringList all = sessions();
    if (all.isEmpty())
        return std::nullopt;
    return all.last();
}

std::vector<JournalEvent> JourneyJournal::events(std::optional<QString> session) const
{
    if (!session)
        session = latestSession();
    if (!session)
        return {};
    QFile file(m_root + QStringLiteral("/Sessions/") + *session + QStringLiteral("/events.ndjson"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<JournalEvent> events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The line being written may be cut short.
        const Json event = Json::parse(line.toStdString(), nullptr, false);
        if (!event.is_object())
            continue;
        events.push_back({QString::fromStdString(event.value("timestamp", std::string())),
                          QString::fromStdString(event.value("level", std::string())),
                          QString::fromStdString(event.value("category", std::string())),
                          QString::fromStdString(event.value("message", std::string())),
                          event.value("metadata", Json::object())});
    }
    return events;
}

void JourneyJournal::beginStep()
{
    const std::optional<QString> session = latestSession();
    m_stepBegan = session ? std::optional<Mark>(Mark{*session, events(session).size()}) : std::nullopt;
}

std::vector<JournalEvent> JourneyJournal::stepEvents() const
{
    const std::optional<QString> session = latestSession();
    std::vector<JournalEvent> all = events(session);
    if (m_stepBegan && session == m_stepBegan->session)
        all.erase(all.begin(), all.begin() + std::ptrdiff_t(std::min(m_stepBegan->events, all.size())));
    return all;
}

std::optional<JournalEvent> JourneyJournal::waitFor(const std::function<bool(const JournalEvent&)>& matches,
                                                    std::chrono::milliseconds timeout) const
{
    std::optional<JournalEvent> found;
    waitUntil(
        [&] {
            for (const JournalEvent& each : stepEvents())
                if (matches(each)) {
                    found = each;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::optional<JournalEvent> JourneyJournal::waitForMessage(const QString& text,
                                                           std::chrono::milliseconds timeout,
                                                           const QString& category) const
{
    return waitFor(
        [&](const JournalEvent& event) {
            return (category.isEmpty() || event.category == category) && event.message.contains(text);
        },
        timeout);
}

QString JourneyJournal::describe() const
{
    QString lines;
    for (const JournalEvent& each : events())
        lines += each.timestamp + QLatin1Char(' ') + each.category + QStringLiteral(": ") + each.message +
                 QStringLiteral(" ") + QString::fromStdString(each.metadata.dump()) + QLatin1Char('\n');
    return lines;
}

} // namespace plumora::testing
