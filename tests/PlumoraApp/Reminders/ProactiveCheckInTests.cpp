#include "JobReminderFixture.h"

#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Reminders/ProactiveCheckInDelivery.h"
#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

namespace plumora::testing {
namespace {

using CheckInPhase = ProactivityCheckInSession::Phase;
using Source = ProactivityCheckInSource;

const QString screenshotPrompt =
    QStringLiteral("Look at what's on my screen right now and send me one quick check-in line.");
const QString memoryPrompt =
    QStringLiteral("Based on our recent conversations, send me one quick check-in line.");

ChatStreamScript checkInReply(const QString& text)
{
    return ChatStreamScript::frames({ChatFrames::delta(text), ChatFrames::done()});
}

class FixedSummary final : public PlumoraShortTermMemoryServicing
{
public:
    QCoro::Task<> summarizeIfNeeded(std::vector<PersistedChatMessage>, int, QString, QString) override
    {
        co_return;
    }
    std::optional<QString> currentSummary(const QString&, const QString&) const override { return text; }
    std::optional<QString> text;
};

std::unique_ptr<PrivacyPermissions> permissionsOver(SimPrivacyPermissionBackend** backend)
{
    auto owned = std::make_unique<SimPrivacyPermissionBackend>();
    *backend = owned.get();
    owned->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
    return std::make_unique<PrivacyPermissions>(std::move(owned));
}

// The check-ins over whole unprompted turns against the loopback backend, with the Sim screen.
class ProactiveCheckIn : public JobReminderTest
{
protected:
    ProactiveCheckIn()
    {
        talkativeness.setCompanionTalkativeness(1.0);
        captureSource.setContent({{CaptureDisplay{"main", {0, 0, 1280, 800}, 1}}, {}});
        captureSource.setDisplayColor("main", Qt::blue);
        ScreenInfo info;
        info.name = QStringLiteral("main");
        info.frame = info.visibleFrame = QRectF(0, 0, 1280, 800);
        info.isMain = true;
        screens.setScreens({info});
        pointer.moveTo({100, 100});
    }

    std::unique_ptr<ProactiveCheckInDelivery> deliveryFor(bool modelSeesScreen)
    {
        return std::make_unique<ProactiveCheckInDelivery>(
            ProactiveCheckInDelivery::Parts{.clock = clock,
                                            .session = proactivity,
                                            .turn = unprompted,
                                            .screen = &screenCapture,
                                            .shortTermMemory = &chatSummary,
                                            .modelSeesScreen = modelSeesScreen,
                                            .diagnostics = &diagnostics});
    }
    bool waitForCheckInEnd()
    {
        return waitUntil([&] { return proactivity.phase() == CheckInPhase::idle; });
    }
    Json lastChatBody() const { return chatRequests().back().json(); }
    QString sentUserMessage() const
    {
        return QString::fromStdString(lastChatBody()["messages"].back()["content"].get<std::string>());
    }

