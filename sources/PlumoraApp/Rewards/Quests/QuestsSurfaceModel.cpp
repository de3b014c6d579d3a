#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"

#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Rewards/Quests/QuestSurfacePresentationBuilder.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserCalendar.h"

#include <algorithm>

namespace plumora {

QuestsSurfaceModel::QuestsSurfaceModel(const Sources& sources, QObject* parent)
    : QObject(parent), m_sources(sources), m_midnight(sources.clock)
{
    UserStateModel& user = m_sources.userState;
    for (const auto changed :
         {&UserStateModel::stateUserKeyChanged, &UserStateModel::activeProgressionCompanionIDChanged,
          &UserStateModel::missionLedgerStateByUserKeyChanged,
          &UserStateModel::progressionStateByUserKeyChanged, &UserStateModel::careStateByUserKeyChanged})
        connect(&user, changed, this, &QuestsSurfaceModel::refresh);
    connect(&m_sources.settings, &AppSettingsModel::featureFlagsChanged, this, &QuestsSurfaceModel::refresh);
    connect(&m_sources.companionIdentity, &CompanionIdentityStore::customCompanionNamesByUserKeyChanged, this,
            &QuestsSurfaceModel::refresh);
    refresh();
}

QuestsSurfaceModel::~QuestsSurfaceModel() = default;

void QuestsSurfaceModel::refresh()
{
    const QDateTime now = m_sources.clock.now();
    const QTimeZone calendar = m_sources.calendar.timeZone();
    UserStateModel& user = m_sources.userState;
    const QString companionID = user.activeProgressionCompanionID();
    PlumoraQuestSurfacePresentation next = QuestSurfacePresentationBuilder::presentation(
        {.companionName = m_sources.desktopChat.companionName(),
         .progression = user.companionProgressionState(companionID),
         .care = user.companionCareState(companionID).care,
         .ledger = user.missionLedgerPresentationState(now, calendar),
         .now = now,
         .calendar = calendar,
         .locale = m_sources.calendar.locale()});
    armMidnight(now, calendar);
    if (next == m_presentation)
        return;
    m_presentation = std::move(next);
    Q_EMIT presentationChanged();
}

void QuestsSurfaceModel::armMidnight(const QDateTime& now, const QTimeZone& calendar)
{
    // A timer that fires a little early finds the old day and is armed again for the rest; the
    // floor keeps a day whose next start cannot be formed from firing without pause.
    const double wait =
        std::max(secondsBetween(now, QuestSurfacePresentationBuilder::nextLocalDayStart(now, calendar)), 1.0);
    m_midnight.start(seconds(wait), [this] { refresh(); });
}

} // namespace plumora
