// The community chat as a person meets it: Maren has written in Global Chat; Demo signs up, opens
// the room from the friends tab, reads her message, answers, and sees her next one arrive live.

#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "TestSupport/Friends/ScriptedFriend.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

constexpr int friendsTab = 3;
// Places in the panel, across from its left and up from its bottom: the status line above the
// page comes and goes, and the panel's height with it. The friends page's Global Chat tile; the
// community page's composer.
const QPoint kGlobalChatTile(224, 54);
const QPoint kComposer(200, 52);

class CommunityChatJourney : public BackendJourney
{
protected:
    std::unique_ptr<ScriptedFriend> maren()
    {
        auto maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
        maren->signUpOrIn();
        return maren;
    }

    // The room's transcript card on the community page.
    QRect transcriptArea()
    {
        const auto open = panel();
        return open ? QRect(open->geometry.bottomLeft() + QPoint(30, -427), QSize(380, 300)) : QRect();
    }
    bool storedBySomeoneElseThan(const QUuid& maren, const QString& body)
    {
        for (const Json& row : m_backend.rows(QStringLiteral("chat_messages")))
            if (row.value("body", std::string()) == body.toStdString() &&
                row.value("channel_id", std::string()) == "general" &&
                row.value("author_id", std::string()) != maren.toString(QUuid::WithoutBraces).toStdString())
                return true;
        return false;
    }
};

TEST_F(CommunityChatJourney, MarensMessageShowsInGlobalChatAndDemosAnswerIsStoredUnderYou)
{
    const std::unique_ptr<ScriptedFriend> marenClient = maren();
    marenClient->postToCommunityChat(QStringLiteral("Morning, everyone!"));
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const std::optional<QRect> panel = openPanelOnTab(friendsTab);
    ASSERT_TRUE(panel) << "no friends tab";
    screenshot(QStringLiteral("community-friends-page"));

    // The footer's Global Chat tile opens the room.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kGlobalChatTile)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Opening community chat")))
        << "the tile opened no room";
    ASSERT_TRUE(waitForPanelToSettle());
    // Maren's message: her cluster's bubble in the transcript's upper part.
    const auto transcriptInk = [&] { return inkPixels(m_screen->grab(transcriptArea())); };
    ASSERT_TRUE(waitUntil([&] { return transcriptInk() > 400; }, stepTimeout)) << "the room shows no message";
    const int withMaren = transcriptInk();
    // The right part of the card, where the user's own clusters go; Maren's short line stays left.
    const auto ownSideInk = [&] {
        const QRect area = transcriptArea();
        return inkPixels(m_screen->grab(
            QRect(area.x() + area.width() * 3 / 5, area.y(), area.width() * 2 / 5, area.height())));
    };
    const int ownSideBefore = ownSideInk();
    screenshot(QStringLiteral("community-chat-maren"));

    // Demo answers: the composer holds the focus; Return sends.
    const QString answer = QStringLiteral("Hello from Demo");
    ASSERT_NO_FATAL_FAILURE(typeInPanel(panelPointUpFromBottom(kComposer), answer));
    m_hands->tap(XK_Return);
    ASSERT_TRUE(
        waitUntil([&] { return storedBySomeoneElseThan(marenClient->userId(), answer); }, stepTimeout))
        << "the backend holds no answer from Demo in Global Chat";
    ASSERT_TRUE(waitUntil([&] { return transcriptInk() > withMaren + 200; }, stepTimeout))
        << "the answer did not show in the room";
    EXPECT_GT(ownSideInk(), ownSideBefore + 100) << "Demo's answer is not on the user's own side";
    const int withAnswer = transcriptInk();

    // Maren's next message arrives over the live connection, without a reload.
    marenClient->postToCommunityChat(QStringLiteral("Welcome, Demo! Glad you found us."));
    EXPECT_TRUE(waitUntil([&] { return transcriptInk() > withAnswer + 200; }, stepTimeout))
        << "Maren's new message did not arrive live";
    screenshot(QStringLiteral("community-chat-answered"));
}

// The desktop chat talks to Global Chat: the nook's title chip lists the rooms beside the
// companion; choosing Global Chat says so, and a line sent from the composer is stored there and
// shows in the nook.
TEST_F(CommunityChatJourney, TheDesktopChatsTitleChipSwitchesToGlobalChatAndSendsThere)
{
    const std::unique_ptr<ScriptedFriend> marenClient = maren();
    marenClient->postToCommunityChat(QStringLiteral("Morning, everyone!"));
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const std::optional<QRect> composer = openComposer();
    ASSERT_TRUE(composer) << "Alt Alt opened no chat";
    const QSize screen = m_screen->size();
    // The nook's title chip, at its top left; the nook keeps to the screen's bottom right.
    const QPoint chip(screen.width() - 365, screen.height() - 380);
    m_hands->click(chip);
    const QPoint globalChat(screen.width() - 343, screen.height() - 315);
    const QRect list(globalChat - QPoint(40, 40), QSize(170, 60));
    ASSERT_TRUE(waitUntil([&] { return inkPixels(m_screen->grab(list)) > 80; }, stepTimeout))
        << "the chip opened no list of rooms";
    m_hands->click(globalChat);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Global Chat")))
        << "choosing Global Chat did not switch the chat";

    // The nook's transcript, between its title and its composer.
    const QRect transcript(screen.width() - 380, screen.height() - 350, 360, 260);
    // Bubbles are light on the nook's dark glass, which darkens toward its foot.
    const auto bubblePixels = [&] {
        const QImage picture = m_screen->grab(transcript);
        int light = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                light += picture.pixelColor(x, y).lightness() > 200;
        return light;
    };
    const int before = bubblePixels();
    const QString line = QStringLiteral("Hi room, from the desktop");
    m_hands->click(QPoint(screen.width() - 280, screen.height() - 50));
    ASSERT_NO_FATAL_FAILURE(sendChatMessage(line));
    EXPECT_TRUE(waitUntil([&] { return storedBySomeoneElseThan(QUuid(), line); }, stepTimeout))
        << "the backend holds no message from the desktop chat in Global Chat";
    const bool shows = waitUntil([&] { return bubblePixels() > before + 1000; }, stepTimeout);
    if (!shows)
        screenshot(QStringLiteral("community-nook-missing"));
    EXPECT_TRUE(shows) << "the message did not show in the nook";
    screenshot(QStringLiteral("community-nook-sent"));
}

} // namespace
} // namespace plumora::testing
