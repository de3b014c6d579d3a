#pragma once

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {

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
