#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace plumora::testing {

// One line of a launch's "events.ndjson".
struct JournalEvent
{
    // As the program wrote it: UTC, to the second.
    QString timestamp;
    QString level;
    QString category;
    QString message;
    Json metadata;
};

// The program's diagnostics journal as it sits in the application-support folder: one folder
// per launch under "Diagnostics/Sessions", each with its "events.ndjson". Read from the files
// every time, so it sees what the running program has written so far.
//
// A wait looks only at what was written since the current step began (beginStep), so a step
// never passes on an event an earlier step caused; after a relaunch, the new launch's events
// all count.
class JourneyJournal
{
public:
    explicit JourneyJournal(QString applicationSupport);

    // The events written from now on are the current step's.
    void beginStep();

    // The launches' session folders, oldest first.
    QStringList sessions() const;
    // The open launch's session (the marker names it), else the newest.
    std::optional<QString> latestSession() const;
    // The events of one launch (the latest when none is named).
    std::vector<JournalEvent> events(std::optional<QString> session = std::nullopt) const;
    // Waits (running the event loop) until the latest launch has an event that `matches`,
    // written since the current step began.
    std::optional<JournalEvent> waitFor(const std::function<bool(const JournalEvent&)>& matches,
                                        std::chrono::milliseconds timeout) const;
    // The same, for an event whose message contains `text` (in `category` when given).
    std::optional<JournalEvent> waitForMessage(const QString& text, std::chrono::milliseconds timeout,
                                               const QString& category = {}) const;
    // The latest launch's lines, for a failure's message.
    QString describe() const;

private:
    // The latest launch's events from the current step on.
    std::vector<JournalEvent> stepEvents() const;

    QString m_root;
    struct Mark
    {
        QString session;
        std::size_t events = 0;
    };
    std::optional<Mark> m_stepBegan;
};

} // namespace plumora::testing
