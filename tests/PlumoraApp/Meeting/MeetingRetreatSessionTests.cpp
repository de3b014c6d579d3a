#include "MeetingPresenceFixture.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Meeting/MeetingPresenceCoordinator.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Audio/SimAudioProcessActivitySource.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

struct ReportedEvent
{
    QString category;
    QString message;
    DiagnosticsMetadata metadata;
};

// What the diagnostics store hands on: the journal's events, metadata complete.
class RecordingSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        if (category == QLatin1String("meeting"))
            events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<ReportedEvent> events;
};

// The session as the production composition builds it, over the Sim desktop.
class RetreatSessionTest : public AppModelTestEnvironment
{
protected:
    RetreatSessionTest()
    {
        AppModelEnvironment env = environment();
        env.diagnostics = &diagnostics;
        model = std::make_unique<AppModel>(env);
    }

    MeetingRetreatSession& session() { return *model->meetingParts()->retreat; }

    void signIn()
    {
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    RecordingSink sink;
    PlumoraDiagnosticsStore diagnostics{paths, &sink};
    std::unique_ptr<AppModel> model;
};

TEST_F(RetreatSessionTest, StartUpStartsItAndQuittingStopsIt)
{
    ASSERT_NE(model->meetingParts(), nullptr);
    EXPECT_EQ(session().coordinator(), nullptr);
    model->lifecycle().bootstrap();
    ASSERT_NE(session().coordinator(), nullptr);
    MeetingPresenceCoordinator* first = session().coordinator();
    EXPECT_TRUE(first->isStarted());
    session().start();
    EXPECT_EQ(session().coordinator(), first) << "a second start builds nothing";

    model->lifecycle().stopMeetingPresence();
    EXPECT_EQ(session().coordinator(), nullptr);
}

// A friend's gift on its notification card, as the gift delivery presents it.
void presentGiftDelivery(AppModel& model)
{
    FriendGiftDeliveryFlow& flow = *model.socialSubsystemParts().gifts->delivery;
    PlumoraFriendGift gift;
    gift.id = QUuid::createUuid();
    gift.senderDisplayName = QStringLiteral("Ada");
    flow.setActiveFriendGiftDelivery(
        flow.makeFriendGiftDeliveryState(gift, PlumoraFriendGiftDeliveryPhase::notification));
}

void setOnboardingPhase(AppModel& model, PlumoraOnboardingPhase phase)
{
    model.onboardingParts().session->setPresentation({.phase = phase});
}

struct BlockCase
{
    const char* name;
    std::function<void(AppModel&)> hold;
    const char* reason;
};

TEST_F(RetreatSessionTest, EachConditionRefusesWithItsReasonInOrder)
{
    ReminderItem reminder;
    reminder.title = QStringLiteral("Stretch");
    const BlockCase cases[] = {
        {"signed out", [](AppModel& m) { m.stateParts().access->setUserProfile(PlumoraUserProfile{}); },
         "signedOut"},
        {"in the notch",
         [](AppModel& m) {
             m.companionParts().companionScene->updateState(
                 [](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
         },
         "notOnDesktop"},
        {"a move running",
         [](AppModel& m) {
             m.desktopSubsystemParts().placement->placement->setPlacementTransition(
                 CompanionPlacementTransition{});
         },
         "transition"},
        {"a reply awaited",
         [](AppModel& m) { m.companionParts().desktopChat->setDesktopConversationPending(true); },
         "conversation"},
        {"a drag",
         [](AppModel& m) { m.desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true); },
         "dragging"},
        {"a reminder queued",
         [reminder](AppModel& m) {
             m.companionParts().companionScene->updateState(
                 [reminder](CompanionRuntimeState& s) { s.queuedReminder = reminder; });
         },
         "sleeping"},
        {"a drag and a reminder: the drag comes first",
         [reminder](AppModel& m) {
             m.desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true);
             m.companionParts().companionScene->updateState(
                 [reminder](CompanionRuntimeState& s) { s.queuedReminder = reminder; });
         },
         "dragging"},
        {"a reply awaited during a drag: the reply comes first",
         [](AppModel& m) {
             m.desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true);
             m.companionParts().desktopChat->setDesktopConversationPending(true);
         },
         "conversation"},
        {"a friend's gift being delivered", presentGiftDelivery, "giftDelivery"},
        {"a gift during a reply: the gift comes first",
         [](AppModel& m) {
             m.companionParts().desktopChat->setDesktopConversationPending(true);
             presentGiftDelivery(m);
         },
         "giftDelivery"},
        {"the camera's framing open", [](AppModel& m) { m.cameraParts().framingState->setPresented(true); },
         "camera"},
        {"an onboarding run", [](AppModel& m) { setOnboardingPhase(m, PlumoraOnboardingPhase::radialTour); },
         "onboarding"},
        {"the intro before the sign-in",
         [](AppModel& m) {
             m.onboardingParts().session->setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
         },
         "onboarding"},
        {"an onboarding run with a reminder queued: the onboarding comes first",
         [reminder](AppModel& m) {
             m.companionParts().companionScene->updateState(
                 [reminder](CompanionRuntimeState& s) { s.queuedReminder = reminder; });
             setOnboardingPhase(m, PlumoraOnboardingPhase::chatHandoff);
         },
         "onboarding"},
    };
    for (const BlockCase& block : cases) {
        SCOPED_TRACE(block.name);
        model.reset();
        sink.events.clear();
        AppModelEnvironment env = environment();
        env.diagnostics = &diagnostics;
        model = std::make_unique<AppModel>(env);
        signIn();
        block.hold(*model);

        EXPECT_FALSE(session().enterMeeting(MeetingPlatform::zoomWeb, clock.now()));
        ASSERT_EQ(sink.events.size(), 1u);
        EXPECT_EQ(sink.events[0].message, QStringLiteral("meeting_retreat_skipped"));
        EXPECT_EQ(sink.events[0].metadata,
                  (DiagnosticsMetadata{{QStringLiteral("platform"), QStringLiteral("zoomWeb")},
                                       {QStringLiteral("reason"), QString::fromLatin1(block.reason)}}));
    }
}

