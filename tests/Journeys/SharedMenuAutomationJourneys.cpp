// The shared-menu scenarios as an outside runner meets them: the program started with a scenario
// and a status file, in a home of its own (a run signs in its fixture user), judged by the lines
// it writes, and still running after its last one.

#include "Journeys/Journey.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plumora::testing {
namespace {
namespace sharedmenu {

class SharedMenuAutomationJourney : public Journey
{
protected:
    QString statusFile() const { return homeFolder() + QStringLiteral("/shared-menu-automation.log"); }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), m_scenario);
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"), statusFile());
        return environment;
    }

    // Waits for the run's last line: "completed", a "failed" line or `lastWord`.
    QStringList waitForTheRunToEnd(const QString& lastWord = QStringLiteral("completed"))
    {
        waitUntil(
            [&] {
                const QStringList lines = automationStatusLines(statusFile());
                return !lines.isEmpty() &&
                       (word(lines.last()) == lastWord || lines.last().startsWith(QStringLiteral("failed ")));
            },
            stepTimeout);
        return automationStatusLines(statusFile());
    }

    // A line's event: its first word, or "failed" and the reason.
    static QString word(const QString& line)
    {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.first() == QStringLiteral("failed") && words.size() > 1)
            return words[0] + QLatin1Char(' ') + words[1];
        return words.first();
    }
    static QStringList words(const QStringList& lines)
    {
        QStringList result;
        for (const QString& line : lines)
            result.append(word(line));
        return result;
    }
    // The snapshot field `key` of the first line whose event is `event`.
    static std::optional<QString> field(const QStringList& lines, const QString& event, const QString& key)
    {
        for (const QString& line : lines) {
            if (word(line) != event)
                continue;
            const QRegularExpression pattern(QStringLiteral(" ") + key + QStringLiteral("=(\\S*)"));
            const QRegularExpressionMatch match = pattern.match(line);
            if (match.hasMatch())
                return match.captured(1);
        }
        return std::nullopt;
    }
    static std::optional<QPointF> menuCorner(const QStringList& lines, const QString& event)
    {
        const auto x = field(lines, event, QStringLiteral("menuMinX"));
        const auto y = field(lines, event, QStringLiteral("menuMinY"));
        bool xOk = false;
        bool yOk = false;
        if (!x || !y)
            return std::nullopt;
        const QPointF corner(x->toDouble(&xOk), y->toDouble(&yOk));
        return xOk && yOk ? std::optional(corner) : std::nullopt;
    }
    static std::string shown(const QStringList& lines)
    {
        return lines.join(QStringLiteral("\n")).toStdString();
    }

    QString m_scenario;
};

bool near(const std::optional<QPointF>& a, const std::optional<QPointF>& b, double tolerance = 3)
{
    return a && b && std::abs(a->x() - b->x()) <= tolerance && std::abs(a->y() - b->y()) <= tolerance;
}

using WindowManager = JourneyDesktop::WindowManager;

// The same under a window manager and on a bare X server, where nothing but the program places
// its windows.
class MenuDragAutomationJourney : public SharedMenuAutomationJourney,
                                  public ::testing::WithParamInterface<WindowManager>
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.windowManager = GetParam()}; }
};

