// The friends page as a person meets it, against a backend the test holds where Maren is a second
// account: Demo's own ID copied, a request sent by Maren's ID and her row coming on line once she
// accepts, the status line then saying they are friends; Maren's request announced and accepted from its row;
// a direct chat with her, answered, and the daily gift with its countdown; her long chat opening at its
// newest line; a chat opened and written by keyboard alone; and, in developer mode, a test friend
// who answers.
#include "Journeys/BackendJourney.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyKeyboardFocus.h"
#include "Journeys/JourneyScreen.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

constexpr int friendsTab = 3;

// Places on the friends card, down from its header row (found on the screen: the status line
// above the page comes and goes) and across from the panel's right or left edge. The header's Add
// capsule; with the add panel open, its copy button, field and send button; the roster's first
// row with nothing between it and the header, or with the developer rows there; a row's gift and
// Message buttons at its trailing end.
constexpr int kAddToggleFromRight = 65;
constexpr int kCopyButtonDown = 65;
constexpr int kCopyButtonFromRight = 80;
constexpr int kFieldDown = 142;
constexpr int kFieldFromLeft = 176;
constexpr int kFirstRowDown = 48;
// Under the developer rows: the test friend's line and "Receive from".
constexpr int kFirstRowDownUnderTheDeveloperRow = 122;
constexpr int kDeveloperRowDown = 36;
constexpr int kAddTestFriendFromLeft = 77;
constexpr int kRowGiftFromRight = 64;
constexpr int kRowMessageFromRight = kRowGiftFromRight + 34;
// A test friend's row ends with the developer's receive-a-gift and receive-an-emoji buttons.
constexpr int kTestRowEmojiFromRight = kRowGiftFromRight;
constexpr int kTestRowGiftFromRight = kTestRowEmojiFromRight + 34;
constexpr int kTestRowMessageFromRight = kTestRowGiftFromRight + 2 * 34;
// With a chat open on the 800-pixel screen the card shows its composer at the panel's bottom:
// its middle up from the panel's bottom edge, and the transcript's band above it.
constexpr int kComposerUpFromBottom = 51;
constexpr int kTranscriptBottomUpFromBottom = 84;
constexpr int kEmojiButtonFromRight = 65;
constexpr int kChatTranscriptHeight = 176;
// With the picker scrolled into the panel: its fire, up from the panel's bottom edge.
const QPoint kPickerFireUpFromBottom(204, 48);

const QColor kOnlineGreen = QColor::fromRgbF(0.20f, 0.80f, 0.42f);

class FriendsPageJourney : public BackendJourney
{
protected:
    void meetMaren()
    {
        m_maren = std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount());
        m_maren->signUpOrIn();
    }
    void meetDemo()
    {
        m_demo = std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount());
        m_demo->signUpOrIn();
    }
    std::optional<QRect> openFriends() { return openPanelOnTab(friendsTab); }
    // The header row's middle, down from the panel's top: where the Add (or Cancel) capsule's
    // brand-blue label is, below the tab bar.
    std::optional<int> headerDown()
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        const QRect strip(open->geometry.right() - 85, open->geometry.top() + 100, 45, 200);
        const QImage picture = m_screen->grab(strip);
        const QColor blue = QColor::fromRgbF(0.04f, 0.52f, 1.0f);
        int first = -1;
        int last = -1;
        for (int y = 0; y < picture.height(); ++y) {
            bool any = false;
            for (int x = 0; x < picture.width() && !any; ++x) {
                const QColor each = picture.pixelColor(x, y);
                any = std::abs(each.red() - blue.red()) < 50 && std::abs(each.green() - blue.green()) < 50 &&
                      std::abs(each.blue() - blue.blue()) < 50;
            }
            if (any && first < 0)
                first = y;
            if (any && first >= 0 && y - first < 20)
                last = y;
        }
        if (first < 0)
            return std::nullopt;
        return 100 + (first + last) / 2;
    }
    // A place in the panel `down` below the header's middle, `across` from the left (or, when
    // negative, from the right).
    QPoint onCard(int across, int down)
    {
        const auto open = panel();
        const std::optional<int> header = headerDown();
        if (!open || !header)
            return {};
        return QPoint(across >= 0 ? across : open->geometry.width() + across, *header + down);
    }
    // The open chat's transcript, on the screen: above its composer at the panel's bottom.
    QRect chatTranscriptArea()
    {
        const auto open = panel();
        if (!open)
            return {};
        const int bottom = open->geometry.bottom() - kTranscriptBottomUpFromBottom;
        return QRect(open->geometry.left() + 40, bottom - kChatTranscriptHeight, open->geometry.width() - 80,
                     kChatTranscriptHeight);
    }
    // The band of the roster's first row, on the screen.
    QRect firstRowBand(int rowDown = kFirstRowDown)
    {
        const auto open = panel();
        if (!open)
            return {};
        const QPoint centre = open->geometry.topLeft() + onCard(0, rowDown);
        return QRect(open->geometry.left() + 16, centre.y() - 24, open->geometry.width() - 32, 48);
    }
    // Pixels near `colour` in `area`.
    int pixelsNear(const QRect& area, const QColor& colour)
    {
        const QImage picture = m_screen->grab(area);
        int near = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor each = picture.pixelColor(x, y);
                near += std::abs(each.red() - colour.red()) < 40 &&
                        std::abs(each.green() - colour.green()) < 40 &&
                        std::abs(each.blue() - colour.blue()) < 40;
            }
        return near;
    }
    // The first row's filled brand-blue capsule (Accept), found on the screen.
    std::optional<QPoint> primaryButtonInFirstRow()
    {
        // A banner may stand between the header and the roster.
        const QRect row = firstRowBand();
        const QRect band(row.left(), row.top(), row.width(), 140);
        const QImage picture = m_screen->grab(band);
        const QColor blue = QColor::fromRgbF(0.04f, 0.52f, 1.0f);
        QRect found;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x) {
                const QColor each = picture.pixelColor(x, y);
                if (std::abs(each.red() - blue.red()) < 45 && std::abs(each.green() - blue.green()) < 45 &&
                    std::abs(each.blue() - blue.blue()) < 45)
                    found |= QRect(band.x() + x, band.y() + y, 1, 1);
            }
        if (found.width() < 20 || found.height() < 10)
            return std::nullopt;
        return found.center();
    }
    int rowsOnTheBackend(const QString& table) { return int(m_backend.rows(table).size()); }

    std::unique_ptr<ScriptedFriend> m_demo;
    std::unique_ptr<ScriptedFriend> m_maren;
};

