#include "ChatStreamTestSupport.h"

#include "PlumoraApp/Chat/MacAgentToolCatalogRelay.h"
#include "PlumoraApp/Chat/ScreenAwarenessAdapter.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/BackendChatStreamScript.h"

#include <QImage>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ChatStreamScript;
using testing::waitForTaskResult;
namespace ChatFrames = testing::ChatFrames;
using Kind = ScreenContextResult::Kind;

// Which questions are about the screen.

TEST(ScreenContextRelevance, MatchesTriggerPhrasesAnywhereAfterTrimmingAndLowerCasing)
{
    const std::vector<std::pair<QString, bool>> rows = {
        {QStringLiteral("  Can you SEE my screen?\n"), true},
        {QStringLiteral("What's on my screen right now"), true},
        {QStringLiteral("Explain this!"), true},
        {QStringLiteral("Explain the weather"), false},
        {QStringLiteral("take a look at my screenshot"), true},
        {QStringLiteral("What\u2019s this"), false},
        {QStringLiteral("What\u2019s this error about"), true},
        {QStringLiteral(" \t\n"), false},
        {QString(), false},
        {QStringLiteral("Tell me a joke"), false},
    };
    for (const auto& [question, attaches] : rows)
        EXPECT_EQ(ScreenContextRelevancePolicy::shouldAttachScreen(question), attaches)
            << question.toStdString();
}

// Which screen is taken.

ScreenInfo screen(const char* name, QRectF frame, bool builtIn = false, bool main = false)
{
    ScreenInfo info;
    info.name = QString::fromLatin1(name);
    info.frame = frame;
    info.visibleFrame = frame;
    info.isBuiltIn = builtIn;
    info.isMain = main;
    return info;
}

TEST(ScreenContextScreen, IsTheOneUnderThePointerElseThePreferredOne)
{
    const QList<ScreenInfo> screens = {screen("external", {0, 0, 1920, 1080}, false, true),
                                       screen("laptop", {1920, 0, 1440, 900}, true)};
    const std::vector<std::pair<QPointF, const char*>> rows = {
        {{100, 100}, "external"},       {{2000, 10}, "laptop"},  {{1920, 0}, "laptop"},
        {{1919.5, 1079.5}, "external"}, {{2500, 950}, "laptop"}, {{-10, -10}, "laptop"}};
    for (const auto& [point, name] : rows) {
        const auto found = ScreenContextCapture::screenForPointer(point, screens);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, QString::fromLatin1(name)) << point.x() << "," << point.y();
    }
    EXPECT_FALSE(ScreenContextCapture::screenForPointer({0, 0}, {}));
}

// Taking the picture on the Sim platform.

class ScreenContextCaptureTest : public testing::BackendTest
{
protected:
    ScreenContextCaptureTest()
    {
        source.setContent(
            {{CaptureDisplay{"main", {0, 0, 2560, 1600}, 1}, CaptureDisplay{"side", {2560, 0, 800, 600}, 1}},
             {}});
        source.setDisplayColor("main", Qt::blue);
        source.setDisplayColor("side", Qt::red);
        screens.setScreens(
            {screen("main", {0, 0, 2560, 1600}, false, true), screen("side", {2560, 0, 800, 600})});
        pointer.moveTo({100, 100});
    }

    SimScreenCaptureSource source;
    PlumoraScreenCaptureShareableContentCache cache{source};
    // The backend the permissions own, granted at first.
    static std::unique_ptr<PrivacyPermissions> grantedPermissions(SimPrivacyPermissionBackend** backend)
    {
        auto owned = std::make_unique<SimPrivacyPermissionBackend>();
        *backend = owned.get();
        owned->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
        return std::make_unique<PrivacyPermissions>(std::move(owned));
    }

    SimPrivacyPermissionBackend* permissionBackend = nullptr;
    std::unique_ptr<PrivacyPermissions> permissions = grantedPermissions(&permissionBackend);
    PlumoraScreenContextCapture platformCapture{cache, *permissions, {4242, "fablewisp"}, {}};
    SimScreenProvider screens;
    SimPointerSource pointer;
    ScreenContextCapture capture{{.capture = platformCapture, .screens = screens, .pointer = pointer}};
};

TEST_F(ScreenContextCaptureTest, TakesAJpegOfTheScreenUnderThePointerNoLongerThan1280)
{
    pointer.moveTo({2600, 100});
    const ScreenContextResult side = waitForTaskResult(capture.capture());
    ASSERT_EQ(side.kind, Kind::captured);
    EXPECT_EQ(side.payload->mediaType, "image/jpeg");
    EXPECT_EQ(side.payload->displayFrame, QRectF(2560, 0, 800, 600));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(side.payload->imageBase64.toLatin1()), "JPEG"));
    EXPECT_EQ(picture.size(), QSize(800, 600));
    EXPECT_GT(picture.pixelColor(10, 10).red(), 200);

    pointer.moveTo({100, 100});
    const ScreenContextResult main = waitForTaskResult(capture.capture());
    ASSERT_EQ(main.kind, Kind::captured);
    EXPECT_EQ(main.payload->widthPx, 1280);
    EXPECT_EQ(main.payload->heightPx, 800);
}

