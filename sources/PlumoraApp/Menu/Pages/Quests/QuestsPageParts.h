#pragma once

#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCardModel.h"

#include <memory>

namespace plumora {

class AppSettingsModel;
class Clock;
class MenuRoutingModel;
class ProgressionModel;
class QuestsSurfaceModel;
class RewardGrantQueue;
class ShopStateModel;
class ShopWalletLoader;
class UserCalendar;
class UserStateModel;
class WordOfDayLanguageStore;

// The menu's quests page: the daily quests card over the quests presentation, registered for the
// quests tab.
class QuestsPageParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        MenuRoutingModel& menu;
        const QuestsSurfaceModel& questsSurface;
        const ShopStateModel& shop;
        ShopWalletLoader& wallet;
        const RewardGrantQueue& rewardGrants;
        const AppSettingsModel& settings;
        const UserStateModel& userState;
        WordOfDayLanguageStore& wordOfDayLanguage;
        // The day's chest is claimed through it.
        ProgressionModel& progression;
        Clock& clock;
        const UserCalendar& calendar;
    };

    explicit QuestsPageParts(const Needs& needs);
    ~QuestsPageParts();

    QuestsPageParts(const QuestsPageParts&) = delete;
    QuestsPageParts& operator=(const QuestsPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Quests/QuestsPage.qml";

    std::unique_ptr<DailyQuestsCardModel> card;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
