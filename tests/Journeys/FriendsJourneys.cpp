// Help between friends: Maren's request shows as a card at the top of Demo's desktop when Demo
// opens the panel, Not now puts it away and Accept answers her through the backend; Maren's answer
// to Demo's own request grants the accessory's friend help. Live: Demo's program is on line to
// Maren while it runs, and her emoji lands in Demo's desktop chat on her. Friend requests: Maren's request is
// announced when Demo next looks, once, also across a restart; a friends automation scenario's
// run never asks the backend about friends.

#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace plumora::testing {
namespace {

const QString kRequestMarker = QStringLiteral("🧩 Needs your help to unlock ");
const QString kAcceptedMarker = QStringLiteral("💛 On it — helping unlock ");

// The program talks to a backend the test holds, so that Maren, scripted on the same backend,
// can befriend Demo and write to them.
class FriendsJourney : public BackendJourney
{
protected:
    // The light card in the band at the top middle of the overlay, over the desktop's grey.
    QRect helpCardBounds()
    {
        const QRect overlay = overlayBounds();
        const QRect area(overlay.center().x() - 240, overlay.top(), 480, 280);
        const QImage now = m_screen->grab(area);
        QRect bounds;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QColor colour = now.pixelColor(x, y);
                if (colour.red() > 225 && colour.green() > 225 && colour.blue() > 225)
                    bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
            }
        return bounds.width() > 200 && bounds.height() > 60 ? bounds : QRect();
    }
    // The card is drawn before the overlay's input shape follows it; a click in between would go
    // to the desktop.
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
    bool waitForHelpCard()
    {
        return waitUntil([this] { return !helpCardBounds().isEmpty(); }, stepTimeout);
    }
    // Maren's request reaches Demo's program when Demo next looks: opening the panel.
    void lookAtFriends()
    {
        ASSERT_TRUE(openPanel());
        closePanel();
    }
    bool marenHasFromDemo(const QString& body)
    {
        for (const PlumoraFriendMessage& message : m_maren->messages(m_friendship))
            if (message.body == body && message.senderID == m_demo->userId())
                return true;
        return false;
    }

    // The friend-help grants the backend applied for Demo.
    int friendHelpGrantsOnTheBackend()
    {
        QSqlQuery query(m_backend.local().store().database());
        if (!query.exec(QStringLiteral(
                "SELECT COUNT(*) FROM reward_grants WHERE idempotency_key LIKE 'friend_help_grant|%'")) ||
            !query.next())
            return -1;
        return query.value(0).toInt();
    }
    void befriendMaren()
    {
        m_demo = std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount());
        m_maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
        m_demo->signUpOrIn();
        m_maren->signUpOrIn();
        m_friendship = m_maren->befriend(*m_demo);
    }

    std::unique_ptr<ScriptedFriend> m_demo;
    std::unique_ptr<ScriptedFriend> m_maren;
    QUuid m_friendship;
};

TEST_F(FriendsJourney, MarensHelpRequestShowsOnTheDesktopAndAcceptingAnswersHer)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    m_demo = std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount());
    m_maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
    m_demo->signUpOrIn();
    m_maren->signUpOrIn();
    m_friendship = m_maren->befriend(*m_demo);

    m_maren->sendMessage(m_friendship, kRequestMarker + QStringLiteral("Star Cape"));
    ASSERT_NO_FATAL_FAILURE(lookAtFriends());
    ASSERT_TRUE(waitForHelpCard()) << "Maren's request did not show at the top of the desktop";
    QRect card = helpCardBounds();
    // The buttons sit at the card's trailing edge: Accept (at least 104 wide), Not now before it.
    const int buttonsY = card.bottom() - 16 - 18;
    const QPoint notNow(card.right() - 16 - 104 - 8 - 40, buttonsY);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(notNow)) << "the card takes no clicks";
    {
        Step step(*this);
        m_hands->click(notNow);
        ASSERT_TRUE(waitForEvent(QStringLiteral("friends"), QStringLiteral("friend_help_request_dismissed")));
    }
    EXPECT_TRUE(waitUntil([this] { return helpCardBounds().isEmpty(); }, stepTimeout))
        << "Not now left the card";

    m_maren->sendMessage(m_friendship, kRequestMarker + QStringLiteral("Star Cape"));
    ASSERT_NO_FATAL_FAILURE(lookAtFriends());
    ASSERT_TRUE(waitForHelpCard()) << "Maren's second request did not show";
    card = helpCardBounds();
    const QPoint accept(card.right() - 16 - 52, card.bottom() - 16 - 18);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(accept)) << "the card takes no clicks";
    {
        Step step(*this);
        m_hands->click(accept);
        ASSERT_TRUE(waitForEvent(QStringLiteral("friends"), QStringLiteral("friend_help_request_accepted")));
    }
    EXPECT_TRUE(waitUntil([this] { return marenHasFromDemo(kAcceptedMarker + QStringLiteral("Star Cape")); },
                          stepTimeout))
        << "the backend holds no acceptance from Demo";
}

