#pragma once

#include "PlumoraApp/Developer/Inspector/CompanionInspectorModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperBrowserAwarenessCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperDiagnosticsCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperEngagementLabCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningCardModel.h"

#include <memory>

namespace plumora {

// The menu's developer tab: the page and its cards, registered for the dev tab, and the model of
// the floating companion inspector its runtime card switches on. The settings page's "Dev Mode"
// entry leads here while the developer switch is on.
class DeveloperPageParts
{
public:
    struct Needs
    {
        DeveloperRuntimeCardModel::Parts runtime;
        DeveloperTuningCardModel::Parts tuning;
        ProactivityCheckInSession& proactivity;
        DeveloperGiftLabCardModel::Parts giftLab;
        DeveloperConversationGesturesCardModel::Parts conversationGestures;
        DeveloperBrowserAwarenessCardModel::Parts browserAwareness;
        DeveloperDiagnosticsCardModel::Parts diagnostics;
        DeveloperJumpLabCardModel::Parts jumpLab;
        DeveloperEngagementLabCardModel::Parts engagementLab;
        DeveloperJourneyLabCardModel::Parts journeyLab;
        // What the inspector reads besides the runtime card's parts.
        Clock& clock;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const DesktopChatModel& chat;
    };

    explicit DeveloperPageParts(const Needs& needs);
    ~DeveloperPageParts();

    DeveloperPageParts(const DeveloperPageParts&) = delete;
    DeveloperPageParts& operator=(const DeveloperPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Developer/DeveloperPage.qml";

    std::unique_ptr<DeveloperRuntimeCardModel> runtimeCard;
    std::unique_ptr<DeveloperTuningCardModel> tuningCard;
    std::unique_ptr<DeveloperProactivityCardModel> proactivityCard;
    std::unique_ptr<DeveloperGiftLabCardModel> giftLabCard;
    std::unique_ptr<DeveloperConversationGesturesCardModel> conversationGesturesCard;
    std::unique_ptr<DeveloperBrowserAwarenessCardModel> browserAwarenessCard;
    std::unique_ptr<DeveloperDiagnosticsCardModel> diagnosticsCard;
    std::unique_ptr<DeveloperJumpLabCardModel> jumpLabCard;
    std::unique_ptr<DeveloperEngagementLabCardModel> engagementLabCard;
    std::unique_ptr<DeveloperJourneyLabCardModel> journeyLabCard;
    std::unique_ptr<DeveloperTabModel> tab;
    std::unique_ptr<CompanionInspectorModel> inspector;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