TEST_F(ScreenContextCaptureTest, FailuresAreToldApart)
{
    screens.setScreens({screen("gone", {0, 0, 100, 100})});
    EXPECT_EQ(waitForTaskResult(capture.capture()).kind, Kind::unavailable);
    screens.setScreens({});
    EXPECT_EQ(waitForTaskResult(capture.capture()).kind, Kind::unavailable);

    screens.setScreens({screen("main", {0, 0, 2560, 1600}, false, true)});
    source.setScreenshotFailure(QStringLiteral("grab failed"));
    EXPECT_EQ(waitForTaskResult(capture.capture()).kind, Kind::captureFailed);

    permissionBackend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::denied);
    EXPECT_EQ(waitForTaskResult(capture.capture()).kind, Kind::permissionDenied);
}

TEST_F(ScreenContextCaptureTest, AQuestionTakesAPictureOnlyWhenItIsAboutTheScreenAndTheFeatureIsOn)
{
    EXPECT_FALSE(
        waitForTaskResult(capture.captureScreenContextIfNeeded(QStringLiteral("what is this?"), false)));
    EXPECT_FALSE(
        waitForTaskResult(capture.captureScreenContextIfNeeded(QStringLiteral("tell me a joke"), true)));
    EXPECT_TRUE(source.screenshots().empty());
    EXPECT_TRUE(
        waitForTaskResult(capture.captureScreenContextIfNeeded(QStringLiteral("What is this?"), true)));
    permissionBackend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::denied);
    EXPECT_FALSE(
        waitForTaskResult(capture.captureScreenContextIfNeeded(QStringLiteral("What is this?"), true)));
}

// The screen-reading tool.

class ScreenReadingToolTest : public ScreenContextCaptureTest
{
protected:
    MacAgentToolResult read(Json arguments, std::optional<MacAgentToolExecutionContext> withContext)
    {
        ScreenAwarenessAdapter adapter(std::move(withContext), service, &capture);
        return waitForTaskResult(adapter.read(std::move(arguments)));
    }
    MacAgentToolResult read(Json arguments) { return read(std::move(arguments), context); }

    MacAgentToolExecutionContext context{"vavad", "You are Vavad.", {{"user", "hi"}}, false};
    PlumoraFeatureFlags flags = testing::screenQuestionsOff();
    SystemUserCalendar calendar;
    // No tool is offered to the question's own turn.
    MacAgentToolCatalogRelay noTools;
    CompanionConversationService service{{.client = signedInClient(),
                                          .clock = clock,
                                          .calendar = calendar,
                                          .featureFlags = flags,
                                          .toolCatalog = noTools}};
};

TEST_F(ScreenReadingToolTest, AsksTheModelWithThePictureAndAnswersItsText)
{
    backend.queueChatStream(ChatStreamScript::frames(
        {ChatFrames::delta("  It is a "), ChatFrames::delta("terminal.\n"), ChatFrames::done()}));
    const MacAgentToolResult result = read(Json::parse(R"({"question":"  what app is this? "})"));
    EXPECT_EQ(result, (MacAgentToolResult{true,
                                          "completed",
                                          "It is a terminal.",
                                          {{"screenshotWidth", "1280"}, {"screenshotHeight", "800"}},
                                          {}}));
    const Json body = backend.chatStreamBodies().at(0);
    EXPECT_EQ(body["messages"].back(), Json::parse(R"({"role":"user","content":"what app is this?"})"));
    EXPECT_EQ(body["system_prompt"], "You are Vavad.");
    EXPECT_EQ(body["screen_context"]["width_px"], 1280);
    EXPECT_FALSE(body.contains("client_tools"));
    EXPECT_FALSE(body.contains("check_in"));
}

TEST_F(ScreenReadingToolTest, AsksTheDefaultQuestionForMissingOrUnusableOnes)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("A desk."), ChatFrames::done()}));
    for (const char* arguments : {R"({})", R"({"question":42})", R"({"question":" \n "})", R"([1])"}) {
        EXPECT_TRUE(read(Json::parse(arguments)).ok);
        EXPECT_EQ(backend.chatStreamBodies().back()["messages"].back()["content"], "What is on my screen?")
            << arguments;
    }
}

TEST_F(ScreenReadingToolTest, EveryFailureIsAResult)
{
    EXPECT_EQ(read(Json::object(), std::nullopt).status, "missing_context");
    EXPECT_TRUE(source.screenshots().empty());

    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(" \n"), ChatFrames::toolCall("c1", "music_control", "{}"),
                                  ChatFrames::delta("after")}));
    EXPECT_EQ(read(Json::object()),
              (MacAgentToolResult{false, "failed", "The screen answer was empty.", {}, {}}));

    backend.queueChatStream(ChatStreamScript::failing(401));
    EXPECT_EQ(read(Json::object()).spokenSummary,
              "Could not read the screen: Sign in to use companion chat.");

    permissionBackend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::denied);
    EXPECT_EQ(read(Json::object()),
              (MacAgentToolResult{false,
                                  "needs_permission",
                                  "Screen Recording permission is needed to see the screen.",
                                  {{"permission", "screen_recording"}},
                                  {}}));
}

} // namespace
} // namespace plumora