TEST_P(MenuDragAutomationJourney, TheMenuDragScenarioMovesThePanelRemembersItAndResetsIt)
{
    // A place a person left the panel at in an earlier launch: the run forgets it first.
    Json defaults = readDefaults();
    defaults["plumora.statusMenu.customTopLeft.x"] = 40.0;
    defaults["plumora.statusMenu.customTopLeft.y"] = 300.0;
    writeDefaults(defaults);

    m_scenario = QStringLiteral("menu-drag-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_EQ(words(lines), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                         "menu_show_requested", "menu_presented", "menu_drag_completed",
                                         "menu_closed_after_drag", "menu_reopen_persisted",
                                         "menu_reset_completed", "menu_reopen_default", "completed"}))
        << shown(lines);

    const auto presented = menuCorner(lines, QStringLiteral("menu_presented"));
    const auto dragged = menuCorner(lines, QStringLiteral("menu_drag_completed"));
    ASSERT_TRUE(presented && dragged) << shown(lines);
    EXPECT_GE(std::max(std::abs(dragged->x() - presented->x()), std::abs(dragged->y() - presented->y())), 24)
        << "the drag did not move the panel";
    EXPECT_TRUE(near(menuCorner(lines, QStringLiteral("menu_reopen_persisted")), dragged))
        << "the panel did not reopen where it was dragged";
    EXPECT_TRUE(near(menuCorner(lines, QStringLiteral("menu_reset_completed")), presented))
        << "the reset did not bring the panel back under the tray icon";
    EXPECT_TRUE(near(menuCorner(lines, QStringLiteral("menu_reopen_default")), presented));
    EXPECT_EQ(field(lines, QStringLiteral("menu_drag_completed"), QStringLiteral("menuCustom")), "true");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("menuCustom")), "false");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");

    // Nothing ends the program; once the run's last close has faded out, the panel a person
    // opens stands under the tray icon, where the run first met it.
    ASSERT_TRUE(waitUntil([&] { return !panel(); }, 5s)) << "the run left the panel open";
    const std::optional<ScreenWindow> opened = openPanel();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitForPanelToSettle());
    const std::optional<ScreenWindow> settled = panel();
    ASSERT_TRUE(settled);
    EXPECT_NEAR(settled->geometry.x(), presented->x(), 3) << "the panel opened away from its default place";
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json stored = readDefaults();
    EXPECT_FALSE(stored.contains("plumora.statusMenu.customTopLeft.x")) << "a custom place was left behind";
    EXPECT_FALSE(stored.contains("plumora.statusMenu.customTopLeft.y"));
}

INSTANTIATE_TEST_SUITE_P(Journeys, MenuDragAutomationJourney,
                         ::testing::Values(WindowManager::openbox, WindowManager::none),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return info.param == WindowManager::openbox ? "underOpenbox"
                                                                         : "withoutAWindowManager";
                         });

