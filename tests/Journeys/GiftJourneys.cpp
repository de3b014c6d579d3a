// A friend's gift: once Demo's program has listed the gift Maren sent, its delivery holds the
// desktop, and sending the companion to the top panel is refused until the delivery is done.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {
namespace {

// The program talks to a backend the test holds, named in the user's runtime configuration, so
// that Maren, scripted on the same backend, can befriend Demo and send the daily gift.
class GiftJourney : public Journey
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        ASSERT_TRUE(m_backend.server().isListening());
        ASSERT_TRUE(QDir().mkpath(applicationSupport()));
        QFile config(applicationSupport() + QStringLiteral("/runtime-config.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const Json fields = {{"supabaseURL", m_backend.baseUrl().toString().toStdString()},
                             {"supabasePublishableKey", TestBackend::publishableKey}};
        config.write(QByteArray::fromStdString(fields.dump()));
    }

    BackendConfiguration backend() const
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{m_backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        return configuration;
    }
    std::size_t giftListings() const
    {
        return m_backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_pending_friend_gifts")).size();
    }

    TestBackend m_backend;
    RealClock m_clock;
};

TEST_F(GiftJourney, AGiftBeingDeliveredKeepsTheCompanionOnTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ScriptedFriend demo(backend(), m_clock, ScriptedFriend::Account{m_account.email, m_account.password, {}});
    ScriptedFriend maren(backend(), m_clock,
                         ScriptedFriend::Account{QStringLiteral("maren@fablewisp.local"),
                                                 QStringLiteral("maren-secret-7"), QStringLiteral("Maren")});
    demo.signUpOrIn();
    maren.signUpOrIn();
    const QUuid friendship = maren.befriend(demo);
    ASSERT_TRUE(maren.sendGift(friendship).giftRecorded);
    // The program looks at its gifts every 15 s: the first look after the send lists Maren's,
    // and by the one after it that answer has long been applied.
    const std::size_t before = giftListings();
    ASSERT_TRUE(waitUntil([&] { return giftListings() >= before + 2; }, stepTimeout))
        << "the program never listed its gifts";

    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"),
                             QStringLiteral("Finish the gift delivery before moving Mochi to the nook.")))
        << "the companion was let go to the top panel mid-delivery";
}

} // namespace
} // namespace plumora::testing
