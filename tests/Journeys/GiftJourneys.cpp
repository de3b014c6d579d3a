// A friend's gift: once Demo's program has listed the gift Maren sent, its delivery holds the
// desktop, and sending the companion to the top panel is refused until the delivery is done.
// Accepting it on its card brings Maren's companion in from the nearer edge with the box; the
// box opens into the reveal, and Done closes it, with the gift settled on the backend.

#include "Journeys/BackendJourney.h"

#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include <QDir>
#include <QFile>
#include <QRegion>

namespace plumora::testing {
namespace {

// The program talks to a backend the test holds, named in the user's runtime configuration, so
// that Maren, scripted on the same backend, can befriend Demo and send the daily gift.
class GiftJourney : public BackendJourney
{
protected:
    std::size_t giftListings() const
    {
        return m_backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_pending_friend_gifts")).size();
    }

    // The light card's pixels in `area` (the cards draw over the panel's opaque fill).
    QRect cardBoundsIn(QRect area)
    {
        const QImage now = m_screen->grab(area);
        QRect bounds;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QColor colour = now.pixelColor(x, y);
                if (colour.red() > 225 && colour.green() > 225 && colour.blue() > 225)
                    bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
            }
        return bounds;
    }
    QRect notificationCardBounds()
    {
        const QRect overlay = overlayBounds();
        return cardBoundsIn(QRect(overlay.center().x() - 260, overlay.top(), 520, 220));
    }
    bool overlayTakesClicksAt(QPoint point)
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return false;
        QRegion shape;
        for (const QRect& each : m_screen->inputShape(*overlay))
            shape += each.translated(overlay->geometry.topLeft());
        return shape.contains(point);
    }
    std::optional<Json> giftRow() const
    {
        const std::vector<Json> gifts = m_backend.rows(QStringLiteral("friend_gifts"));
        if (gifts.empty())
            return std::nullopt;
        return std::optional<Json>(std::in_place, gifts.front());
    }
    // How many of `food` the user's synced inventory holds; none without a synced state yet.
    std::optional<qint64> syncedFood(const QString& userId, const std::string& food) const
    {
        for (const Json& row : m_backend.rows(QStringLiteral("user_account_v1_state"))) {
            if (row.value("user_id", "") != userId.toStdString())
                continue;
            const Json ledger = row.value("inventory_ledger", Json());
            if (!ledger.is_object())
                return std::nullopt;
            const Json counts = ledger.value("foodCounts", Json::array());
            for (std::size_t index = 0; index + 1 < counts.size(); index += 2)
                if (counts[index] == Json(food) && counts[index + 1].is_number_integer())
                    return counts[index + 1].get<qint64>();
            return 0;
        }
        return std::nullopt;
    }
};

