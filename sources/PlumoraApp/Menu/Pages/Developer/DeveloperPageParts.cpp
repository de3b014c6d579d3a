#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

DeveloperPageParts::DeveloperPageParts(const Needs& needs) : m_menu(needs.runtime.menu)
{
    runtimeCard = std::make_unique<DeveloperRuntimeCardModel>(needs.runtime);
    tuningCard = std::make_unique<DeveloperTuningCardModel>(needs.tuning);
    proactivityCard = std::make_unique<DeveloperProactivityCardModel>(
        DeveloperProactivityCardModel::Parts{.clock = needs.clock, .session = needs.proactivity});
    giftLabCard = std::make_unique<DeveloperGiftLabCardModel>(needs.giftLab);
    conversationGesturesCard =
        std::make_unique<DeveloperConversationGesturesCardModel>(needs.conversationGestures);
    browserAwarenessCard = std::make_unique<DeveloperBrowserAwarenessCardModel>(needs.browserAwareness);
    diagnosticsCard = std::make_unique<DeveloperDiagnosticsCardModel>(needs.diagnostics);
    jumpLabCard = std::make_unique<DeveloperJumpLabCardModel>(needs.jumpLab);
    engagementLabCard = std::make_unique<DeveloperEngagementLabCardModel>(needs.engagementLab);
    journeyLabCard = std::make_unique<DeveloperJourneyLabCardModel>(needs.journeyLab);
    tab = std::make_unique<DeveloperTabModel>(
        DeveloperTabModel::Cards{.runtime = *runtimeCard,
                                 .tuning = *tuningCard,
                                 .proactivity = *proactivityCard,
                                 .giftLab = *giftLabCard,
                                 .conversationGestures = *conversationGesturesCard,
                                 .browserAwareness = *browserAwarenessCard,
                                 .diagnostics = *diagnosticsCard,
                                 .jumpLab = *jumpLabCard,
                                 .engagementLab = *engagementLabCard,
                                 .journeyLab = *journeyLabCard});
    inspector = std::make_unique<CompanionInspectorModel>(
        CompanionInspectorModel::Parts{.clock = needs.clock,
                                       .menu = needs.runtime.menu,
                                       .inspector = needs.runtime.inspector,
                                       .scene = needs.scene,
                                       .stage = needs.stage,
                                       .chat = needs.chat});
    const QUrl page(QString::fromLatin1(pageUrl));
    m_menu.pageRegistry()->setPageModel(page, tab.get());
    m_menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::dev), page);
}

DeveloperPageParts::~DeveloperPageParts()
{
    // The registry outlives this composition; it must not hand out the page model after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::dev));
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
}

} // namespace plumora