    SimScreenCaptureSource captureSource;
    PlumoraScreenCaptureShareableContentCache captureCache{captureSource};
    SimPrivacyPermissionBackend* permissionBackend = nullptr;
    std::unique_ptr<PrivacyPermissions> permissions = permissionsOver(&permissionBackend);
    PlumoraScreenContextCapture platformCapture{captureCache, *permissions, {4242, "fablewisp"}, {}};
    SimScreenProvider screens;
    SimPointerSource pointer;
    ScreenContextCapture screenCapture{{.capture = platformCapture, .screens = screens, .pointer = pointer}};
    FixedSummary chatSummary;
    ProactivityCheckInSession proactivity{{.clock = clock,
                                           .defaults = *defaults,
                                           .userState = userState,
                                           .settings = settings,
                                           .talkativeness = talkativeness,
                                           .chat = chat,
                                           .scene = scene,
                                           .stage = stage,
                                           .status = status,
                                           .inputIdle = inputIdle,
                                           .session = &session,
                                           .permissions = permissions.get()}};
    std::unique_ptr<ProactiveCheckInDelivery> delivery = deliveryFor(true);
};

TEST_F(ProactiveCheckIn, TheAutomaticOneWaitsForFiveMinutesOfPresenceThenAsksFromTheScreen)
{
    inputIdle.simulateInput();
    EXPECT_FALSE(proactivity.maybePerformCheckIn()) << "presence starts with the first evaluation";
    for (int step = 0; step < 3; ++step) {
        advanceSeconds(90);
        inputIdle.simulateInput();
        EXPECT_FALSE(proactivity.maybePerformCheckIn());
    }
    advanceSeconds(29);
    EXPECT_FALSE(proactivity.maybePerformCheckIn()) << "input 29 s ago";
    advanceSeconds(1);
    EXPECT_EQ(proactivity.conditions(clock.now()).secondsPresent, 300.0);

    backend.queueChatStream(checkInReply(QStringLiteral("Nice spreadsheet!")));
    EXPECT_TRUE(proactivity.maybePerformCheckIn());
    EXPECT_EQ(proactivity.phase(), CheckInPhase::generating);
    ASSERT_TRUE(waitForCheckInEnd());

    const Json body = lastChatBody();
    EXPECT_EQ(sentUserMessage(), screenshotPrompt);
    EXPECT_TRUE(body.contains("screen_context")) << body.dump();
    EXPECT_EQ(body["check_in"], true);
    EXPECT_FALSE(body.contains("tools"));
    EXPECT_EQ(preview(), QStringLiteral("Nice spreadsheet!"));
    EXPECT_EQ(host.spokenTexts(), QStringList{QStringLiteral("Nice spreadsheet!")});
    const auto sent = proactivityEvents(QStringLiteral("proactive_checkin_sent"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].metadata.at("level"), QStringLiteral("chatty"));
    EXPECT_EQ(sent[0].metadata.at("source"), QStringLiteral("screenshot"));
    EXPECT_EQ(sent[0].metadata.at("count_today"), QStringLiteral("1"));
    EXPECT_EQ(sent[0].metadata.at("cap"), QStringLiteral("8"));

    advanceSeconds(60);
    inputIdle.setSecondsSinceLastInput(40);
    EXPECT_FALSE(proactivity.maybePerformCheckIn()) << "the delivered line restarts the silence";
}

TEST_F(ProactiveCheckIn, WithoutTheGrantTheChatsServeWithTheirSummaryAndRecentLines)
{
    permissionBackend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::denied);
    for (int index = 0; index < 10; ++index) {
        const bool note = index == 6 || index == 8;
        session.appendCanonicalMessage(QStringLiteral("line %1").arg(index),
                                       note ? QStringLiteral("tool_note") : QStringLiteral("user"), user,
                                       companion, *session.activeSessionToken());
    }
    chatSummary.text = QStringLiteral("We talked about tea.");
    backend.queueChatStream(checkInReply(QStringLiteral("More tea?")));
    inputIdle.setSecondsSinceLastInput(40);
    proactivity.conditions(clock.now().addSecs(-300));
    // The grant is gone: the memory source.
    ASSERT_TRUE(proactivity.maybePerformCheckIn());
    ASSERT_TRUE(waitForCheckInEnd());

    EXPECT_EQ(sentUserMessage(),
              QStringLiteral("Here's a summary of our recent chats: We talked about tea.\n\n") +
                  memoryPrompt);
    const Json body = lastChatBody();
    EXPECT_FALSE(body.contains("screen_context"));
    // Four of the last six are user lines; the two tool notes are left out.
    const Json& messages = body["messages"];
    ASSERT_EQ(messages.size(), 5u) << messages.dump();
    EXPECT_EQ(messages[0]["content"], "line 4");
    EXPECT_EQ(proactivityEvents(QStringLiteral("proactive_checkin_sent"))[0].metadata.at("source"),
              QStringLiteral("memory"));

