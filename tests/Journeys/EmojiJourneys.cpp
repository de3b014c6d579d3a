// A friend's emoji on Demo's desktop: when Maren sends one, Demo's running program claims it on
// their friendship's channel, where Demo's other machines would hear it; with a second machine of
// Demo's on line, both claims reach the channel and the stronger one is left to present it. The
// winner shows it: Maren's companion walks in from the left edge with the emoji, presents it with
// a burst and a card naming her, and walks off right; a dog companion peeks up from under the
// bottom edge instead. An emoji Demo sends is carried off the screen by Demo's own companion,
// which then walks back.

#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"

#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include "TestSupport/Fixtures.h"

#include <thread>

namespace plumora::testing {
namespace {

PlumoraFriendEmoji fireEmoji()
{
    return *PlumoraFriendEmojiCatalog::emojiWithSymbol(QStringLiteral("🔥"));
}

// Maren sends again a second after her first emoji, so the backend keeps her one-second cooldown.
TestBackend::Options oneSecondEmojiCooldown()
{
    TestBackend::Options options;
    options.minimumEmojiCooldown = std::chrono::seconds(1);
    return options;
}

class EmojiJourney : public BackendJourney
{
protected:
    EmojiJourney() : BackendJourney(oneSecondEmojiCooldown()) {}

    void befriendMaren()
    {
        m_demoElsewhere = std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount());
        m_maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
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

    // Demo's program on line and Maren's runtime hearing it.
    void marenAndDemoOnLine()
    {
        befriendMaren();
        m_maren->startRuntime();
        ASSERT_TRUE(m_maren->waitForPresence(m_friendship, false)) << "Maren's runtime did not start";
        // Demo's program loads the friends, and joins their channel, when Demo opens the panel.
        ASSERT_TRUE(openPanel());
        closePanel();
        ASSERT_TRUE(m_maren->waitForPresence(m_friendship, true)) << "Demo's program never came on line";
    }

