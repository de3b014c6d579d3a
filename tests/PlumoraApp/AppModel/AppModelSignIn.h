#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {

// A signed-in user ("user-1") with Pebble active and Zuva beside it, set straight on the model.
inline void signInWithPebbleAndZuva(AppModel& model)
{
    const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
    model.stateParts().access->setUserProfile(profile);
    model.stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    CompanionSceneModel& scene = *model.companionParts().companionScene;
    scene.setPacks({pebblePack(), zuvaPack()});
    scene.setCompanionRoster({pebblePack(), zuvaPack()});
    scene.setSelectedPack(pebblePack());
}

// Signs in through the panel's sheet, as a person does, and returns once the status line says
// the sign-in has run every step.
inline void signInThroughThePanel(AppModel& model, const char* email, const char* password)
{
    ProfileAuthController& sheet = *model.accountParts().account->profileAuth();
    sheet.setMode(PlumoraProfileAuthMode::signIn);
    sheet.setEmailDraft(QString::fromLatin1(email));
    sheet.setPasswordDraft(QString::fromLatin1(password));
    model.accountParts().account->submitProfileAuthentication();
    ASSERT_TRUE(waitUntil([&] {
        return model.settingsParts().status->statusMessage().startsWith(u"Signed in as");
    })) << sheet.statusMessage().value_or(QString()).toStdString();
}

} // namespace plumora::testing
