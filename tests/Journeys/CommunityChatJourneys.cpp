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
// Places in the panel, from its top left: the friends page's Global Chat tile, and the
// community page's composer.
const QPoint kGlobalChatTile(224, 186);
const QPoint kComposer(200, 620);

class CommunityChatJourney : public BackendJourney
{
protected:
    std::unique_ptr<ScriptedFriend> maren()
    {
        auto maren = std::make_unique<ScriptedFriend>(
            backend(), m_clock,
            ScriptedFriend::Account{QStringLiteral("maren@fablewisp.local"), QStringLiteral("maren-secret-7"),
                                    QStringLiteral("Maren")});
        maren->signUpOrIn();
        return maren;
    }

    // The room's transcript card on the community page.
    QRect transcriptArea()
    {
        const auto open = panel();
        return open ? QRect(open->geometry.topLeft() + QPoint(30, 245), QSize(380, 300)) : QRect();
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
    const std::optional<QRect> panel = openPanelOnTab(friendsTab, [](const QRect&) { return true; });
    ASSERT_TRUE(panel) << "no friends tab";

    // The footer's Global Chat tile opens the room.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(kGlobalChatTile));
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
    ASSERT_NO_FATAL_FAILURE(typeInPanel(kComposer, answer));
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

} // namespace
} // namespace plumora::testing
