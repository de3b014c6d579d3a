#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/AppPaths.h"

namespace plumora {

MenuHomeParts::MenuHomeParts(const Needs& needs)
{
    normalizedPreviews = std::make_unique<CompanionNormalizedPreviewCache>(
        needs.env.clock, DecodedImageCache::inCaches(needs.env.paths.caches()));
    chooseConfirm = std::make_unique<CompanionChooseConfirmRelay>();
    homeCard = std::make_unique<CompanionHomeCardModel>(CompanionHomeCardModel::Parts{
        .menu = needs.menu,
        .scene = needs.companionScene,
        .selection = needs.companionSelection,
        .activation = needs.companionActivation,
        .userState = needs.userState,
        .shop = needs.shop,
        .streak = needs.streak,
        .rewardGrants = needs.rewardGrants,
        .wallet = needs.wallet,
        .status = needs.status,
        .chat = needs.desktopChat,
        .interaction = needs.desktopInteraction,
        .placement = needs.placement,
        .previews = *normalizedPreviews,
        .nookPresentation = needs.nookPresentation,
        .nookActions = needs.nookActions,
        .overlay = needs.env.overlay,
        .chooseConfirm = *chooseConfirm,
        .updater = needs.env.updater,
        .realtimeVoice = needs.realtimeVoice,
        .voiceSession = &needs.voiceSession,
    });
    MenuPageRegistry& pages = *needs.menu.pageRegistry();
    pages.setPageModel(homePage(), homeCard.get());
    pages.registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::home), homePage());
}

MenuHomeParts::~MenuHomeParts() = default;

QUrl MenuHomeParts::homePage()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Menu/Pages/Home/CompanionHomePage.qml"));
}

} // namespace plumora