    EXPECT_EQ(ProactiveCheckInDelivery::triggerMessage(Source::memory, QString()), memoryPrompt);
    EXPECT_EQ(ProactiveCheckInDelivery::triggerMessage(Source::memory, std::nullopt), memoryPrompt);
}

TEST_F(ProactiveCheckIn, AScreenThatCannotBeTakenOrReachTheModelFallsBackToTheChats)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        bool modelSeesScreen;
    };
    const Case cases[] = {
        {"capture refused", [this] { captureSource.setScreenshotFailure(QStringLiteral("grab failed")); },
         true},
        {"the local model sees no pictures", [] {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        row.arrange();
        delivery = deliveryFor(row.modelSeesScreen);
        sink.events.clear();
        backend.queueChatStream(checkInReply(QStringLiteral("Hello again!")));
        proactivity.devForceCheckIn(Source::screenshot);
        ASSERT_TRUE(waitForCheckInEnd());
        EXPECT_EQ(sentUserMessage(), memoryPrompt);
        EXPECT_FALSE(lastChatBody().contains("screen_context"));
        const auto sent = proactivityEvents(QStringLiteral("proactive_checkin_sent"));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].metadata.at("source"), QStringLiteral("memory"));
    }
}

TEST_F(ProactiveCheckIn, ALineWithNothingLeftOrNoLongerWelcomeIsDroppedQuietly)
{
    backend.queueChatStream(checkInReply(QStringLiteral("[smile] [wave]")));
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_EQ(proactivityEvents(QStringLiteral("proactive_checkin_skipped_empty")).size(), 1u);
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0);
    EXPECT_FALSE(chat.desktopConversationPending());

    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hi!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitUntil([&] { return !chatRequests().empty() && chat.desktopConversationPending(); }));
    chat.setDesktopChatExpanded(true);
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_EQ(proactivityEvents(QStringLiteral("proactive_checkin_skipped_guard")).size(), 1u);
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_TRUE(host.spokenTexts().isEmpty());
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0);
    EXPECT_FALSE(chat.desktopConversationPending());

    chat.setDesktopChatExpanded(false);
    backend.queueChatStream(ChatStreamScript::failing(500));
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitForCheckInEnd());
    const auto failed = proactivityEvents(QStringLiteral("proactive_checkin_skipped_error"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(failed[0].metadata.at("error_kind").isEmpty());
    EXPECT_FALSE(failed[0].metadata.at("error").contains(memoryPrompt)) << "never the prompt";
}

// Nothing is scripted: the local backend answers for itself, with no chat model on this computer.
TEST_F(ProactiveCheckIn, WithNoChatModelOnThisComputerTheCheckInIsSkippedAsAnErrorAndSpendsNothing)
{
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitForCheckInEnd());
    ASSERT_EQ(chatRequests().size(), 1u);

    const auto failed = proactivityEvents(QStringLiteral("proactive_checkin_skipped_error"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at("error_kind"), QStringLiteral("CompanionConversationServiceError"));
    EXPECT_TRUE(proactivityEvents(QStringLiteral("proactive_checkin_sent")).empty());
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0) << "the day's cap was spent";
    EXPECT_TRUE(host.spokenTexts().isEmpty());
    EXPECT_TRUE(preview().isEmpty());
    for (const PersistedChatMessage& message : session.canonicalMessages())
        EXPECT_NE(message.role, QStringLiteral("assistant")) << message.content.toStdString();
    EXPECT_FALSE(chat.desktopConversationPending());
}

TEST_F(ProactiveCheckIn, AnotherConversationTakingOverLeavesNoTraceAndKeepsTheInterlock)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hey")),
                                  ChatFrames::delta(QStringLiteral("!")), ChatFrames::done()})
            .pauseBefore(1, std::chrono::milliseconds(300)));
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitUntil([&] { return !chatRequests().empty(); }));
    const QUuid other = QUuid::createUuid();
    chat.setActiveConversation({}, other);
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_TRUE(proactivityEvents().empty());
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_EQ(chat.activeConversationRequestID(), std::optional<QUuid>(other));
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0);
}

