#pragma once

#include "PlumoraApp/Chat/ChatToolMissionRecorder.h"
#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/XPFloatEvents.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraApp/UserState/MissionLedgerSettling.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Models/PlumoraCareContract.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "PlumoraCore/Models/PlumoraV1XPContract.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QObject>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class Clock;
class MissionEmberStreak;
class MissionGrantSink;
class PlumoraDiagnosticsStore;
class UserCalendar;
class UserStateModel;
class XPAwards;

// What the progression part reads of the program around it.
struct ProgressionContext
{
    Clock& clock;
    UserStateModel& userState;
    // The feature availabilities and whether launch at login is on.
    AppSettingsModel& settings;
    // Care actions and claims award their XP through it.
    XPAwards& xp;
    // The reward sessions claims pay into.
    MissionGrantSink& grants;
    MissionEmberStreak& ember;
    // The user's time zone, asked at each use.
    const UserCalendar& calendar;
};

// The engagement loop's operations on the current user's records: care actions, and the mission
// events with their automatic claims and rewards. Every change goes through the per-user state's
// update operations; XP goes through the awards part, the alerts follow the care values.
class ProgressionModel : public QObject,
                         public MissionLedgerSettling,
                         public CompanionNamingHost,
                         public ChatToolMissionRecorder,
                         public AccessoryEquipMissions
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The XP gains and level-ups floating over the companion.
    Q_PROPERTY(plumora::XPFloatEvents* floats READ floatsForViews CONSTANT)
    // The companion XP and care go to; the floats show its events only.
    Q_PROPERTY(QString activeCompanionID READ activeCompanionID NOTIFY activeCompanionIDChanged)

public:
    explicit ProgressionModel(ProgressionContext context, QObject* parent = nullptr);
    ~ProgressionModel() override;

    // --- Care

    // Raises the companion's care within the action's daily cap and awards its direct XP.
    void applyCareAction(PlumoraCareAction action, qint64 units, const QString& companionID,
                         const QDateTime& now, const QTimeZone& calendar);
    // The same for the active companion, now, in the user's time zone.
    void applyCareActionToActiveCompanion(PlumoraCareAction action, qint64 units = 1);

    // --- Missions

    void recordMissionEvent(const PlumoraMissionEvent& event, const QDateTime& now,
                            const QTimeZone& calendar);
    // The same now, in the user's time zone.
    void recordMissionEvent(const PlumoraMissionEvent& event);
    // What the libraries below report, each now in the user's time zone.
    void recordFoodFed(PlumoraInventoryFood food);
    // The tool's computer-tool event, then the TikTok, calendar-app and calendar-read events
    // that apply, each its own recording.
    void recordToolSucceeded(const QString& toolName, const MacAgentToolResult& result) override;
    // A message the user stored in Global Chat's general channel.
    void recordGlobalChatMessage();
    void recordLaunchAtLoginEnabled();
    void recordBugReportSubmitted();
    void recordAccessoryEquipped(bool wasPurchased) override;
    void reconcileMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar) override;
    // Claims the journey day's chest; what it granted, none when it changed nothing.
    std::optional<PlumoraQuestChestReward> claimMysteryChest(const QDateTime& now, const QTimeZone& calendar);
    // The ledger settled for showing: claims on it only mark entries, nothing is paid or stored.
    PlumoraMissionLedgerState settledMissionLedgerPresentationState(const PlumoraMissionLedgerState& ledger,
                                                                    const QDateTime& now,
                                                                    const QTimeZone& calendar) override;
    void grantInventoryFoodReward(PlumoraInventoryFood food, qint64 quantity);
    // Friends whose availability is not pending, as the friends roster last reported.
    qint64 acceptedFriendCount() const { return m_acceptedFriendCount; }
    // Whether a hosted roster has loaded since the user last changed.
    bool friendRosterLoaded() const { return m_friendRosterLoaded; }
    // The friends roster's facts the friend goals read.
    void setFriendRosterFacts(qint64 acceptedFriendCount, bool loaded);

    // --- Developer tools: move through the 30-day journey without waiting for real days. Each
    // does nothing unless quests are enabled; forced missions are claimed with their real rewards.

    // Re-anchors the journey so that today is `day` (clamped to 1 to 30) and builds that day's set;
    // the grant ledger is emptied first, so the same grants can be given again.
    void devJumpToTutorialDay(qint64 day, const QDateTime& now, const QTimeZone& calendar);
    // The jump to day 1.
    void devResetTutorialJourney(const QDateTime& now, const QTimeZone& calendar);
    // Sets that mission of today's set to its goal; an ID today's set lacks changes nothing.
    void devForceCompleteDailyMission(const QString& missionID, const QDateTime& now,
                                      const QTimeZone& calendar);
    // Sets up to `limit` missions of today's set that are not completed to their goals, in list order.
    void devForceCompleteDailyMissions(qint64 limit, const QDateTime& now, const QTimeZone& calendar);

    // --- Naming from chat: what it reads of the user and the day, and its mission.

    bool isQuestsFeatureEnabled() const override;
    std::optional<QString> currentStateUserKey() const override;
    std::optional<QString> selectedPackID() const override;
    std::optional<std::vector<DailyMissionStatus>> dailyMissions(const QDateTime& now) const override;
    void recordSelfConfirmedMission(const QString& missionID, const QDateTime& now) override;

    QString activeCompanionID() const;
    XPFloatEvents* floatsForViews();

Q_SIGNALS:
    void activeCompanionIDChanged();
    // A paying claim of a quest, before its rewards: "daily" or "monthly" (for "quest_claimed").
    void questClaimed(const QString& companionID, const QString& questID, const QString& cadence);

private:
    qint64 m_acceptedFriendCount = 0;
    bool m_friendRosterLoaded = false;
    // Whether claims pay their rewards (stored ledger) or only mark entries (presentation copy).
    enum class Claims { paying, markingOnly };

    bool enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const;

    void settleDailySet(PlumoraDailyMissionSetState& set, const QString& companionID, const QDateTime& now,
                        const QTimeZone& calendar, Claims claims);
    bool reconcileDailyDerivedProgress(PlumoraDailyMissionSetState& set, const QString& companionID) const;
    bool autoClaimCompletedDailyMissions(PlumoraDailyMissionSetState& set, const QString& companionID,
                                         const QDateTime& now, const QTimeZone& calendar, Claims claims);
    // The month's settling passes; each paying claim sends "quest_claimed" with the cadence
    // "monthly".
    void settleMonthlySet(PlumoraMonthlyMissionSetState& set, const QString& companionID,
                          const QDateTime& now, const QTimeZone& calendar, Claims claims);
    void claimDailyMission(PlumoraMissionLedgerEntry& mission, const QString& companionID,
                           const QDateTime& now, const QTimeZone& calendar, Claims claims);
    // The developer jump: the journey anchored at `anchor`, then settled as an event settles it.
    void rebuildTutorialDay(const std::optional<QDateTime>& anchor, const QDateTime& now,
                            const QTimeZone& calendar);
    // The developer forcing: `force` raises missions of today's set; settled when it says so.
    void forceDailyMissions(const std::function<bool(PlumoraDailyMissionSetState&)>& force,
                            const QDateTime& now, const QTimeZone& calendar);

    ProgressionContext m_context;
};

} // namespace plumora
