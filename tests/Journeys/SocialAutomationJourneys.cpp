// The social scenarios as an outside runner meets them: the program started with a scenario and
// a status file, its friends the in-memory fixture, judged by the lines it writes. Every line
// after "scheduled" but "starting" carries the snapshot, so a line's first word names its step.

#include "Journeys/Journey.h"

#include <QRegularExpression>

#include <optional>

namespace plumora::testing {
namespace {
namespace socialautomation {

class SocialAutomationJourney : public Journey
{
protected:
    QString statusFile() const { return homeFolder() + QStringLiteral("/social-automation.log"); }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), m_scenario);
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"), statusFile());
        for (const auto& [key, value] : m_extraVariables)
            environment.insert(key, value);
        return environment;
    }

    // The run's lines once its last one is written: "completed" or a failure.
    QStringList socialRunLines()
    {
        waitUntil(
            [&] {
                const QStringList lines = automationStatusLines(statusFile());
                return !lines.isEmpty() && (lines.last().startsWith(QStringLiteral("completed ")) ||
                                            lines.last().startsWith(QStringLiteral("failed ")));
            },
            stepTimeout);
        return automationStatusLines(statusFile());
    }
    // Waits for a line that begins with `step` and a blank, for a screenshot of that moment.
    bool waitForSocialStep(const QString& step)
    {
        return waitUntil(
            [&] {
                for (const QString& line : automationStatusLines(statusFile()))
                    if (line.startsWith(step + QLatin1Char(' ')) ||
                        line.startsWith(QStringLiteral("failed ")))
                        return true;
                return false;
            },
            stepTimeout);
    }

    // Each line's step: its first word, with a failure's reason.
    static QStringList socialSteps(const QStringList& lines)
    {
        QStringList steps;
        for (const QString& line : lines) {
            const QStringList words = line.split(QLatin1Char(' '));
            steps.append(words.first() == QStringLiteral("failed") && words.size() > 1
                             ? words.mid(0, 2).join(QLatin1Char(' '))
                             : words.first());
        }
        return steps;
    }
    // The value of `key` in the first line whose step is `step`.
    static std::optional<QString> socialField(const QStringList& lines, const QString& step,
                                              const QString& key)
    {
        const QStringList steps = socialSteps(lines);
        const qsizetype at = steps.indexOf(step);
        if (at < 0)
            return std::nullopt;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral(" ") + key + QStringLiteral("=(\\S*)")).match(lines[at]);
        return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
    }
    static std::string socialShown(const QStringList& lines)
    {
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    QString m_scenario;
    std::vector<std::pair<QString, QString>> m_extraVariables;
};

// What every menu run writes before its own steps.
const QStringList kMenuRunOpening{
    "scheduled",           "starting",      "automation_profile_ready", "automation_profile_ready",
    "menu_show_requested", "menu_presented"};

TEST_F(SocialAutomationJourney, TheEmojiReceiveScenarioPresentsTheFriendsFireEmojiOnTheDesktop)
{
    m_scenario = QStringLiteral("friends-emoji-receive-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    // The courier comes in with the emoji while the panel stands open on the fixture friend's chat.
    ASSERT_TRUE(waitForSocialStep(QStringLiteral("friend_emoji_receive_presenting")))
        << socialShown(automationStatusLines(statusFile()));
    screenshot(QStringLiteral("social-emoji-receive-presenting"));
    const QStringList lines = socialRunLines();
    ASSERT_EQ(
        socialSteps(lines),
        (kMenuRunOpening + QStringList{"friends_tab_requested", "friend_chat_open_requested",
                                       "friend_chat_initial_message_visible", "friend_emoji_receive_emitted",
                                       "friend_emoji_receive_started", "friend_emoji_receive_presenting",
                                       "friend_emoji_receive_completed", "friend_chat_closed",
                                       "companion_tab_requested", "completed"}))
        << socialShown(lines);
    // No pack of the sender's companion is installed, so it walks in as a courier.
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_receive_started"), QStringLiteral("phase")),
              "arriving");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_chat_initial_message_visible"),
                          QStringLiteral("selectedFriend")),
              "basil#1001");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_chat_initial_message_visible"),
                          QStringLiteral("transcriptCount")),
              "1");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_receive_presenting"), QStringLiteral("emojiReceive")),
        "presenting");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_receive_presenting"),
                          QStringLiteral("transcriptCount")),
              "2");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_receive_completed"), QStringLiteral("emojiReceive")),
        "nil");
    EXPECT_EQ(socialField(lines, QStringLiteral("completed"), QStringLiteral("tab")), "companion");
    EXPECT_EQ(socialField(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    ASSERT_NO_FATAL_FAILURE(quit());
}

using WindowManager = JourneyDesktop::WindowManager;

// The runs that take the companion to the notch and back, under a window manager and on a bare
// X server, where nothing but the program places its windows.
class NotchAutomationJourney : public SocialAutomationJourney,
                               public ::testing::WithParamInterface<WindowManager>
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.windowManager = GetParam()}; }
};

