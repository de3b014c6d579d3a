#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCardModel.h"

#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <algorithm>
#include <limits>

namespace plumora {
namespace {

template <typename Item> void replaceItems(QList<Item*>& items, QList<Item*> fresh)
{
    QList<Item*> old = std::exchange(items, std::move(fresh));
    // Views still bound to the old items drop them at the change signal that follows.
    for (Item* item : old)
        item->deleteLater();
}

QuestRowItem* rowItem(const PlumoraQuestSurfaceMission& mission, bool showsPicker, QObject* parent)
{
    auto* row = new QuestRowItem(parent);
    row->missionID = mission.id;
    row->eyebrow = mission.eyebrow;
    row->title = mission.title;
    row->stateLabel = mission.stateLabel;
    // A claimed quest reads as done even when it no longer counts as complete.
    row->done = mission.isComplete || mission.isClaimed;
    row->showsLanguagePicker = showsPicker;
    row->rewardTokens = int(std::clamp<qint64>(mission.rewardTokens, 0, std::numeric_limits<int>::max()));
    row->helpNote = mission.helpNote.value_or(mission.objective);
    return row;
}

} // namespace

DailyQuestsCardModel::DailyQuestsCardModel(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_chest([this] {
          return m_parts.progression.claimMysteryChest(m_parts.clock.now(), m_parts.calendar.timeZone());
      }),
      m_countdown({.clock = m_parts.clock, .calendar = m_parts.calendar}),
      m_picker({.store = m_parts.wordOfDayLanguage, .userState = m_parts.userState})
{
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this, [this] { rebuild(); });
    connect(&m_picker, &WordOfDayPickerModel::changed, this, [this] { rebuild(); });

    connect(&m_parts.shop, &ShopStateModel::tokenBalanceChanged, this, &DailyQuestsCardModel::balanceChanged);
    connect(&m_parts.grants, &RewardGrantQueue::ledgersChanged, this, &DailyQuestsCardModel::balanceChanged);
    // The pending grants are the signed-in user's.
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this,
            &DailyQuestsCardModel::balanceChanged);
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this,
            &DailyQuestsCardModel::balanceChanged);
    rebuild();
}

DailyQuestsCardModel::~DailyQuestsCardModel() = default;

void DailyQuestsCardModel::present(const PlumoraQuestSurfacePresentation& presentation)
{
    m_presentation = presentation;
    rebuild();
}