TEST_F(GiftJourney, AGiftBeingDeliveredKeepsTheCompanionOnTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const DemoAndMaren friends = demoAndMarenAsFriends();
    ASSERT_TRUE(friends.maren->sendGift(friends.friendship).giftRecorded);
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

TEST_F(GiftJourney, AcceptingMarensGiftBringsHerCompanionWithTheBoxAndItsReveal)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ScriptedFriend demo(backend(), m_clock, demoAccount());
    ScriptedFriend maren(backend(), m_clock, marenAccount());
    const QString demoID = demo.signUpOrIn().toString(QUuid::WithoutBraces);
    maren.signUpOrIn();
    // The food lands in the synced inventory, which the program has pushed by now.
    ASSERT_TRUE(waitUntil([&] { return syncedFood(demoID, "apple").has_value(); }, stepTimeout))
        << "the program never synced Demo's state";
    const QUuid friendship = maren.befriend(demo);
    ASSERT_TRUE(maren.sendGift(friendship, QStringLiteral("tansy"), QStringLiteral("Pip")).giftRecorded);
    const std::string food = giftRow().value().value("reward_food", "");
    const qint64 foodBefore = syncedFood(demoID, food).value_or(0);

    // The card at the top, taking its clicks while the desktop around it stays usable.
    // The next poll lists it within 15 s; a resting pose the companion must first leave may hold
    // the card back up to the wind-down's 24 s more.
    ASSERT_TRUE(waitUntil([&] { return notificationCardBounds().width() > 300; }, std::chrono::seconds(55)))
        << "no gift card came";
    screenshot(QStringLiteral("gift-card"));
    const QRect card = notificationCardBounds();
    // Accept sits at the card's bottom-right corner, 16 points in.
    const QPoint accept(card.right() - 16 - 52, card.bottom() - 16 - 18);
    ASSERT_TRUE(waitUntil([&] { return overlayTakesClicksAt(accept); }, stepTimeout))
        << "the card takes no clicks";
    EXPECT_FALSE(overlayTakesClicksAt(QPoint(card.left() - 40, card.bottom() + 200)));
    const QRect alone = standingFigureBounds();
    m_hands->click(accept);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Accepted Maren's gift")));

    // Maren's companion enters at an edge of the screen and stops beside Demo's (which may run in
    // from that edge first), never at the edges themselves: the hand-off keeps it 24 points in.
    // Beside is the two of them standing as one group on the floor, clear of both edges: wider
    // than Demo's companion alone, and no wider than three of it (the courier is the larger, and
    // each casts a shadow wider than itself).
    const QRect overlay = overlayBounds();
    const QRect floor(overlay.left(), alone.top() - 40, overlay.width(), overlay.bottom() - alone.top() + 40);
    const QRect leftEdge(floor.left(), floor.top(), 20, floor.height());
    const QRect rightEdge(floor.right() - 20, floor.top(), 20, floor.height());
    bool atTheEdge = false;
    bool beside = false;
    QRect group;
    (void)waitUntil(
        [&] {
            const int atEdges = figurePixelsIn(leftEdge) + figurePixelsIn(rightEdge);
            if (!atTheEdge && atEdges > 40) {
                atTheEdge = true;
                screenshot(QStringLiteral("gift-courier-entering"));
            } else if (atTheEdge && atEdges == 0) {
                group = figureBoundsIn(floor);
                beside = group.width() >= alone.width() + 30 && group.width() <= 3 * alone.width();
                if (beside)
                    screenshot(QStringLiteral("gift-courier-handoff"));
            }
            return beside;
        },
        std::chrono::seconds(15));
    EXPECT_TRUE(atTheEdge) << "no courier walked in at an edge";
    EXPECT_TRUE(beside)
        << "the courier never stood beside Demo's companion: the floor's figures last spanned "
        << group.width() << " px, Demo's companion alone " << alone.width() << " px";

    // The box waits in the middle: holding it opens the gift.
    const QRect box = settledRevealBox(200, std::chrono::seconds(20));
    ASSERT_FALSE(box.isEmpty()) << "no box to open";
    ASSERT_TRUE(pressOnOverlay(box.center())) << "the overlay heard no press on the box";
    const bool granted = waitUntil(
        [&] { return !giftRow().value().value("inventory_granted_at", Json()).is_null(); }, stepTimeout);
    m_hands->release();
    ASSERT_TRUE(granted) << "holding the box did not open the gift";

    ASSERT_TRUE(waitUntil(
        [&] { return launchJournalHas(QStringLiteral("status"), QStringLiteral(" revealed")); }, stepTimeout))
        << "the gift's reward was never revealed";
    ASSERT_TRUE(waitUntil([&] { return revealCardBounds().width() > 280; }, stepTimeout)) << "no reveal card";
    screenshot(QStringLiteral("gift-reveal"));
    const QRect reveal = revealCardBounds();
    // Done, about 40 points tall, is the card's last row, 22 points above its bottom edge.
    const QPoint done(reveal.center().x(), reveal.bottom() - 42);
    ASSERT_TRUE(waitUntil([&] { return overlayTakesClicksAt(done); }, stepTimeout));
    m_hands->click(done);
    ASSERT_TRUE(
        waitUntil([&] { return !giftRow().value().value("revealed_at", Json()).is_null(); }, stepTimeout))
        << "Done did not finish the gift";
    EXPECT_TRUE(waitUntil([&] { return revealCardBounds().isEmpty(); }, stepTimeout)) << "the reveal stayed";

    const Json gift = giftRow().value();
    EXPECT_FALSE(gift.value("accepted_at", Json()).is_null());
    // The program pulls the grant into its own inventory and keeps it through its next push.
    EXPECT_TRUE(
        waitUntil([&] { return syncedFood(demoID, food).value_or(0) == foodBefore + 1; }, stepTimeout))
        << food << " " << syncedFood(demoID, food).value_or(0) << " after " << foodBefore;
}

} // namespace
} // namespace plumora::testing
