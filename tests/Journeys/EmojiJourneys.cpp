// A friend's emoji on Demo's desktop: when Maren sends one, Demo's running program claims it on
// their friendship's channel, where Demo's other machines would hear it; with a second machine of
// Demo's on line, both claims reach the channel and the stronger one is left to present it.

#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"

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

    // The overlay takes clicks at `point` (its input shape follows what it draws a moment later).
    bool waitUntilTheOverlayTakesClicksAt(QPoint point)
    {
        return waitUntil(
            [&] {
                const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
                if (!overlay)
                    return false;
                for (const QRect& each : m_screen->inputShape(*overlay))
                    if (each.contains(point))
                        return true;
                return false;
            },
            stepTimeout);
    }
    // Opens the desktop chat and chooses Maren in its title chip's list; the nook's bounds.
    std::optional<QRect> chatWithMaren()
    {
        const auto composer = openComposer();
        if (!composer)
            return std::nullopt;
        constexpr int nookWidth = 388;
        const QRect nook(composer->right() - nookWidth, composer->top(), nookWidth, composer->height());
        const QRect chipArea(nook.left(), nook.top(), 180, 90);
        QRect chipBounds;
        const QImage area = m_screen->grab(chipArea);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (qGray(area.pixel(x, y)) > 160)
                    chipBounds |= QRect(chipArea.x() + x, chipArea.y() + y, 1, 1);
        if (chipBounds.width() <= 30 || !waitUntilTheOverlayTakesClicksAt(chipBounds.center()))
            return std::nullopt;
        const QImage beforeList = m_screen->grab();
        m_hands->click(chipBounds.center());
        QRect list;
        const bool listed = waitUntil(
            [&] {
                const QImage now = m_screen->grab();
                list = QRect();
                for (int y = chipBounds.bottom() + 2; y < std::min(now.height(), chipBounds.bottom() + 200);
                     ++y)
                    for (int x = nook.left(); x < nook.left() + 240; ++x)
                        if (pixelChanged(beforeList.pixel(x, y), now.pixel(x, y)) &&
                            qGray(now.pixel(x, y)) > 200)
                            list |= QRect(x, y, 1, 1);
                return list.height() > 50;
            },
            stepTimeout);
        if (!listed)
            return std::nullopt;
        const int rows = std::max(2, int(std::lround((list.height() - 10) / 30.0)));
        const double rowHeight = double(list.height() - 12 - 2 * (rows - 1)) / rows;
        const QPoint maren(list.left() + 40, list.top() + 6 + int(rowHeight + 2 + rowHeight / 2));
        if (!waitUntilTheOverlayTakesClicksAt(maren))
            return std::nullopt;
        const Step step(*this);
        m_hands->click(maren);
        if (!waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Maren")))
            return std::nullopt;
        return *composer;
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

// Demo opens Maren's chat on the desktop, presses the smiley beside the field and picks the fire:
// the picker closes, the backend records the emoji and Maren hears it on their channel.
TEST_F(EmojiJourney, DemoSendsMarenAFireFromTheDesktopChatsEmojiPicker)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    befriendMaren();
    m_maren->startRuntime();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, false));
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, true)) << "Demo's program never came on line";
    const auto composer = chatWithMaren();
    ASSERT_TRUE(composer) << "the desktop chat did not open on Maren";
    // The smiley sits left of the send button at the bar's trailing end.
    const QPoint smiley(composer->right() - 82, composer->bottom() - 33);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(smiley)) << "the composer takes no clicks";
    const QRect pickerArea(composer->right() - 260, composer->bottom() - 260, 260, 200);
    const QImage beforePicker = m_screen->grab(pickerArea);
    m_hands->click(smiley);
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(beforePicker, m_screen->grab(pickerArea)) > 800; }, stepTimeout))
        << "the smiley opened no picker";
    screenshot(QStringLiteral("emoji-picker-open"));
    const QImage withPicker = m_screen->grab(pickerArea);

    // The universal row: heart, fire, laughing, thumbs up; the fire is the second.
    const QPoint fire(composer->right() - 96, composer->bottom() - 88);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(fire)) << "the picker takes no clicks";
    {
        const Step step(*this);
        m_hands->click(fire);
        const auto delivered = m_maren->waitForEmojiDelivery(m_friendship);
        ASSERT_TRUE(delivered) << "Maren never heard Demo's emoji";
        EXPECT_EQ(delivered->emoji.id, QStringLiteral("fire"));
        EXPECT_EQ(delivered->friendUserID, m_demoElsewhere->userId());
    }
    // The picker goes; the line with the fire takes its place in the transcript.
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(withPicker, m_screen->grab(pickerArea)) > 800; }, stepTimeout))
        << "the picker stayed open after the send";
    screenshot(QStringLiteral("emoji-sent-to-maren"));
    bool recorded = false;
    for (const PlumoraFriendMessage& message : m_maren->messages(m_friendship))
        recorded |=
            message.senderID == m_demoElsewhere->userId() && message.kind != PlumoraFriendMessageKind::text;
    EXPECT_TRUE(recorded) << "the backend holds no emoji from Demo";
}

} // namespace
} // namespace plumora::testing
