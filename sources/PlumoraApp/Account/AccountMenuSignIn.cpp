#include "PlumoraApp/Account/AccountMenuSignIn.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSharedRowsModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"

namespace plumora {

void wireMenuSignIn(MenuRoutingModel& menu, AccountModel& account)
{
    menu.setSignIn(&account);
    MenuSurfaceLifecycle& lifecycle = *menu.lifecycle();
    lifecycle.setSignIn(&account);
    menu.sharedRows()->setSignIn(&account);

    const ProfileAuthController* sheet = account.profileAuth();
    QObject::connect(sheet, &ProfileAuthController::modeChanged, &lifecycle,
                     &MenuSurfaceLifecycle::handleSignInModeChange);
    QObject::connect(sheet, &ProfileAuthController::pendingChanged, &lifecycle,
                     &MenuSurfaceLifecycle::handleSignInPendingChange);
    QObject::connect(sheet, &ProfileAuthController::displayNameDraftChanged, menu.sharedRows(),
                     &MenuSharedRowsModel::handleDisplayNameDraftChange);
}

} // namespace plumora
