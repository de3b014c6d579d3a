#pragma once

// The job reminders over a whole desktop chat turn: the real session, file and unprompted turn
// on the desktop chat's real parts (chat model, history, conversation service against the
// loopback backend), a virtual clock and the Sim input idle time.

#include "../Desktop/Chat/DesktopChatTurnFixture.h"

#include "PlumoraApp/Reminders/JobReminderSession.h"
#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {

inline QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

class JobReminderTest : public DesktopChatTurnTest
{
protected:
    JobReminderTest() { inputIdle.simulateInput(); }

    QString filePath() const
    {
        return QDir(home.paths().applicationSupport()).filePath("job-reminders.json");
    }
    Json fileJson() const
    {
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly))
            return Json();
        return parseJson(file.readAll());
    }
    void writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(home.paths().applicationSupport());
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    JobReminder created(const QString& prompt, std::optional<QDateTime> fireAt,
                        std::optional<std::int64_t> repeat = std::nullopt)
    {
        auto result = reminders.create(prompt, fireAt, repeat, clock.now());
        EXPECT_TRUE(std::holds_alternative<JobReminder>(result));
        return std::holds_alternative<JobReminder>(result) ? std::get<JobReminder>(result) : JobReminder{};
    }

    // The reminders' events, by message.
    std::vector<RecordedDiagnostic> proactivityEvents(const QString& message = {}) const
    {
        std::vector<RecordedDiagnostic> found;
        for (const RecordedDiagnostic& event : sink.events) {
            if (event.category == QLatin1String("proactivity") &&
                (message.isEmpty() || event.message == message))
                found.push_back(event);
        }
        return found;
    }
    std::vector<RecordedRequest> chatRequests() const { return backend.requestsTo("/functions/v1/ai-chat"); }
    bool waitForIdle()
    {
        return waitUntil([&] { return reminders.phase() == JobReminderSession::Phase::idle; });
    }

    SimInputIdleSource inputIdle{clock};
    UnpromptedCompanionTurn unprompted{{.clock = clock,
                                        .chat = chat,
                                        .scene = scene,
                                        .stage = stage,
                                        .turn = controller,
                                        .speaker = host,
                                        .speakingPose = host,
                                        .userState = userState,
                                        .inputIdle = inputIdle,
                                        .session = &session,
                                        .conversation = &service}};
    JobReminderSession reminders{{.clock = clock,
                                  .userState = userState,
                                  .folder = home.paths().applicationSupport(),
                                  .turn = unprompted,
                                  .diagnostics = &diagnostics}};
};

} // namespace plumora::testing