TEST_P(NotchAutomationJourney, TheEmojiNotchScenarioKeepsTheThumbsUpInTheChatAndOffTheScreen)
{
    m_scenario = QStringLiteral("friends-emoji-notch-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForSocialStep(QStringLiteral("friend_emoji_receive_suppressed_in_notch")))
        << socialShown(automationStatusLines(statusFile()));
    screenshot(QStringLiteral("social-emoji-notch-suppressed"));
    const QStringList lines = socialRunLines();
    ASSERT_EQ(socialSteps(lines),
              (QStringList{"scheduled", "starting", "automation_profile_ready", "notch_ready",
                           "automation_profile_ready", "menu_show_requested", "menu_presented",
                           "friends_tab_requested", "friend_chat_open_requested",
                           "friend_chat_initial_message_visible", "friend_emoji_receive_emitted",
                           "friend_emoji_receive_suppressed_in_notch", "friend_emoji_receive_not_replayed",
                           "friend_chat_closed", "companion_tab_requested", "completed"}))
        << socialShown(lines);
    EXPECT_EQ(socialField(lines, QStringLiteral("notch_ready"), QStringLiteral("placement")), "notch");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_receive_suppressed_in_notch"),
                          QStringLiteral("transcriptCount")),
              "2");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_receive_suppressed_in_notch"),
                          QStringLiteral("emojiReceiveDefer")),
              "notch");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_receive_not_replayed"), QStringLiteral("placement")),
        "desktop");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_receive_not_replayed"),
                          QStringLiteral("emojiReceive")),
              "nil");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_P(NotchAutomationJourney, TheLateBlockerScenarioDropsTheEmojiOnTheWayToTheNotchAndNeverReplaysIt)
{
    m_scenario = QStringLiteral("friends-emoji-late-blocker-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = socialRunLines();
    ASSERT_EQ(socialSteps(lines),
              (kMenuRunOpening + QStringList{"friends_tab_requested", "friend_chat_open_requested",
                                             "friend_chat_initial_message_visible",
                                             "friend_emoji_receive_emitted", "friend_emoji_receive_started",
                                             "friend_emoji_receive_canceled_by_notch_handoff",
                                             "friend_emoji_receive_not_replayed_after_late_blocker",
                                             "friend_chat_closed", "companion_tab_requested", "completed"}))
        << socialShown(lines);
    const QString canceled = QStringLiteral("friend_emoji_receive_canceled_by_notch_handoff");
    EXPECT_EQ(socialField(lines, canceled, QStringLiteral("transition")),
              "Optional(PlumoraApp.CompanionPlacementTransitionDirection.toNotch)");
    EXPECT_EQ(socialField(lines, canceled, QStringLiteral("emojiReceive")), "nil");
    EXPECT_EQ(socialField(lines, canceled, QStringLiteral("transcriptCount")), "2");
    EXPECT_EQ(socialField(lines, QStringLiteral("completed"), QStringLiteral("placement")), "desktop");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_P(NotchAutomationJourney, TheEmojiMatrixScenarioGatesQueuesAndResumesTheSendsInOrder)
{
    m_scenario = QStringLiteral("friends-emoji-matrix-smoke");
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = socialRunLines();
    ASSERT_EQ(
        socialSteps(lines),
        (kMenuRunOpening +
         QStringList{"friends_tab_requested", "friend_emoji_gating_ready", "friend_emoji_gating_verified",
                     "notch_ready", "friend_emoji_first_queued", "friend_emoji_second_queued",
                     "friend_emoji_independent_cooldowns_verified", "friend_emoji_runtime_reset",
                     "friend_emoji_cooldowns_rehydrated", "friend_emoji_sender_motion_resumed",
                     "friend_emoji_sender_queue_resumed", "companion_tab_requested", "completed"}))
        << socialShown(lines);
    const QStringList steps = socialSteps(lines);
    const QString gating = lines[steps.indexOf(QStringLiteral("friend_emoji_gating_ready"))];
    EXPECT_TRUE(
        gating.startsWith(QStringLiteral("friend_emoji_gating_ready pendingHelp=You can send emoji once Fern "
                                         "accepts offlineHelp=User must be online to send emoji active=")))
        << gating.toStdString();
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_gating_verified"), QStringLiteral("friends")),
              "4");
    // Each send starts its friend's two minutes; the motions wait in the notch.
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_first_queued"), QStringLiteral("remainingBasil")),
        "120");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_first_queued"), QStringLiteral("emojiMotionDefer")),
        "notch");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_second_queued"), QStringLiteral("emojiMotionQueue")),
        "2");
    EXPECT_TRUE(lines[steps.indexOf(QStringLiteral("friend_emoji_independent_cooldowns_verified"))].endsWith(
        QStringLiteral(" status=Emoji delivery is cooling down for Basil")));
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_cooldowns_rehydrated"),
                          QStringLiteral("emojiMotionQueue")),
              "2");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("friend_emoji_sender_motion_resumed"), QStringLiteral("placement")),
        "desktop");
    EXPECT_EQ(socialField(lines, QStringLiteral("friend_emoji_sender_queue_resumed"),
                          QStringLiteral("emojiMotionQueue")),
              "0");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(SocialAutomationJourney, TheGiftDeliveryScenarioDeliversAndOpensBothGiftsOneAfterTheOther)
{
    m_scenario = QStringLiteral("friends-gift-delivery-smoke");
    // Only without the reward reveal does the box open by itself.
    m_extraVariables = {{QStringLiteral("PLUMORA_FEATURE_REWARD_REVEAL_V2"), QStringLiteral("off")}};
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForSocialStep(QStringLiteral("first_reveal_visible")))
        << socialShown(automationStatusLines(statusFile()));
    screenshot(QStringLiteral("social-gift-first-reveal"));
    ASSERT_TRUE(waitForSocialStep(QStringLiteral("second_notification_visible")))
        << socialShown(automationStatusLines(statusFile()));
    screenshot(QStringLiteral("social-gift-second-notification"));
    const QStringList lines = socialRunLines();
    ASSERT_EQ(socialSteps(lines),
              (kMenuRunOpening + QStringList{"friends_tab_requested", "first_reveal_visible",
                                             "second_notification_visible", "second_reveal_visible",
                                             "queue_drained", "completed"}))
        << socialShown(lines);
    EXPECT_EQ(socialField(lines, QStringLiteral("first_reveal_visible"), QStringLiteral("giftSender")),
              "vavad");
    EXPECT_EQ(socialField(lines, QStringLiteral("first_reveal_visible"), QStringLiteral("pendingGifts")),
              "2");
    EXPECT_EQ(socialField(lines, QStringLiteral("first_reveal_visible"), QStringLiteral("giftOverlayReady")),
              "true");
    EXPECT_EQ(socialField(lines, QStringLiteral("second_notification_visible"), QStringLiteral("giftSender")),
              "zuva");
    EXPECT_EQ(socialField(lines, QStringLiteral("second_reveal_visible"), QStringLiteral("giftPhase")),
              "revealing");
    EXPECT_EQ(socialField(lines, QStringLiteral("queue_drained"), QStringLiteral("pendingGifts")), "0");
    EXPECT_EQ(socialField(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(SocialAutomationJourney, WithTheRewardRevealOnTheFirstGiftWaitsForItsOpenerAndTheRunTimesOut)
{
    m_scenario = QStringLiteral("friends-gift-delivery-smoke");
    m_extraVariables = {{QStringLiteral("PLUMORA_FEATURE_REWARD_REVEAL_V2"), QStringLiteral("on")}};
    ASSERT_NO_FATAL_FAILURE(launch());
    const QStringList lines = socialRunLines();
    ASSERT_EQ(socialSteps(lines),
              (kMenuRunOpening + QStringList{"friends_tab_requested", "failed first_reveal_timeout"}))
        << socialShown(lines);
    EXPECT_EQ(socialField(lines, QStringLiteral("failed first_reveal_timeout"), QStringLiteral("giftSender")),
              "vavad");
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_P(NotchAutomationJourney, TheGiftNotchScenarioHoldsTheGiftsInTheNotchAndDeliversOnTheDesktop)
{
    m_scenario = QStringLiteral("friends-gift-notch-smoke");
    m_extraVariables = {{QStringLiteral("PLUMORA_FEATURE_REWARD_REVEAL_V2"), QStringLiteral("off")}};
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForSocialStep(QStringLiteral("reveal_visible")))
        << socialShown(automationStatusLines(statusFile()));
    screenshot(QStringLiteral("social-gift-notch-resumed-reveal"));
    const QStringList lines = socialRunLines();
    ASSERT_EQ(socialSteps(lines), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                               "notch_ready", "delivery_deferred_in_notch",
                                               "gift_resumed_after_desktop", "reveal_visible", "completed"}))
        << socialShown(lines);
    EXPECT_EQ(socialField(lines, QStringLiteral("delivery_deferred_in_notch"), QStringLiteral("giftDefer")),
              "notch");
    EXPECT_EQ(
        socialField(lines, QStringLiteral("delivery_deferred_in_notch"), QStringLiteral("pendingGifts")),
        "2");
    EXPECT_EQ(socialField(lines, QStringLiteral("reveal_visible"), QStringLiteral("giftSender")), "vavad");
    EXPECT_EQ(socialField(lines, QStringLiteral("completed"), QStringLiteral("menuPresented")), "false");
    ASSERT_NO_FATAL_FAILURE(quit());
}

INSTANTIATE_TEST_SUITE_P(Journeys, NotchAutomationJourney,
                         ::testing::Values(WindowManager::openbox, WindowManager::none),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return info.param == WindowManager::openbox ? "underOpenbox"
                                                                         : "withoutAWindowManager";
                         });

} // namespace socialautomation
} // namespace
} // namespace plumora::testing