TEST_F(FriendsPageJourney, DemoCopiesTheirIDAndSendsMarenARequestThatComesOnLineWhenSheAccepts)
{
    ASSERT_NO_FATAL_FAILURE(meetMaren());
    const QString marenID = m_maren->friendID();
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(meetDemo());
    ASSERT_TRUE(openFriends()) << "no friends tab";
    screenshot(QStringLiteral("friends-empty"));
    EXPECT_EQ(rowsOnTheBackend(QStringLiteral("friendships")), 0);

    // Under the header: the empty roster, or once Add opens the add panel. Waited for rather than
    // read once the panel settles: a loaded machine can take the tap after the panel has held
    // its height for the settling's second, and the copy button is not there yet.
    const auto underTheHeader = [&] {
        const auto open = panel();
        const std::optional<int> header = headerDown();
        return open && header
                   ? m_screen->grab(QRect(open->geometry.left() + 20, open->geometry.top() + *header + 20,
                                          open->geometry.width() - 40, 100))
                   : QImage();
    };
    const QImage roster = underTheHeader();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kAddToggleFromRight, 0)));
    ASSERT_TRUE(waitUntil([&] { return changedPixels(roster, underTheHeader()) > 500; }, stepTimeout))
        << "Add opened nothing";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-add-panel"));
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kCopyButtonFromRight, kCopyButtonDown)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Copied your Fablewisp ID")))
        << "the copy button said nothing";
    const QString ownID = m_demo->friendID();
    EXPECT_EQ(ownID, "demo#1001");
    EXPECT_TRUE(waitUntil([&] { return m_screen->clipboardText() == ownID; }, stepTimeout))
        << "the clipboard holds " << m_screen->clipboardText().toStdString();

    ASSERT_NO_FATAL_FAILURE(typeInPanel(onCard(kFieldFromLeft, kFieldDown), marenID));
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Friend request sent to Maren")))
        << "Return sent no request";
    EXPECT_EQ(rowsOnTheBackend(QStringLiteral("friend_requests")), 1);
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-request-sent"));

    // Maren accepts and comes on line; at the next opening Demo's row shows her green dot.
    m_maren->acceptRequestFrom(m_demo->userId());
    m_maren->startRuntime();
    closePanel();
    ASSERT_TRUE(openFriends());
    const bool online =
        waitUntil([&] { return pixelsNear(firstRowBand(), kOnlineGreen) >= 12; }, stepTimeout);
    screenshot(QStringLiteral("friends-maren-online"));
    EXPECT_TRUE(online) << "Maren's row shows no green dot";
    EXPECT_EQ(rowsOnTheBackend(QStringLiteral("friendships")), 1);
    // The status line no longer says the request is on its way.
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"),
                                    QStringLiteral("You and Maren are now friends"));
        },
        stepTimeout))
        << "the status line kept announcing the sent request";
}

