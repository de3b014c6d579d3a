// A friend's emoji on Demo's desktop: when Maren sends one, Demo's running program claims it on
// their friendship's channel, where Demo's other machines would hear it; with a second machine of
// Demo's on line, both claims reach the channel and the stronger one is left to present it.

#include "Journeys/BackendJourney.h"

#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include <thread>

namespace plumora::testing {
namespace {

PlumoraFriendEmoji fireEmoji()
{
    return *PlumoraFriendEmojiCatalog::emojiWithSymbol(QStringLiteral("🔥"));
}

class EmojiJourney : public BackendJourney
{
protected:
    void befriendMaren()
    {
        m_demoElsewhere = std::make_unique<ScriptedFriend>(
            backend(), m_clock, ScriptedFriend::Account{m_account.email, m_account.password, {}});
        m_maren = std::make_unique<ScriptedFriend>(
            backend(), m_clock,
            ScriptedFriend::Account{QStringLiteral("maren@fablewisp.local"), QStringLiteral("maren-secret-7"),
                                    QStringLiteral("Maren")});
        m_demoElsewhere->signUpOrIn();
        m_maren->signUpOrIn();
        m_friendship = m_maren->befriend(*m_demoElsewhere);
    }
    // The claims Maren's program heard for a message, in order.
    std::vector<PlumoraFriendLiveEmojiClaim> claimsHeardByMaren(const QUuid& message)
    {
        std::vector<PlumoraFriendLiveEmojiClaim> claims;
        for (const PlumoraFriendLiveUpdate& update : m_maren->liveUpdates())
            if (const auto* claim = std::get_if<PlumoraFriendLiveEmojiClaim>(&update.value);
                claim && claim->messageID == message)
                claims.push_back(*claim);
        return claims;
    }
    QUuid marenSendsFire()
    {
        // A one-second cooldown, so the journey can send again soon.
        const PlumoraFriendEmojiDeliveryResult sent = m_maren->sendEmoji(m_friendship, fireEmoji(), 1);
        EXPECT_TRUE(sent.emojiRecorded && sent.messageID);
        return sent.messageID.value_or(QUuid());
    }

    std::unique_ptr<ScriptedFriend> m_demoElsewhere;
    std::unique_ptr<ScriptedFriend> m_maren;
    QUuid m_friendship;
};

TEST_F(EmojiJourney, MarensFireIsClaimedByDemosProgramAndBySecondMachineOnTheirChannel)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    befriendMaren();
    m_maren->startRuntime();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, false)) << "Maren's runtime did not start";
    // Demo's program loads the friends, and joins their channel, when Demo opens the panel.
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, true)) << "Demo's program never came on line";

    const QUuid first = marenSendsFire();
    ASSERT_TRUE(waitUntil([&] { return !claimsHeardByMaren(first).empty(); }, stepTimeout))
        << "Demo's program published no claim on their channel";
    const PlumoraFriendLiveEmojiClaim programs = claimsHeardByMaren(first).front();
    EXPECT_EQ(programs.friendshipID, m_friendship);
    EXPECT_EQ(programs.priority, 1) << "Maren's chat is not on Demo's screen";

    // Demo's second machine hears the next emoji too and bids for it with Maren's chat open.
    m_demoElsewhere->startRuntime();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const QUuid second = marenSendsFire();
    const auto delivered = m_demoElsewhere->waitForEmojiDelivery(m_friendship);
    ASSERT_TRUE(delivered && delivered->messageID == second) << "the second machine never heard the emoji";
    const QUuid elsewhere = QUuid::createUuid();
    m_demoElsewhere->publishClaim(m_friendship, second, elsewhere, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            bool fromProgram = false;
            bool fromElsewhere = false;
            for (const PlumoraFriendLiveEmojiClaim& claim : claimsHeardByMaren(second)) {
                fromElsewhere |= claim.claimantSessionID == elsewhere && claim.priority == 0;
                fromProgram |= claim.claimantSessionID == programs.claimantSessionID;
            }
            return fromProgram && fromElsewhere;
        },
        stepTimeout))
        << "both claims did not reach the channel";
}

} // namespace
} // namespace plumora::testing
