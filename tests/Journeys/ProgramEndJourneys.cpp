// How the program ends when nobody chose Quit: a crash leaves its report, which the next launch
// finds and tells of; a closed terminal quits it cleanly, with a line in the journal saying why.

#include "Journeys/Journey.h"

#include <QDir>

#include <algorithm>
#include <csignal>

namespace plumora::testing {
namespace {

const QString recoveredMessage = QStringLiteral("Recovered diagnostics from a previous unexpected exit");

std::optional<JournalEvent> findEvent(const std::vector<JournalEvent>& events, const QString& message)
{
    const auto found = std::find_if(events.begin(), events.end(),
                                    [&](const JournalEvent& event) { return event.message == message; });
    return found == events.end() ? std::nullopt : std::optional(*found);
}

TEST_F(Journey, ACrashLeavesItsReportAndTheNextLaunchTellsOfIt)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(endWithSignal(SIGSEGV), QProcess::CrashExit);
    const QStringList notes =
        QDir(applicationSupport() + QStringLiteral("/CrashNotes")).entryList({QStringLiteral("*.crash")});
    ASSERT_EQ(notes.size(), 1) << "the crash left no note: " << notes.join(QLatin1Char(' ')).toStdString();

    ASSERT_NO_FATAL_FAILURE(launch());
    // The crashed launch's journal stays the open one until the new launch has recovered it.
    EXPECT_TRUE(waitForEventWith(recoveredMessage, "copiedCrashReportCount", "1"))
        << "the next launch did not tell of the crash and its report";
}

TEST_F(Journey, ClosingTheTerminalItRunsInQuitsCleanlyAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(endWithSignal(SIGHUP), QProcess::NormalExit);
    const std::optional<JournalEvent> quitting =
        findEvent(m_journal->events(), QStringLiteral("Quitting on a signal"));
    ASSERT_TRUE(quitting) << "no line in the journal says why the program ended";
    EXPECT_EQ(quitting->metadata.value("signal", std::string()), "SIGHUP");

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(findEvent(m_journal->events(), recoveredMessage)) << "a clean quit was taken for a crash";
}

} // namespace
} // namespace plumora::testing