TEST_F(FriendsPageJourney, MarensRequestIsAnnouncedAndAcceptedFromItsRow)
{
    ASSERT_NO_FATAL_FAILURE(meetMaren());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(meetDemo());
    m_maren->sendRequestTo(*m_demo);
    ASSERT_TRUE(openFriends()) << "no friends tab";
    // The panel's opening asked for requests; the status line may have come during that step.
    ASSERT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral("Friend request from Maren"));
        },
        stepTimeout))
        << "the request was not announced";
    ASSERT_TRUE(waitForPanelToSettle());
    std::optional<QPoint> accept;
    ASSERT_TRUE(waitUntil([&] { return (accept = primaryButtonInFirstRow()).has_value(); }, stepTimeout))
        << "no Accept on Maren's row";
    screenshot(QStringLiteral("friends-inbound"));
    {
        Step step(*this);
        m_hands->click(*accept);
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("You and Maren are now friends")));
    }
    EXPECT_TRUE(waitUntil([&] { return rowsOnTheBackend(QStringLiteral("friendships")) == 1; }, stepTimeout))
        << "the backend holds no friendship";
}

TEST_F(FriendsPageJourney, DemoSendsMarenTheDailyGiftAndChatsWithHer)
{
    ASSERT_NO_FATAL_FAILURE(meetMaren());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(meetDemo());
    const QUuid friendship = m_maren->befriend(*m_demo);
    m_maren->sendMessage(friendship, QStringLiteral("Hi Demo, it's Maren!"));
    // Maren has Fablewisp running: an emoji can go to her.
    m_maren->startRuntime();
    ASSERT_TRUE(openFriends()) << "no friends tab";
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(firstRowBand(), kOnlineGreen) >= 12; }, stepTimeout))
        << "Maren's row is not on line";

    // The gift: stored for Maren, then the row counts down to the next one.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kRowGiftFromRight, kFirstRowDown)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sent a gift to Maren")))
        << "the gift button sent nothing";
    EXPECT_EQ(rowsOnTheBackend(QStringLiteral("friend_gifts")), 1);
    screenshot(QStringLiteral("friends-gift-sent"));

    // The chat: Maren's message shows; Return stores Demo's line for her; her reply shows.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kRowMessageFromRight, kFirstRowDown)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Maren")))
        << "the Message button opened no chat";
    ASSERT_TRUE(waitForPanelToSettle());
    const auto open = panel();
    ASSERT_TRUE(open);
    screenshot(QStringLiteral("friends-chat"));

    // On this 800-pixel screen the open chat is taller than the panel's room: the card scrolls its
    // composer into view at the panel's bottom.
    const QPoint field = panelPointUpFromBottom(QPoint(kFieldFromLeft, kComposerUpFromBottom));
    ASSERT_NO_FATAL_FAILURE(clickInPanel(field));
    const QString line = QStringLiteral("Hello Maren, from the friends page");
    m_hands->type(line);
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sent a message to Maren")));
    const auto stored = [&] {
        for (const PlumoraFriendMessage& message : m_maren->messages(friendship))
            if (message.body == line && message.senderID == m_demo->userId())
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(stored, stepTimeout)) << "the backend holds no line from Demo";
    ASSERT_TRUE(waitForPanelToSettle());
    // Maren's reply comes with the open chat's next fetch and changes what the card shows.
    const QImage beforeReply = m_screen->grab(open->geometry);
    m_maren->sendMessage(friendship, QStringLiteral("Got it, thank you!"));
    EXPECT_TRUE(waitUntil([&] { return changedPixels(beforeReply, m_screen->grab(open->geometry)) > 300; },
                          stepTimeout))
        << "Maren's reply did not show";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-chat-answered"));

    // The composer's smiley opens the emoji picker under the composer, below the panel's room:
    // the card scrolls it up into the panel, and the fire (the universal row's second) goes to
    // Maren with Demo's companion.
    const QImage beforePicker = m_screen->grab(open->geometry);
    ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(
        QPoint(open->geometry.width() - kEmojiButtonFromRight, kComposerUpFromBottom))));
    EXPECT_TRUE(waitUntil([&] { return changedPixels(beforePicker, m_screen->grab(open->geometry)) > 200; },
                          stepTimeout))
        << "the smiley did not open the picker";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-chat-picker"));
    {
        Step step(*this);
        ASSERT_NO_FATAL_FAILURE(clickInPanel(panelPointUpFromBottom(kPickerFireUpFromBottom)));
        const auto delivered = m_maren->waitForEmojiDelivery(friendship);
        ASSERT_TRUE(delivered) << "Maren never heard Demo's emoji";
        EXPECT_EQ(delivered->emoji.id, QStringLiteral("fire"));
        EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi delivered 🔥 to Maren")))
            << "the send said nothing";
    }
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-chat-emoji-sent"));
}

