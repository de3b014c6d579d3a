#include "PlumoraApp/Account/PlumoraSignInRoute.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"

namespace plumora {

void registerSignInPage(MenuPageRegistry& pages)
{
    pages.registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings),
                       QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraSignInRoutePage.qml")));
}

} // namespace plumora
