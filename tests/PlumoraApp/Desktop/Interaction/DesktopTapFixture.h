#pragma once

// The clicks on the figure against the real model: the Sim platform, a virtual clock, a
// signed-in user (or a guest) and a selected companion named Vavad standing on the desktop.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"
#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

class DesktopTapTest : public AppModelTestEnvironment
{
protected:
    void build(bool signedIn = true)
    {
        model = std::make_unique<AppModel>(environment());
        if (signedIn) {
            PlumoraUserProfile profile;
            profile.isAuthenticated = true;
            profile.id = QStringLiteral("user-1");
            model->stateParts().access->setUserProfile(profile);
            model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        }
        model->companionParts().companionScene->setSelectedPack(
            desktopTestPack(QStringLiteral("vavad"), QStringLiteral("Vavad")));
    }

    DesktopInteractionController& interaction() const
    {
        return *model->desktopInteractionParts().desktopInteraction;
    }
    DesktopStageModel& stage() const { return *model->desktopSubsystemParts().stage->desktopStage; }
    PokeSpamSession& poke() const { return interaction().pokeSpam(); }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    bool menuVisible() const { return stage().desktopActionMenuVisible(); }
    bool composerOpen() const { return model->companionParts().desktopChat->desktopChatExpanded(); }
    void advance(double secondsLater) { clock.advance(seconds(secondsLater)); }
    void tap() { interaction().handleDesktopPrimaryTap(); }
    // Clicks `count` times, `spacing` seconds apart (the first at once).
    void clicks(int count, double spacing = 0.1)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                advance(spacing);
            tap();
        }
    }
    // Seconds from now until the hold ends; negative when it has passed, none without a hold.
    double holdSecondsAhead() const
    {
        const auto& until = stage().desktopInteractionHoldUntil();
        return until ? clock.now().msecsTo(*until) / 1000.0 : -1;
    }

    std::unique_ptr<AppModel> model;
};

} // namespace plumora::testing