TEST_F(SharedMenuAutomationJourney, TheQuestsTabScenarioVisitsBothTabsAndClosesThePanel)
{
    m_scenario = QStringLiteral("quests-tab-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_EQ(words(lines),
              (QStringList{"scheduled", "starting", "automation_profile_ready", "menu_show_requested",
                           "menu_presented", "quests_tab_requested", "post_quests_alive",
                           "companion_tab_requested", "post_companion_alive", "completed"}))
        << shown(lines);
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("failed"))) << line.toStdString();
    EXPECT_EQ(field(lines, QStringLiteral("menu_presented"), QStringLiteral("menuPresented")), "true");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    EXPECT_EQ(field(lines, QStringLiteral("post_companion_alive"), QStringLiteral("plumoraID")),
              "automation#4242");
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, 5s)) << "the panel stayed open after the run";
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(SharedMenuAutomationJourney, TheFriendsTabScenarioFindsACleanSignedInBaseline)
{
    m_scenario = QStringLiteral("friends-tab-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_EQ(words(lines), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                         "menu_show_requested", "menu_presented", "friends_tab_requested",
                                         "friends_baseline_verified", "friends_add_panel_opened",
                                         "friends_add_panel_closed", "companion_tab_requested", "completed"}))
        << shown(lines);
    const QString baseline = QStringLiteral("friends_baseline_verified");
    EXPECT_EQ(field(lines, baseline, QStringLiteral("tab")), "friends");
    EXPECT_EQ(field(lines, baseline, QStringLiteral("route")), "tab(PlumoraApp.PlumoraMenuTab.friends)");
    EXPECT_EQ(field(lines, baseline, QStringLiteral("friends")), "0");
    EXPECT_EQ(field(lines, baseline, QStringLiteral("selectedFriend")), "nil");
    EXPECT_EQ(field(lines, baseline, QStringLiteral("plumoraID")), "automation#4242");
    EXPECT_EQ(field(lines, QStringLiteral("friends_add_panel_opened"), QStringLiteral("addPanel")), "true");
    EXPECT_EQ(field(lines, QStringLiteral("friends_add_panel_closed"), QStringLiteral("addPanel")), "false");
    EXPECT_EQ(field(lines, QStringLiteral("companion_tab_requested"), QStringLiteral("tab")), "companion");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(SharedMenuAutomationJourney, ANameInTheWrongCaseSchedulesNothingAndKeepsTheOldFile)
{
    QFile old(statusFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("completed from an earlier launch\n");
    old.close();
    m_scenario = QStringLiteral("Menu-Drag-Smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(waitUntil([&] { return automationStatusLines(statusFile()).size() != 1; }, 3s))
        << shown(automationStatusLines(statusFile()));
    EXPECT_EQ(automationStatusLines(statusFile()), QStringList{"completed from an earlier launch"});
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The friends scenarios run over the fixture friend the program holds in memory; they need no
// account on the local backend and no flag.

// Each line of `lines` begins with the word at the same place of `expected`.
bool sameEvents(const QStringList& lines, const QStringList& expected)
{
    if (lines.size() != expected.size())
        return false;
    for (qsizetype index = 0; index < lines.size(); ++index)
        if (lines[index].section(QLatin1Char(' '), 0, 0) != expected[index])
            return false;
    return true;
}

TEST_F(SharedMenuAutomationJourney, TheGiftCooldownScenarioCreditsOneGiftAndRefusesTheSecond)
{
    m_scenario = QStringLiteral("friends-gift-cooldown-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_TRUE(sameEvents(lines, {"scheduled", "starting", "automation_profile_ready",
                                   "automation_profile_ready", "menu_show_requested", "menu_presented",
                                   "friends_tab_requested", "friend_gift_send_requested", "friend_gift_sent",
                                   "friend_gift_repeat_send_requested", "friend_gift_cooldown_visible",
                                   "companion_tab_requested", "completed"}))
        << shown(lines);
    // A day's cooldown, just begun: a second on a loaded machine may already have passed.
    const QRegularExpression aDay(
        QStringLiteral("^friend_gift_(sent|cooldown_visible) cooldown=(24h 0m|23h 59m) "));
    EXPECT_TRUE(aDay.match(lines[8]).hasMatch()) << lines[8].toStdString();
    EXPECT_TRUE(aDay.match(lines[10]).hasMatch()) << lines[10].toStdString();
    EXPECT_EQ(field(lines, QStringLiteral("friends_tab_requested"), QStringLiteral("tab")), "friends");
    EXPECT_EQ(field(lines, QStringLiteral("friend_gift_sent"), QStringLiteral("friends")), "1");
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" status=Sent a gift to Basil"))) << lines[8].toStdString();
    EXPECT_TRUE(lines[9].contains(QStringLiteral(" status=Next gift to Basil in 2")))
        << lines[9].toStdString();
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("tab")), "companion");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("plumoraID")), "automation#4242");
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, 5s)) << "the panel stayed open after the run";
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(SharedMenuAutomationJourney, TheLiveChatScenarioShowsTheFriendsMessageAndThenTheirReply)
{
    m_scenario = QStringLiteral("friends-live-chat-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_TRUE(sameEvents(lines, {"scheduled", "starting", "automation_profile_ready",
                                   "automation_profile_ready", "menu_show_requested", "menu_presented",
                                   "friends_tab_requested", "friend_chat_open_requested",
                                   "friend_chat_initial_message_visible", "friend_chat_live_update_visible",
                                   "friend_chat_closed", "companion_tab_requested", "completed"}))
        << shown(lines);
    const QString opened = QStringLiteral("friend_chat_initial_message_visible");
    EXPECT_EQ(field(lines, opened, QStringLiteral("selectedFriend")), "basil#1001");
    EXPECT_EQ(field(lines, opened, QStringLiteral("transcriptCount")), "1");
    EXPECT_EQ(
        field(lines, QStringLiteral("friend_chat_live_update_visible"), QStringLiteral("transcriptCount")),
        "2");
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" status=Chatting with Basil"))) << lines[8].toStdString();
    EXPECT_EQ(field(lines, QStringLiteral("friend_chat_closed"), QStringLiteral("selectedFriend")), "nil");
    EXPECT_EQ(field(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, 5s)) << "the panel stayed open after the run";
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The person watching sees the panel open on the friend's chat, a heart go, their companion
// walk off with it and come back, and a second heart refused.
TEST_F(SharedMenuAutomationJourney, TheEmojiSendScenarioSendsAHeartThatTheCompanionCarriesOffAndBlocksASecond)
{
    m_scenario = QStringLiteral("friends-emoji-send-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto linesSoFar = [&] { return automationStatusLines(statusFile()); };
    const auto hasLine = [&](const QString& event) {
        const QStringList lines = linesSoFar();
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString& line) { return word(line) == event; });
    };
    const auto ended = [&] {
        const QStringList lines = linesSoFar();
        return !lines.isEmpty() && (word(lines.last()) == QStringLiteral("completed") ||
                                    lines.last().startsWith(QStringLiteral("failed ")));
    };
    // The fixture user's companion comes to the desktop as after a sign-in.
    ASSERT_TRUE(
        waitUntil([&] { return hasLine(QStringLiteral("friend_chat_initial_message_visible")) || ended(); },
                  stepTimeout))
        << shown(linesSoFar());
    ASSERT_TRUE(waitForCompanion()) << "no companion on the desktop for the send";
    const QRect home = figureBounds();
    const int atHome = figurePixelsIn(home);
    screenshot(QStringLiteral("shared-menu-emoji-chat-open"));
    // The run opens the panel as soon as it has signed its user in, and a companion whose scene
    // loads after that stays at the screen's edge while the panel is open, so it carries the heart
    // from there. Only a companion standing on the desktop has a walk off to watch; the carry-off
    // from a person's own send is the emoji journey's.
    const bool standingOnTheDesktop = home.left() > 0 && home.right() < m_screen->size().width() - 1;

    bool walkedOff = false;
    bool departingShot = false;
    (void)waitUntil(
        [&] {
            if (!walkedOff && home.isValid() && figurePixelsIn(home) < atHome / 3)
                walkedOff = true;
            if (!departingShot && hasLine(QStringLiteral("friend_emoji_motion_departing"))) {
                departingShot = true;
                screenshot(QStringLiteral("shared-menu-emoji-departing"));
            }
            return ended() || hasLine(QStringLiteral("friend_emoji_motion_completed"));
        },
        stepTimeout);
    const QStringList lines = waitForTheRunToEnd();
    ASSERT_TRUE(sameEvents(lines, {"scheduled", "starting", "automation_profile_ready",
                                   "automation_profile_ready", "menu_show_requested", "menu_presented",
                                   "friends_tab_requested", "friend_chat_open_requested",
                                   "friend_chat_initial_message_visible", "friend_emoji_send_requested",
                                   "friend_emoji_motion_started", "friend_emoji_motion_departing",
                                   "friend_emoji_motion_completed", "friend_emoji_sent",
                                   "friend_emoji_repeat_send_requested", "friend_emoji_cooldown_visible",
                                   "friend_chat_closed", "companion_tab_requested", "completed"}))
        << shown(lines);
    if (standingOnTheDesktop) {
        EXPECT_TRUE(walkedOff) << "the companion did not walk off with the heart";
        EXPECT_TRUE(waitUntil([&] { return figurePixelsIn(home) > atHome / 2; }, 10s))
            << "the companion did not come back home";
    }
    EXPECT_TRUE(lines[9].contains(QStringLiteral(" delivered \u2764\uFE0F to Basil")))
        << lines[9].toStdString();
    const QRegularExpression remaining(
        QStringLiteral("^friend_emoji_(sent|cooldown_visible) remaining=(\\d+) "));
    for (const QString& line : {lines[13], lines[15]}) {
        const QRegularExpressionMatch match = remaining.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_GT(match.captured(2).toInt(), 60)
            << "the 120 s cooldown ran down too far: " << line.toStdString();
        EXPECT_LE(match.captured(2).toInt(), 120) << line.toStdString();
    }
    EXPECT_TRUE(lines[14].endsWith(QStringLiteral(" status=Emoji delivery is cooling down for Basil")))
        << lines[14].toStdString();
    EXPECT_EQ(field(lines, QStringLiteral("friend_emoji_motion_completed"), QStringLiteral("emojiMotion")),
              "nil");
    EXPECT_EQ(
        field(lines, QStringLiteral("friend_emoji_motion_completed"), QStringLiteral("emojiMotionQueue")),
        "0");
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, 5s)) << "the panel stayed open after the run";
    if (!standingOnTheDesktop) {
        EXPECT_TRUE(waitUntil(
            [&] {
                const QRect figure = figureBounds();
                return figure.left() > 0 && figure.right() < m_screen->size().width() - 1;
            },
            10s))
            << "the companion did not come onto the desktop once the panel had closed";
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace sharedmenu
} // namespace
} // namespace plumora::testing
