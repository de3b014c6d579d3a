// A backend that is down when the program starts: the person stays signed in, and once the
// backend answers again the community chat goes live over the realtime socket without a restart.

#include "Journeys/BackendJourney.h"

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestBackend.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {
namespace {

// The community chat's realtime channel as the backend's hub names it.
const QString communityTopic = QStringLiteral("realtime:plumora-community-chat");

// The program's backend is the test's, so the test can take it away and bring it back on the
// same port.
class OfflineStartJourney : public BackendJourney
{
protected:
    bool waitForCommunityChannelJoined(std::chrono::milliseconds timeout)
    {
        return waitUntil([&] { return m_backend.realtime().activeJoins(communityTopic) > 0; }, timeout);
    }
};

TEST_F(OfflineStartJourney, ABackendDownAtLaunchGoesLiveOverTheRealtimeSocketOnceItIsUp)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(waitForCommunityChannelJoined(stepTimeout))
        << "with the backend up the community chat did not go live";
    ASSERT_NO_FATAL_FAILURE(quit());

    // Every connection to the backend is refused while the program starts.
    m_backend.stopRealtime();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForEvent(QStringLiteral("community"), QStringLiteral("community_chat_fetch_failed")))
        << "the community chat did not meet the backend being down";
    EXPECT_TRUE(waitForCompanion()) << "the stored session was not kept while the backend was down";
    const std::size_t socketsWhileDown = m_backend.server().webSocketConnections().size();
    EXPECT_EQ(m_backend.realtime().activeJoins(communityTopic), 0);

    m_backend.restartRealtime();
    // The waits between tries grow to at most 20 s; the bound is for a loaded machine.
    ASSERT_TRUE(waitForCommunityChannelJoined(launchTimeout))
        << "the community chat did not go live once the backend was back";
    EXPECT_GT(m_backend.server().webSocketConnections().size(), socketsWhileDown)
        << "no new realtime socket was opened";
    for (const QString& violation : m_backend.violations())
        ADD_FAILURE() << "protocol violation: " << violation.toStdString();
}

} // namespace
} // namespace plumora::testing
