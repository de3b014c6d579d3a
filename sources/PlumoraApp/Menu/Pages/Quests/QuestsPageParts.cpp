#include "PlumoraApp/Menu/Pages/Quests/QuestsPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"

namespace plumora {

QuestsPageParts::QuestsPageParts(const Needs& needs) : m_menu(needs.menu)
{
    card = std::make_unique<DailyQuestsCardModel>(
        DailyQuestsCardModel::Parts{.shop = needs.shop,
                                    .wallet = needs.wallet,
                                    .grants = needs.rewardGrants,
                                    .settings = needs.settings,
                                    .userState = needs.userState,
                                    .wordOfDayLanguage = needs.wordOfDayLanguage,
                                    .progression = needs.progression,
                                    .clock = needs.clock,
                                    .calendar = needs.calendar});
    // Switching to the tab builds the card from the presentation the quests part keeps.
    card->present(needs.questsSurface.presentation());
    QObject::connect(
        &needs.questsSurface, &QuestsSurfaceModel::presentationChanged, card.get(),
        [card = card.get(), &surface = needs.questsSurface] { card->present(surface.presentation()); });
    const QUrl page(QString::fromLatin1(pageUrl));
    needs.menu.pageRegistry()->setPageModel(page, card.get());
    needs.menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), page);
}

QuestsPageParts::~QuestsPageParts()
{
    // The registry outlives this composition; it must not hand out the card after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests));
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
}

} // namespace plumora
