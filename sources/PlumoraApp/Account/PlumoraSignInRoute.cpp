#include "PlumoraApp/Account/PlumoraSignInRoute.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"

namespace plumora {

void registerSignInPage(MenuPageRegistry& pages, MenuScaffoldModel& scaffold, AccountModel& account)
{
    const QUrl signInPage(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraSignInRoutePage.qml"));
    pages.setPageModel(signInPage, &account);
    scaffold.setRegistrationLockCard(signInPage);
    // The access gate's onboarding, which the sign-ups open, over the whole panel.
    const QUrl accessOverlay(
        QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraAppAccessOnboardingOverlay.qml"));
    pages.setPageModel(accessOverlay, &account);
    scaffold.setAppAccessOnboardingOverlay(accessOverlay);
}

} // namespace plumora