// Maren has written a long chat, the longest message the backend takes early in it, and her newest
// line is the one wide enough to reach across the bubble column. Opening the chat shows that line
// at the transcript's bottom; read further up, her next wide line brings the view back down.
TEST_F(FriendsPageJourney, MarensLongChatOpensAtHerNewestLineAndFollowsHerNextOne)
{
    ASSERT_NO_FATAL_FAILURE(meetMaren());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(meetDemo());
    const QUuid friendship = m_maren->befriend(*m_demo);
    for (int line = 1; line <= 30; ++line)
        m_maren->sendMessage(friendship, line == 3
                                             ? QStringLiteral("so much to say ").repeated(267).left(4000)
                                             : QStringLiteral("Line %1 from Maren").arg(line));
    m_maren->sendMessage(friendship, QStringLiteral("Newest from Maren, and wider than all the others"));
    ASSERT_TRUE(openFriends()) << "no friends tab";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kRowMessageFromRight, kFirstRowDown)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Maren")))
        << "the Message button opened no chat";
    ASSERT_TRUE(waitForPanelToSettle());
    const QRect transcript = chatTranscriptArea();
    // The transcript's lowest lines, right of where a short line's bubble ends: only a wide line
    // there inks it.
    const QRect wideLineBand(transcript.left() + 220, transcript.bottom() - 70, transcript.width() - 220, 70);
    const auto wideLineAtTheBottom = [&] { return inkPixels(m_screen->grab(wideLineBand)) > 40; };
    // The open chat's full fetch brings Maren's lines in.
    EXPECT_TRUE(waitUntil(wideLineAtTheBottom, stepTimeout)) << "the chat did not open at her newest line";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-long-chat-opened"));

    const QImage opened = m_screen->grab(transcript);
    constexpr std::uint8_t wheelUp = 4;
    for (int notch = 0; notch < 3; ++notch)
        m_hands->click(transcript.center(), wheelUp);
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_TRUE(waitUntil([&] { return !wideLineAtTheBottom(); }, stepTimeout))
        << "the wheel did not take the view up to her older lines";
    EXPECT_GT(changedPixels(opened, m_screen->grab(transcript)), 300);
    screenshot(QStringLiteral("friends-long-chat-read-up"));

    m_maren->sendMessage(friendship, QStringLiteral("One more from Maren, as wide as her newest before"));
    EXPECT_TRUE(waitUntil(wideLineAtTheBottom, stepTimeout)) << "her next line did not bring the view down";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-long-chat-followed"));
}

// By keyboard alone, from the panel a launch from the desktop opens: the arrow keys and Space go
// to the Friends tab, Tab rings Maren's Message button, Enter opens her chat with the caret in its
// field, and Enter sends the line typed there.
class FriendsPageKeyboardJourney : public KeyboardFocusSteps<FriendsPageJourney>
{
};

TEST_F(FriendsPageKeyboardJourney, DemoOpensMarensChatAndWritesToHerByKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(meetMaren());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(meetDemo());
    const QUuid friendship = m_maren->befriend(*m_demo);
    m_maren->sendMessage(friendship, QStringLiteral("Hi Demo, it's Maren!"));

    ASSERT_NO_FATAL_FAILURE(launchAgainWhileRunning());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the second launch opened no panel";
    ASSERT_TRUE(waitForPanelToSettle());
    const QRect local(QPoint(0, 0), panel()->geometry.size());
    ASSERT_TRUE(tabUntilRinged(tabPillPoint(local, 0), 2)) << "Tab did not reach the first tab";
    for (int tab = 1; tab <= friendsTab; ++tab)
        m_hands->tap(XK_Right);
    m_hands->tap(XK_space);
    ASSERT_TRUE(waitUntil([&] { return panel() && tabSelected(panel()->geometry, friendsTab); }, stepTimeout))
        << "the arrow keys and Space did not open the friends tab";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_TRUE(waitUntil([&] { return headerDown().has_value(); }, stepTimeout)) << "no friends card";

    ASSERT_TRUE(tabUntilRinged(onCard(-kRowMessageFromRight, kFirstRowDown), 20, {24, 24}))
        << "Tab never reached Maren's Message button, or its focus is not drawn";
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Maren")))
        << "Enter on the Message button opened no chat";
    ASSERT_TRUE(waitForPanelToSettle());
    const QString line = QStringLiteral("Hello Maren, by keyboard");
    m_hands->type(line);
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sent a message to Maren")))
        << "the line typed after opening the chat was not sent";
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const PlumoraFriendMessage& message : m_maren->messages(friendship))
                if (message.body == line && message.senderID == m_demo->userId())
                    return true;
            return false;
        },
        stepTimeout))
        << "the backend holds no line from Demo";
}

