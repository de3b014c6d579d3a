#include "PlumoraApp/Account/PlumoraSignInRoute.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"

namespace plumora {

void registerSignInPage(MenuPageRegistry& pages, MenuScaffoldModel& scaffold)
{
    const QUrl signInPage(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraSignInRoutePage.qml"));
    pages.registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings), signInPage);
    scaffold.setRegistrationLockCard(signInPage);
}

} // namespace plumora
