// The local backend answers on a thread of its own: while it waits on its database, the
// program's main thread goes on drawing the companion and answering the person.

#include "Journeys/Journey.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace plumora::testing {
namespace {

// How long another program holds the account database's write lock: longer than the main
// thread's heartbeat may miss (MainLoopStallLog::stallAfter, two seconds), shorter than the
// backend's own wait for the lock (five seconds), so the sign-up goes through once it is let go.
constexpr std::chrono::milliseconds databaseHeldFor = 4s;

// What the main thread's heartbeat writes when its timers stopped or it slept.
bool slowBackendJourneyMainThreadStalled(const QString& output)
{
    return output.contains(QLatin1String("the main thread's timers have not run for")) ||
           output.contains(QLatin1String("the main thread has slept"));
}

class SlowBackendJourney : public Journey
{
};

// Another program (a database browser, a backup) holds the account database while the person
// creates their account: the sign-up waits for it, and meanwhile the main thread's timers, which
// draw the companion and the panel, keep running.
TEST_F(SlowBackendJourney, TheMainThreadKeepsRunningWhileTheBackendWaitsForItsDatabase)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const qsizetype outputBefore = programOutput().size();
    const QString connection = QStringLiteral("slow-backend-journey");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(localBackendDatabase());
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery hold(database);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE"))) << hold.lastError().text().toStdString();

        ASSERT_NO_FATAL_FAILURE(signUp());
        EXPECT_FALSE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in"), databaseHeldFor))
            << "the sign-up did not wait for the database";
        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK"))) << hold.lastError().text().toStdString();
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);

    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not go through once the database was let go";
    const QString meanwhile = programOutput().mid(outputBefore);
    EXPECT_FALSE(slowBackendJourneyMainThreadStalled(meanwhile)) << meanwhile.right(4000).toStdString();

    // The session's SIGTERM ends the backend's thread with the program, cleanly.
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
} // namespace plumora::testing
