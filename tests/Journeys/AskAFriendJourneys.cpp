// Asking a friend for the missing part of an accessory: Zuva's top hat lacks one part; Demo, a
// friend of Maren's, opens its card's "Ask a friend", sees Maren and asks her; the row reads
// "Sent", the status line says so, and Maren's chat holds the request. A new user, who has no
// part yet, asks from the scarf's card the same way.

#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"

#include <QSaveFile>
#include <QTest>

namespace plumora::testing {
namespace {

constexpr int inventoryTab = 2;
// Across from the panel's left and up from its bottom (the status line above the page comes and
// goes, and the panel's height with it): the top hat's card's "Ask a friend", and Maren's row in
// the popover that opens below it.
constexpr QPoint kAskButton(206, 351);
constexpr QPoint kMarensRow(276, 281);
// A new user's scarf card, the second, offers only "Ask a friend"; Maren's row below it.
constexpr QPoint kNewUsersScarfAskButton(85, 241);
constexpr QPoint kMarensRowUnderTheScarf(150, 171);
const QString kRequestMarker = QStringLiteral("🧩 Needs your help to unlock ");

// Zuva, the companion of a first start, whose accessories come in parts.
class AskAFriendJourney : public BackendJourney
{
protected:
    std::optional<QString> offeredCompanions() const override { return std::nullopt; }

    // Two of the three parts of Zuva's top hat, as earning them would have stored them.
    void startTheTopHat(const std::string& user) const
    {
        Json defaults = readDefaults();
        defaults["plumora.collectionStateByUserKey"] = {
            {user, {{"partsByAccessoryID", {{"top_hat", 2}}}, {"completedAccessoryIDs", Json::array()}}}};
        QSaveFile out(defaultsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(defaults.dump()));
        ASSERT_TRUE(out.commit());
    }

    // Demo's requests in the chat Demo and Maren share.
    static int helpRequestsIn(ScriptedFriend& maren, const QUuid& friendship, const QUuid& from)
    {
        int count = 0;
        for (const PlumoraFriendMessage& message : maren.messages(friendship))
            count += message.senderID == from && message.body.startsWith(kRequestMarker);
        return count;
    }
};

TEST_F(AskAFriendJourney, MarenIsAskedOnceFromTheTopHatsCardAndGetsTheRequest)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(switchToZuvaFromTheTray());
    const DemoAndMaren friends = demoAndMarenAsFriends();
    ScriptedFriend& demo = *friends.demo;
    ScriptedFriend& maren = *friends.maren;
    const QUuid friendship = friends.friendship;

    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_NO_FATAL_FAILURE(
        startTheTopHat(demo.userId().toString(QUuid::WithoutBraces).toUpper().toStdString()));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come back";
    const std::optional<QRect> panel = openPanelOnTab(inventoryTab);
    ASSERT_TRUE(panel) << "no inventory tab";
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kAskButton)));
    // The popover lists Maren under its title, below the button.
    const QRect popover =
        QRect(panel->topLeft() + panelPointUpFromBottom(kMarensRow) - QPoint(120, 40), QSize(260, 70));
    ASSERT_TRUE(waitUntil([&] { return inkPixels(m_screen->grab(popover)) > 150; }, stepTimeout))
        << "no popover under the button";

    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kMarensRow)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Asked Maren for a hand 💛")))
        << "the status line did not say whom it asked";
    const auto requests = [&] {
        int count = 0;
        for (const PlumoraFriendMessage& message : maren.messages(friendship))
            count += message.senderID == demo.userId() && message.body.startsWith(kRequestMarker);
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return requests() == 1; }, stepTimeout)) << "Maren got no request";
    screenshot(QStringLiteral("ask-a-friend-sent"));

    // Her row reads "Sent" now: a second tap asks nothing more.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kMarensRow)));
    QTest::qWait(1500);
    EXPECT_EQ(requests(), 1) << "asked twice in one showing";
}

TEST_F(AskAFriendJourney, ANewUserAsksMarenForAScarfPartBeforeOwningAnyPart)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(switchToZuvaFromTheTray());
    const DemoAndMaren friends = demoAndMarenAsFriends();
    ScriptedFriend& demo = *friends.demo;
    ScriptedFriend& maren = *friends.maren;
    const QUuid friendship = friends.friendship;

    const std::optional<QRect> panel = openPanelOnTab(inventoryTab);
    ASSERT_TRUE(panel) << "no inventory tab";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("ask-a-friend-new-user-cards"));
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kNewUsersScarfAskButton)));
    const QRect popover = QRect(
        panel->topLeft() + panelPointUpFromBottom(kMarensRowUnderTheScarf) - QPoint(60, 40), QSize(260, 70));
    ASSERT_TRUE(waitUntil([&] { return inkPixels(m_screen->grab(popover)) > 150; }, stepTimeout))
        << "no popover under the scarf's button";
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kMarensRowUnderTheScarf)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Asked Maren for a hand 💛")))
        << "the status line did not say whom it asked";
    EXPECT_TRUE(waitUntil([&] { return helpRequestsIn(maren, friendship, demo.userId()) == 1; }, stepTimeout))
        << "Maren got no request";
    screenshot(QStringLiteral("ask-a-friend-new-user-sent"));
}

} // namespace
} // namespace plumora::testing