TEST_F(RetreatSessionTest, ErrorReportingGetsTheRefusalWithoutItsReason)
{
    const DiagnosticsMetadata journal{{QStringLiteral("platform"), QStringLiteral("zoomWeb")},
                                      {QStringLiteral("reason"), QStringLiteral("dragging")}};
    EXPECT_EQ(SentryService::cloudSafeMetadata(journal),
              (DiagnosticsMetadata{{QStringLiteral("platform"), QStringLiteral("zoomWeb")}}));
}

TEST_F(RetreatSessionTest, WithEveryConditionMetTheCompanionGoesToTheNotchAndComesBack)
{
    signIn();
    EXPECT_TRUE(session().enterMeeting(MeetingPlatform::googleMeet, clock.now()));
    PlacementModel& placement = *model->desktopSubsystemParts().placement->placement;
    ASSERT_TRUE(placement.placementTransition().has_value());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::toNotch);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].message, QStringLiteral("meeting_retreat_fired"));
    EXPECT_EQ(sink.events[0].metadata,
              (DiagnosticsMetadata{{QStringLiteral("platform"), QStringLiteral("googleMeet")}}));

    // Still flying up: the restore moves nothing and is recorded all the same.
    session().restorePlacement(CompanionPlacement::desktop);
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::toNotch);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1].message, QStringLiteral("meeting_retreat_restored"));
    EXPECT_EQ(sink.events[1].metadata,
              (DiagnosticsMetadata{{QStringLiteral("placement"), QStringLiteral("desktop")}}));

    session().leaveMeeting();
    EXPECT_EQ(sink.events.back().message, QStringLiteral("meeting_ended"));
    EXPECT_TRUE(sink.events.back().metadata.empty());
}

TEST_F(RetreatSessionTest, TheSimDesktopsAudioReachesTheCoordinator)
{
    model->lifecycle().bootstrap();
    auto* audio = static_cast<SimAudioProcessActivitySource*>(platform.audioProcesses.get());
    EXPECT_TRUE(audio->isFollowing());
    audio->addStream({1, 200, QStringLiteral("teams-for-linux")}, true);
    EXPECT_TRUE(
        session().coordinator()->activeAudioBundles().contains(QStringLiteral("com.microsoft.teams")));
    EXPECT_TRUE(session().coordinator()->state().isCandidate());
}

TEST_F(RetreatSessionTest, AMeetCallInTheFrontBrowserIsReadThroughTheModelsContextAndSendsTheCompanionAway)
{
    MeetingLogCapture log;
    signIn();
    model->lifecycle().bootstrap();
    RunningApplication chrome;
    chrome.desktopFileId = QStringLiteral("google-chrome");
    chrome.processId = 400;
    chrome.windowTitle = QStringLiteral("Meet – abc-defg-hij - Google Chrome");
    auto* applications = static_cast<SimApplicationMonitor*>(platform.applications.get());
    applications->setRunningApplications({chrome});
    applications->setFrontmostApplication(chrome);
    WindowListEntry window;
    window.windowID = 7;
    window.ownerProcessID = 400;
    window.ownerBundleIdentifier = chrome.desktopFileId;
    window.title = chrome.windowTitle;
    static_cast<SimWindowListSource*>(platform.windowList.get())->setWindows({window});

    static_cast<SimAudioProcessActivitySource*>(platform.audioProcesses.get())
        ->addStream({1, 400, QStringLiteral("google-chrome")}, true);
    ASSERT_TRUE(waitUntil([&] { return session().coordinator()->state().isActive(); }));
    EXPECT_TRUE(log.contains(
        QStringLiteral("detected googleMeet via browser cold-detection bundle=com.google.Chrome")));
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back().message, QStringLiteral("meeting_retreat_fired"));
    EXPECT_TRUE(model->desktopSubsystemParts().placement->placement->placementTransitionActive());
}

} // namespace
} // namespace plumora::testing