class FriendsPageDevJourney : public FriendsPageJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("off"));
        return environment;
    }
};

TEST_F(FriendsPageDevJourney, ATestFriendIsAddedOnLineAndAnswersAMessage)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openFriends()) << "no friends tab";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-dev"));
    // The developer row sits right above the roster while nothing else shows between.
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(kAddTestFriendFromLeft, kDeveloperRowDown)));
    EXPECT_TRUE(waitUntil(
        [&] { return pixelsNear(firstRowBand(kFirstRowDownUnderTheDeveloperRow), kOnlineGreen) >= 12; },
        stepTimeout))
        << "no test friend on line";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(
        clickInPanel(onCard(-kTestRowMessageFromRight, kFirstRowDownUnderTheDeveloperRow)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Chatting with Test Friend")));
    ASSERT_TRUE(waitForPanelToSettle());
    m_hands->type(QStringLiteral("Are you there?"));
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sent a message to Test Friend")));
    // The answer comes 1.2 s later as the friend's bubble, on the transcript's left (the user's
    // own line is on its right).
    const QRect transcript = chatTranscriptArea();
    const QRect friendSide(transcript.left(), transcript.top(), transcript.width() / 2, transcript.height());
    const int before = inkPixels(m_screen->grab(friendSide));
    EXPECT_TRUE(waitUntil([&] { return inkPixels(m_screen->grab(friendSide)) > before + 40; }, 10s))
        << "the test friend did not answer";
    screenshot(QStringLiteral("friends-dev-answer"));
}

// The test friend's two developer buttons stage arrivals from the companion "Receive from" shows
// (Tansy, the first installed courier): an emoji, then a gift whose courier leaves the box.
TEST_F(FriendsPageDevJourney, ATestFriendsButtonsBringAnEmojiAndAGiftWithTheChosenCompanion)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openFriends()) << "no friends tab";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(kAddTestFriendFromLeft, kDeveloperRowDown)));
    ASSERT_TRUE(waitUntil(
        [&] { return pixelsNear(firstRowBand(kFirstRowDownUnderTheDeveloperRow), kOnlineGreen) >= 12; },
        stepTimeout))
        << "no test friend on line";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("friends-dev-receive-rows"));

    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kTestRowEmojiFromRight, kFirstRowDownUnderTheDeveloperRow)));
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Test Friend's Tansy is bringing you ")))
        << "the emoji button staged nothing";
    ASSERT_NO_FATAL_FAILURE(clickInPanel(onCard(-kTestRowGiftFromRight, kFirstRowDownUnderTheDeveloperRow)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"),
                             QStringLiteral("Test Friend's Tansy is bringing you a gift — hold to open")))
        << "the gift button staged nothing";
    closePanel();

    // With the panel closed the staged arrivals play: the emoji's sender at an edge of the
    // desktop's floor with its card, then the gift's courier walks in and leaves the box.
    const QRect home = figureBounds();
    const QRect overlay = overlayBounds();
    const QRect floor(overlay.left(), home.top() - 40, overlay.width(), overlay.bottom() - home.top() + 40);
    const QRect leftEdge(floor.left(), floor.top(), 24, floor.height());
    const QRect rightEdge(floor.right() - 24, floor.top(), 24, floor.height());
    EXPECT_TRUE(waitUntil([&] { return figurePixelsIn(leftEdge) > 40 || figurePixelsIn(rightEdge) > 40; },
                          std::chrono::seconds(15)))
        << "no companion came in at an edge";
    screenshot(QStringLiteral("friends-dev-staged-arrival"));
    EXPECT_TRUE(waitUntil([&] { return revealCardBounds().width() > 200; }, std::chrono::seconds(20)))
        << "no box to open";
    screenshot(QStringLiteral("friends-dev-staged-box"));
}

} // namespace
} // namespace plumora::testing