// Demo's own request, sent as Demo would from another of their machines, and Maren's answer:
// the next look at friends grants the accessory's friend help once; an answer to a request Demo
// never made grants nothing.
TEST_F(FriendsJourney, MarensAnswerToDemosRequestGrantsTheHelpOnceAndAnUnaskedOneNothing)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    befriendMaren();
    m_demo->sendMessage(m_friendship, kRequestMarker + QStringLiteral("Party Hat"));
    m_maren->sendMessage(m_friendship, kAcceptedMarker + QStringLiteral("Party Hat"));
    ASSERT_NO_FATAL_FAILURE(lookAtFriends());
    ASSERT_TRUE(waitUntil([this] { return friendHelpGrantsOnTheBackend() == 1; }, stepTimeout))
        << "no friend-help grant reached the backend";

    m_maren->sendMessage(m_friendship, kAcceptedMarker + QStringLiteral("Knit Scarf"));
    {
        Step step(*this);
        ASSERT_NO_FATAL_FAILURE(lookAtFriends());
        ASSERT_TRUE(
            waitForEvent(QStringLiteral("friends"), QStringLiteral("friend_help_acceptance_unrequested")));
    }
    EXPECT_EQ(friendHelpGrantsOnTheBackend(), 1) << "the unasked answer granted something";
}

// Maren has Fablewisp open on her machine. Demo's program joins their friendship's live channel
// once it has loaded the friends (Maren sees Demo come on line), Demo opens the desktop chat on
// Maren through its title chip, whose badge has her dot, and the emoji Maren sends lands in it;
// when Maren closes hers the dot goes, and when Demo quits, Maren sees Demo leave.
TEST_F(FriendsJourney, MarensEmojiLandsInDemosDesktopChatAndMarenSeesDemoComeAndGo)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    befriendMaren();
    m_maren->startRuntime();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, false)) << "Maren's runtime did not start";
    ASSERT_NO_FATAL_FAILURE(lookAtFriends());
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, true)) << "Demo's program never came on line";

    const auto composer = openComposer();
    ASSERT_TRUE(composer) << "Alt double tap did not open the composer";
    // The nook sits at the right of what opened; its title chip is the light pill at the leading
    // end of its top bar.
    constexpr int nookWidth = 388;
    const QRect nook(composer->right() - nookWidth, composer->top(), nookWidth, composer->height());
    const QRect chipArea(nook.left(), nook.top(), 180, 90);
    QRect chipBounds;
    {
        const QImage area = m_screen->grab(chipArea);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (qGray(area.pixel(x, y)) > 160)
                    chipBounds |= QRect(chipArea.x() + x, chipArea.y() + y, 1, 1);
    }
    ASSERT_TRUE(chipBounds.width() > 30 && chipBounds.height() > 12) << "no title chip on the nook";
    const QPoint chip = chipBounds.center();
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(chip)) << "the nook takes no clicks";
    const QImage beforeList = m_screen->grab();
    m_hands->click(chip);
    // The list of targets opens under the chip, light on the nook: the companion, Maren, the rooms.
    QRect list;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = m_screen->grab();
            list = QRect();
            for (int y = chipBounds.bottom() + 2; y < std::min(now.height(), chipBounds.bottom() + 200); ++y)
                for (int x = nook.left(); x < nook.left() + 240; ++x)
                    if (pixelChanged(beforeList.pixel(x, y), now.pixel(x, y)) && qGray(now.pixel(x, y)) > 200)
                        list |= QRect(x, y, 1, 1);
            return list.height() > 50;
        },
        stepTimeout))
        << "the chip opened no list of targets";
    const int rows = std::max(2, int(std::lround((list.height() - 10) / 30.0)));
    const double rowHeight = double(list.height() - 12 - 2 * (rows - 1)) / rows;
    const QPoint maren(list.left() + 40, list.top() + 6 + int(rowHeight + 2 + rowHeight / 2));
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(maren)) << "the list takes no clicks";
    {
        Step step(*this);
        m_hands->click(maren);
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Maren")))
            << "the second row did not choose Maren";
    }

    // The chip's badge has Maren's dot while she is on line.
    const auto greenInChip = [&] {
        const QImage area = m_screen->grab(chipArea);
        int green = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QColor c = area.pixelColor(x, y);
                green += c.green() > 150 && c.green() - c.red() > 80 && c.green() - c.blue() > 50;
            }
        return green;
    };
    EXPECT_TRUE(waitUntil([&] { return greenInChip() >= 6; }, stepTimeout)) << "no dot for Maren on line";

    // Maren's emoji lands in the chat's transcript, between the top bar and the composer.
    const QRect transcript = nook.adjusted(0, 44, 0, -60);
    const QImage beforeEmoji = m_screen->grab(transcript);
    const PlumoraFriendEmojiDeliveryResult sent =
        m_maren->sendEmoji(m_friendship, PlumoraFriendEmojiCatalog::all().front());
    ASSERT_TRUE(sent.emojiRecorded);
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(beforeEmoji, m_screen->grab(transcript)) > 150; }, stepTimeout))
        << "Maren's emoji did not show in the chat";
    screenshot(QStringLiteral("friend-emoji-in-desktop-chat"));

    // Maren closes Fablewisp: her dot goes. Back on line, she finds Demo there.
    m_maren->stopRuntime();
    EXPECT_TRUE(waitUntil([&] { return greenInChip() == 0; }, stepTimeout)) << "Maren's dot stayed";
    m_maren->startRuntime();
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, false));
    ASSERT_TRUE(m_maren->waitForPresence(m_friendship, true)) << "Demo's program left the channel";

    quit();
    EXPECT_TRUE(m_maren->waitForPresence(m_friendship, false)) << "Maren never saw Demo leave";
}

