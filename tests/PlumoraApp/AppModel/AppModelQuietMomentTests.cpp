#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

// An engine that never finds anything: the test plays the engine's relaunch question itself.
class IdleUpdateEngine : public UpdateEngine
{
public:
    std::optional<QString> start() override { return std::nullopt; }
    void checkForUpdates() override {}
    bool canCheckForUpdates() const override { return true; }
};

struct BusyCase
{
    const char* name;
    std::function<void(AppModel&)> makeBusy;
};

// The updater's question, asked of a started model: may the installed release relaunch now?
class QuietMomentFixture : public AppModelTestEnvironment
{
protected:
    bool relaunchPostponed(const std::function<void(AppModel&)>& whatTheUserDoes)
    {
        PlumoraUpdater updater(clock,
                               {.bundleIdentifier = QStringLiteral("app.fablewisp.Fablewisp"),
                                .buildVersion = QStringLiteral("12"),
                                .feedURL = QStringLiteral("https://updates.example/feed.json"),
                                .publicEDKey = QStringLiteral("a2V5")},
                               [](UpdateEngineDelegate&) { return std::make_unique<IdleUpdateEngine>(); });
        AppModelEnvironment env = environment();
        env.updater = &updater;
        AppModel model(env);
        model.lifecycle().bootstrap();
        whatTheUserDoes(model);
        return updater.shouldPostponeRelaunch({QStringLiteral("2.0"), QStringLiteral("13")}, [] {});
    }
};

TEST_F(QuietMomentFixture, NothingGoingOnLetsTheUpdateRelaunch)
{
    EXPECT_FALSE(relaunchPostponed([](AppModel&) {}));
}

TEST_F(QuietMomentFixture, WhatTheUserIsInTheMiddleOfHoldsTheRelaunch)
{
    const BusyCase cases[] = {
        {"a desktop conversation",
         [](AppModel& m) { m.companionParts().desktopChat->setDesktopConversationPending(true); }},
        {"speaking on the desktop",
         [](AppModel& m) { m.speechParts().companionSpeech->setDesktopIsSpeaking(true); }},
        {"speaking in the notch",
         [](AppModel& m) { m.speechParts().companionSpeech->setNotchIsSpeaking(true); }},
        {"the open panel", [](AppModel& m) { m.menuParts().menu->setMenuPresented(true); }},
        {"community chat", [](AppModel& m) { m.menuParts().menu->setCommunityChatPresented(true); }},
        {"a drag",
         [](AppModel& m) { m.desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true); }},
        {"a flight",
         [](AppModel& m) { m.desktopSubsystemParts().stage->desktopStage->setDesktopIsAirborne(true); }},
        {"a sign-in request", [](AppModel& m) { m.accountParts().account->profileAuth()->setPending(true); }},
    };
    for (const BusyCase& busy : cases) {
        SCOPED_TRACE(busy.name);
        EXPECT_TRUE(relaunchPostponed(busy.makeBusy));
    }
}

} // namespace
} // namespace plumora::testing