    // Bright pixels in `area` of `now` that `before` did not have, outside `ignored`: a figure or
    // a card drawn there.
    static int drawnPixels(const QImage& before, const QImage& now, QRect area, QRect ignored = {})
    {
        int drawn = 0;
        area = area.intersected(now.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!ignored.contains(x, y) && qGray(now.pixel(x, y)) > 150 &&
                    pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                    ++drawn;
        return drawn;
    }
    // Where Demo's own companion stands, with room for its bubble: what it does there is no
    // friend's.
    QRect aroundDemosCompanion()
    {
        const QRect figure = figureBounds();
        return figure.isValid() ? figure.adjusted(-10, -110, 10, 20) : QRect();
    }
    // What the screen shows from a baseline on, until `timeout`, outside `ignored`: the first
    // grab with a figure in the left and in the right third of the floor, and with the card in
    // the middle above the floor, in the order seen.
    struct Arrival
    {
        std::vector<std::string> seen;
        bool has(const std::string& what) const
        {
            return std::find(seen.begin(), seen.end(), what) != seen.end();
        }
    };
    Arrival watchTheFloorAndTheCard(const QImage& baseline, QRect ignored, std::chrono::milliseconds timeout)
    {
        const QRect overlay = overlayBounds();
        const QRect floor(overlay.left(), overlay.bottom() - 280, overlay.width(), 280);
        // The thirds of the floor the friend's companion crosses coming in and going off.
        const QRect leftEdge(floor.left(), floor.top(), floor.width() / 3, floor.height());
        const QRect rightEdge(floor.right() - floor.width() / 3, floor.top(), floor.width() / 3,
                              floor.height());
        const QRect card(overlay.center().x() - 240, overlay.top() + 20, 480, floor.top() - overlay.top());
        Arrival arrival;
        const auto note = [&](const std::string& what, bool now) {
            if (now && !arrival.has(what)) {
                arrival.seen.push_back(what);
                screenshot(QStringLiteral("emoji-arrival-") + QString::fromStdString(what));
            }
        };
        (void)waitUntil(
            [&] {
                const QImage now = m_screen->grab();
                note("left", drawnPixels(baseline, now, leftEdge, ignored) > 150);
                note("card", drawnPixels(baseline, now, card, ignored) > 1500);
                note("right", drawnPixels(baseline, now, rightEdge, ignored) > 150);
                return arrival.has("right") && arrival.has("card") && arrival.has("left");
            },
            timeout);
        return arrival;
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

// Demo's machine has Maren's companions too: Zuva, who walks across the screen, and the dog, who
// peeks up from under the bottom edge.
class EmojiArrivalJourney : public EmojiJourney
{
protected:
    std::optional<QString> offeredCompanions() const override
    {
        return QStringLiteral("mochi,tansy,zuva,doge");
    }
};

TEST_F(EmojiArrivalJourney, MarensFireArrivesWithHerCompanionWalkingAcrossDemosDesktop)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(marenAndDemoOnLine());
    const QRect demo = aroundDemosCompanion();
    const QImage baseline = m_screen->grab();
    // Maren's companion is Zuva, who walks across.
    const PlumoraFriendEmojiDeliveryResult sent =
        m_maren->sendEmoji(m_friendship, fireEmoji(), 1, QStringLiteral("zuva"));
    ASSERT_TRUE(sent.emojiRecorded);

    const Arrival arrival = watchTheFloorAndTheCard(baseline, demo, std::chrono::seconds(20));
    ASSERT_TRUE(arrival.has("left")) << "no companion came in at the left edge";
    EXPECT_TRUE(arrival.has("card")) << "no card named the sender";
    EXPECT_TRUE(arrival.has("right")) << "the companion did not walk off at the right edge";
    EXPECT_EQ(arrival.seen, (std::vector<std::string>{"left", "card", "right"}));
}

TEST_F(EmojiArrivalJourney, ADogCompanionsFirePeeksUpFromTheBottomEdgeInstead)
{
    // The dog ships, so Demo has its pack and Maren's dog presents the emoji its own way.
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(marenAndDemoOnLine());
    const QRect demo = aroundDemosCompanion();
    const QImage baseline = m_screen->grab();
    ASSERT_TRUE(m_maren->sendEmoji(m_friendship, fireEmoji(), 1, QStringLiteral("doge")).emojiRecorded);

    // In the middle, at the bottom edge: the rising dog with the card over it; never at the edges.
    const QRect overlay = overlayBounds();
    const QRect middle(overlay.center().x() - 130, overlay.bottom() - 90, 260, 90);
    const QRect cardBand(overlay.center().x() - 200, overlay.bottom() - 140, 400, 45);
    bool rose = false;
    bool card = false;
    bool atAnEdge = false;
    (void)waitUntil(
        [&] {
            const QImage now = m_screen->grab();
            rose |= drawnPixels(baseline, now, middle, demo) > 400;
            card |= drawnPixels(baseline, now, cardBand, demo) > 1500;
            atAnEdge |= drawnPixels(baseline, now, QRect(overlay.left(), middle.top(), 60, 90), demo) > 150;
            if (rose && card)
                screenshot(QStringLiteral("emoji-dog-peek"));
            return rose && card;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(rose) << "no dog rose from the bottom edge";
    EXPECT_TRUE(card) << "no card named the sender";
    EXPECT_FALSE(atAnEdge) << "the dog walked in at the edge";
}

TEST_F(EmojiArrivalJourney, WhenDemosSecondMachineWinsTheClaimNothingArrivesHere)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(marenAndDemoOnLine());
    m_demoElsewhere->startRuntime();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const QRect demo = aroundDemosCompanion();
    const QImage baseline = m_screen->grab();
    const QUuid fire = marenSendsFire();
    const auto delivered = m_demoElsewhere->waitForEmojiDelivery(m_friendship);
    ASSERT_TRUE(delivered && delivered->messageID == fire) << "the second machine never heard the emoji";
    // With Maren's chat open there it bids first.
    m_demoElsewhere->publishClaim(m_friendship, fire, QUuid::createUuid(), 0);

    // Demo's own companion may stroll along the floor meanwhile: the card tells an arrival.
    const Arrival arrival = watchTheFloorAndTheCard(baseline, demo, std::chrono::seconds(6));
    EXPECT_FALSE(arrival.has("card")) << "the emoji arrived on the machine that lost the claim";
}

// Sending from the desktop chat's picker: Demo's companion picks the fire up, walks off the
// screen's nearer side, stays away and walks back home.
TEST_F(EmojiJourney, DemosCompanionCarriesTheSentFireOffTheScreenAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(marenAndDemoOnLine());
    const QRect home = figureBounds();
    ASSERT_TRUE(home.isValid()) << "no companion at home";
    const int atHome = figurePixelsIn(home);
    const auto composer = chatWithMaren();
    ASSERT_TRUE(composer) << "the desktop chat did not open on Maren";
    const QPoint smiley(composer->right() - 82, composer->bottom() - 33);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(smiley)) << "the composer takes no clicks";
    const QRect pickerArea(composer->right() - 260, composer->bottom() - 260, 260, 200);
    const QImage beforePicker = m_screen->grab(pickerArea);
    m_hands->click(smiley);
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(beforePicker, m_screen->grab(pickerArea)) > 800; }, stepTimeout))
        << "the smiley opened no picker";
    const QPoint fire(composer->right() - 96, composer->bottom() - 88);
    ASSERT_TRUE(waitUntilTheOverlayTakesClicksAt(fire)) << "the picker takes no clicks";
    m_hands->click(fire);
    ASSERT_TRUE(m_maren->waitForEmojiDelivery(m_friendship)) << "Maren never heard Demo's emoji";

    // Toward the nearer edge, off the screen, then home again.
    const QRect overlay = overlayBounds();
    const bool leavesLeft = home.center().x() < overlay.center().x();
    const QRect exitEdge(leavesLeft ? overlay.left() : overlay.right() - 110, home.top() - 40, 110,
                         overlay.bottom() - home.top() + 40);
    // The open chat draws over part of the floor: its pixels are no figure's.
    const QRect underTheChat = exitEdge.intersected(*composer);
    const auto onTheWalkway = [&] {
        return figurePixelsIn(exitEdge) - (underTheChat.isEmpty() ? 0 : figurePixelsIn(underTheChat));
    };
    bool walking = false;
    bool gone = false;
    bool back = false;
    (void)waitUntil(
        [&] {
            const int nowHome = figurePixelsIn(home);
            if (!walking && nowHome < atHome / 3 && onTheWalkway() > 150) {
                walking = true;
                screenshot(QStringLiteral("emoji-send-walking"));
            } else if (walking && !gone && onTheWalkway() < 40) {
                gone = true;
                screenshot(QStringLiteral("emoji-send-away"));
            } else if (gone && nowHome > atHome / 2) {
                back = true;
            }
            return back;
        },
        std::chrono::seconds(25));
    EXPECT_TRUE(walking) << "the companion did not walk off with the emoji";
    EXPECT_TRUE(gone) << "the companion never left the screen";
    EXPECT_TRUE(back) << "the companion did not come back home";
}

} // namespace
} // namespace plumora::testing