// Maren asks Demo to be friends: the panel's opening announces it in the status line and keeps
// its time; after a restart the same request is not announced again, a new one from Pim is.
TEST_F(FriendsJourney, ANewFriendRequestIsAnnouncedOnceEvenAcrossARestart)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    m_demo = std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount());
    m_maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
    m_demo->signUpOrIn();
    m_maren->signUpOrIn();
    m_maren->sendRequestTo(*m_demo);
    {
        Step step(*this);
        ASSERT_NO_FATAL_FAILURE(lookAtFriends());
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Friend request from Maren")))
            << "the status line did not announce Maren's request";
    }
    quit();
    const Json acknowledged =
        readDefaults().value("plumora.acknowledgedFriendRequestTimestampsByUserKey", Json());
    ASSERT_TRUE(acknowledged.is_object()) << readDefaults().dump();
    ASSERT_EQ(acknowledged.size(), 1u);
    EXPECT_TRUE(acknowledged.begin().value().is_number());

    ASSERT_NO_FATAL_FAILURE(launch());
    {
        Step step(*this);
        ASSERT_NO_FATAL_FAILURE(lookAtFriends());
        ASSERT_TRUE(waitForEventWith(QStringLiteral("requests refreshed"), "inbound", "1"));
        // An announcement would follow the refresh at once.
        EXPECT_FALSE(waitForEvent(QStringLiteral("status"), QStringLiteral("Friend request from Maren"),
                                  std::chrono::seconds(2)))
            << "the same request was announced again";
        EXPECT_FALSE(launchJournalHas(QStringLiteral("status"), QStringLiteral("Friend request from")));
    }
    ScriptedFriend pim(backend(), m_clock,
                       ScriptedFriend::Account{QStringLiteral("pim@fablewisp.local"),
                                               QStringLiteral("pim-secret-9"), QStringLiteral("Pim")});
    pim.signUpOrIn();
    pim.sendRequestTo(*m_demo);
    {
        Step step(*this);
        ASSERT_NO_FATAL_FAILURE(lookAtFriends());
        EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Friend request from Pim")))
            << "Pim's request was not announced";
    }
}

// A run for a friends automation scenario: the fixture user works the friends feature on the
// scenario's fixture friends, and the backend is never asked about friends.
class FriendsAutomationJourney : public FriendsJourney
{
protected:
    QString statusFile() const { return homeFolder() + QStringLiteral("/friends-automation.log"); }
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"),
                           QStringLiteral("friends-live-chat-smoke"));
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"), statusFile());
        return environment;
    }
};

TEST_F(FriendsAutomationJourney, TheLiveChatScenarioRunsOnItsFixturesWithoutTheBackend)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList lines = automationStatusLines(statusFile());
            return !lines.isEmpty() && (lines.last().startsWith(QStringLiteral("completed ")) ||
                                        lines.last().startsWith(QStringLiteral("failed ")));
        },
        stepTimeout));
    const QStringList lines = automationStatusLines(statusFile());
    ASSERT_TRUE(lines.last().startsWith(QStringLiteral("completed "))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("friend_chat_live_update_visible "));
    })) << "the fixture friend's reply never came";
    for (const char* function : {"list_friendships", "list_friend_requests_enriched", "list_friend_messages",
                                 "lookup_user_by_plumora_id"})
        EXPECT_TRUE(m_backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(function)).empty())
            << function;
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
} // namespace plumora::testing