TEST_F(ProactiveCheckIn, TheDailyCountStartsAgainOnANewDayAndAGuestHasNone)
{
    const QString countKey = QStringLiteral("plumora.proactivity.countByUserKey.") + user;
    const QString dayKey = QStringLiteral("plumora.proactivity.countDayByUserKey.") + user;
    defaults->setInteger(countKey, 5);
    defaults->setString(dayKey, ProactivityConditions::dayStamp(clock.now().addDays(-1)));
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0) << "yesterday's count";

    backend.queueChatStream(checkInReply(QStringLiteral("Morning!")));
    proactivity.devForceCheckIn(Source::memory);
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_EQ(defaults->integer(countKey), 1);
    EXPECT_EQ(defaults->string(dayKey), ProactivityConditions::dayStamp(clock.now()));
    EXPECT_EQ(proactivityEvents(QStringLiteral("proactive_checkin_sent"))[0].metadata.at("count_today"),
              QStringLiteral("1"));

    proactivity.recordSuccessfulSend(user, clock.now());
    EXPECT_EQ(proactivity.sentToday(clock.now()), 2);
    userState.setStateUserKey(std::nullopt);
    EXPECT_EQ(proactivity.sentToday(clock.now()), 0) << "a guest";
    userState.setStateUserKey(user);

    // A line that comes back for a user who changed meanwhile counts for nobody.
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hi!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    proactivity.devForceCheckIn(Source::memory);
    userState.setStateUserKey(QStringLiteral("user-2"));
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_TRUE(host.spokenTexts().size() == 1) << "only the first line was said";
    EXPECT_FALSE(defaults->contains(QStringLiteral("plumora.proactivity.countByUserKey.user-2")));
    EXPECT_FALSE(chat.desktopConversationPending());
}

TEST_F(ProactiveCheckIn, TheDeveloperStartSkipsTheTimingButNotTheNotchOrAPendingConversation)
{
    scene.updateState([](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
    proactivity.devForceCheckIn(Source::memory);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Move Vavad to the desktop to preview a check-in"));
    EXPECT_EQ(proactivity.phase(), CheckInPhase::idle);

    scene.updateState([](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::desktop; });
    chat.setDesktopConversationPending(true);
    status.setStatusMessage(QString());
    proactivity.devForceCheckIn(Source::memory);
    EXPECT_EQ(proactivity.phase(), CheckInPhase::idle);
    EXPECT_TRUE(status.statusMessage().isEmpty());
    chat.setDesktopConversationPending(false);

    // Input a moment ago and no presence yet: the timing does not count here.
    inputIdle.simulateInput();
    backend.queueChatStream(checkInReply(QStringLiteral("Peek!")));
    proactivity.devForceCheckIn(Source::memory);
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), clock.now().addSecs(8));
    ASSERT_TRUE(waitForCheckInEnd());
    EXPECT_EQ(preview(), QStringLiteral("Peek!"));
    EXPECT_EQ(proactivity.sentToday(clock.now()), 1);
}

TEST_F(ProactiveCheckIn, NothingStartsWithTheFeatureOffOrAtLevelNone)
{
    inputIdle.setSecondsSinceLastInput(40);
    proactivity.conditions(clock.now());
    advanceSeconds(300);
    setFlags([](PlumoraFeatureFlags& flags) {
        flags.proactiveCheckins = PlumoraFeatureAvailability::visibleDisabled;
    });
    EXPECT_FALSE(waitForTaskResult(proactivity.maybePerformProactiveCheckIn()));
    setFlags(
        [](PlumoraFeatureFlags& flags) { flags.proactiveCheckins = PlumoraFeatureAvailability::enabled; });
    talkativeness.setCompanionTalkativeness(0);
    EXPECT_FALSE(waitForTaskResult(proactivity.maybePerformProactiveCheckIn()));
    EXPECT_EQ(proactivity.phase(), CheckInPhase::idle);
    EXPECT_TRUE(chatRequests().empty());
}

} // namespace
} // namespace plumora::testing