void DailyQuestsCardModel::rebuild()
{
    const PlumoraQuestSurfaceMissionSet& daily = m_presentation.daily;
    const bool questsEnabled = m_parts.settings.featureFlags().quests == PlumoraFeatureAvailability::enabled;
    m_dailyContent = daily.tutorialJourneyComplete              ? QStringLiteral("journeyComplete")
                     : questsEnabled && !daily.missions.empty() ? QStringLiteral("quests")
                                                                : QStringLiteral("guidance");
    const bool showsQuests = m_dailyContent == QStringLiteral("quests");
    m_dailySymbol = daily.symbol;
    m_dailyTitle = daily.title;
    m_dailySummary = daily.summary;

    // The timeline: at least one day; without a journey day every day looks upcoming.
    const qint64 dayCount = std::clamp<qint64>(daily.tutorialDayCount, 1, 1000);
    const std::optional<qint64> today = daily.tutorialDay;
    QList<DailyQuestCheckpointItem*> checkpoints;
    for (qint64 day = 1; showsQuests && day <= dayCount; ++day) {
        auto* checkpoint = new DailyQuestCheckpointItem(this);
        checkpoint->day = int(day);
        checkpoint->state = !today || day > *today ? QStringLiteral("upcoming")
                            : day < *today         ? QStringLiteral("passed")
                                                   : QStringLiteral("current");
        checkpoint->hasLink = day >= 2;
        checkpoint->linkReached = today && day <= *today;
        checkpoints.append(checkpoint);
    }
    replaceItems(m_checkpoints, std::move(checkpoints));
    m_centredDay = showsQuests && today && *today >= 1 && *today <= dayCount ? int(*today) : 0;

    const auto complete = std::ranges::count_if(
        daily.missions, [](const PlumoraQuestSurfaceMission& mission) { return mission.isComplete; });
    m_headerCount = QStringLiteral("%1/%2").arg(complete).arg(daily.missions.size());
    QList<QuestRowItem*> rows;
    for (const PlumoraQuestSurfaceMission& mission : daily.missions)
        if (showsQuests)
            rows.append(rowItem(mission, m_picker.shownFor(mission.id), this));
    replaceItems(m_rows, std::move(rows));
    m_allDone =
        showsQuests && std::ranges::all_of(daily.missions, [](const PlumoraQuestSurfaceMission& mission) {
            return mission.isComplete || mission.isOptional;
        });
    m_allDoneMessage =
        today && PlumoraQuestChestCatalog::sealsChestForNextDay(*today)
            ? QStringLiteral(
                  "You\u2019ve sealed a mystery chest! \U0001F512 Its key arrives with tomorrow\u2019s "
                  "quests \u2014 come back and finish them to open it.")
            : QStringLiteral("Come back tomorrow for more rewards!");

    m_hasChest = showsQuests && daily.chest.has_value();
    m_chest.setChest(m_hasChest ? std::optional(DailyQuestChestModel::Chest{
                                      .unlockable = daily.chest->unlockable,
                                      .sealedYesterday = daily.chest->sealedYesterday})
                                : std::nullopt);

    // No monthly quests under the journey-complete note.
    m_monthlyShown = m_presentation.monthly.has_value() && !daily.tutorialJourneyComplete;
    const PlumoraQuestSurfaceMissionSet monthly =
        m_presentation.monthly.value_or(PlumoraQuestSurfaceMissionSet{});
    m_monthlyEyebrow = monthly.eyebrow;
    m_monthlyTitle = monthly.title;
    m_monthlySummary = monthly.summary;
    m_monthlyDetail = monthly.detail;
    QList<QuestRowItem*> monthlyRows;
    for (const PlumoraQuestSurfaceMission& mission : monthly.missions)
        if (m_monthlyShown)
            monthlyRows.append(rowItem(mission, false, this));
    replaceItems(m_monthlyRows, std::move(monthlyRows));

    updateCountdown();
    Q_EMIT changed();
}

double DailyQuestsCardModel::timelineOffsetCentringToday(double viewWidth) const
{
    if (m_centredDay < 1 || viewWidth <= 0)
        return 0;
    const qsizetype days = m_checkpoints.size();
    const double rowWidth = double(days) * checkpointWidth() + double(days - 1) * linkWidth();
    const double centre =
        double(m_centredDay - 1) * (checkpointWidth() + linkWidth()) + checkpointWidth() / 2;
    return std::clamp(centre - viewWidth / 2, 0.0, std::max(0.0, rowWidth - viewWidth));
}

bool DailyQuestsCardModel::balanceShown() const
{
    const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
    return flags.questRewardBundle == PlumoraFeatureAvailability::enabled ||
           flags.tokenShop == PlumoraFeatureAvailability::enabled;
}

int DailyQuestsCardModel::balance() const
{
    const qint64 total = qint64(m_parts.shop.tokenBalance()) + m_parts.grants.pendingTokenDelta();
    return int(std::clamp<qint64>(total, 0, std::numeric_limits<int>::max()));
}

QString DailyQuestsCardModel::balanceAccessibleName() const
{
    return QStringLiteral("Token balance: %1").arg(balance());
}

void DailyQuestsCardModel::cardShown()
{
    ++m_viewsShown;
    m_parts.wallet.refreshWallet(false);
    m_chest.reset();
    updateCountdown();
}

void DailyQuestsCardModel::cardHidden()
{
    m_viewsShown = std::max(0, m_viewsShown - 1);
    updateCountdown();
}

void DailyQuestsCardModel::updateCountdown()
{
    m_countdown.setActive(m_viewsShown > 0 && m_allDone);
}

} // namespace plumora
