#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/PerUserStore.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class Clock;
class CompanionReactionPlaybacks;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopResponseController;
class DesktopStageModel;
class PlumoraDiagnosticsStore;
class RandomSource;
class UserCalendar;
class UserDefaults;
class UserStateModel;

// What the companion brings the user: an invitation to today's first open daily mission, or a
// thank-you once none is left.
struct QuestKnock
{
    QString line;
    // The invited mission's id; empty for a thank-you.
    QString featuredMissionID;
    bool isThankYou = false;

    bool operator==(const QuestKnock&) const = default;
};

enum class QuestKnockPhase { presented, idle, doneForToday };

// Once a local day per signed-in user, the first interaction with the companion (the panel
// opened, a pet, a feed, the end of a chat reply) brings a knock: the line in the desktop
// bubble, spoken from a resting pose or played with a short reaction, a status line, held for
// six seconds. A tap on it ends it early; otherwise it dismisses itself. The day of each user's
// last knock is kept in the user defaults, so a restart the same day brings none. Main thread.
class CompanionQuestKnock : public QObject, public ChatTurnQuestKnock
{
    Q_OBJECT

public:
    static constexpr auto lastDayDefaultsKey = "plumora.questKnockLastDayByUserKey";
    static constexpr auto diagnosticsCategory = "quest_knock";
    static constexpr double holdSeconds = 6;
    // Care below this keeps the knock away: the companion needs looking after first.
    static constexpr qint64 minimumCare = 20;

    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        UserDefaults& defaults;
        const AppSettingsModel& settings;
        // An account the gate keeps out is knocked no more than a guest: the quests are locked.
        const AccessModel& access;
        AppStatusModel& status;
        UserStateModel& userState;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopChatModel& chat;
        const CompanionReactionPlaybacks& reactions;
        const DesktopLocomotionController& locomotion;
        DesktopResponseController& responses;
        // Knows whether a realtime voice conversation runs: it keeps the knock away.
        const DesktopChatTurnController& turn;
        // Its facts say whether an onboarding shows, which keeps the knock away too.
        const DesktopCompanionStageState& stageState;
        // The user's time zone, asked at each use.
        const UserCalendar& calendar;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    // Every part outlives the knock.
    explicit CompanionQuestKnock(Parts parts, QObject* parent = nullptr);
    ~CompanionQuestKnock() override;

    // Starts a new day's phase when the day (or the user) changed, then presents today's knock
    // when none was presented to this user today.
    void noteInteraction() override;
    // A knock would be presented now if the phase were idle.
    bool canPresentToday() override;
    // Ends a presented knock ("tap" or "timeout"); does nothing otherwise.
    void finishForToday(const QString& reason);
    // Developer tool: forgets today's knock of the current user.
    void devRearmForToday();
    // Back to idle without a dismissal (the companion was swapped or the user signed out); the
    // day's stamp stays.
    void returnToIdle();

    QuestKnockPhase phase() const { return m_phase; }
    // The knock on show while presented.
    const std::optional<QuestKnock>& presentedKnock() const { return m_presented; }
    // The most recent knock, kept after it ends.
    const std::optional<QuestKnock>& lastPresentedKnock() const { return m_lastPresented; }

Q_SIGNALS:
    void phaseChanged();
    void lastPresentedKnockChanged();

private:
    bool featuresEnabled() const;
    QString todayKey() const;
    std::optional<QString> stampFor(const QString& userKey);
    bool isSuppressed() const;
    bool holdsDesktopRestingPose() const;
    std::optional<QuestKnock> makeKnock();
    void present(const QuestKnock& knock);
    void playResting(const QuestKnock& knock, const QString& status);
    void playReaction(const QuestKnock& knock, const QString& status);
    void stampDay(const QString& dayKey);
    void setPhase(QuestKnockPhase phase, std::optional<QuestKnock> knock);

    Parts m_parts;
    PerUserStore<QString> m_stamps;
    QuestKnockPhase m_phase = QuestKnockPhase::idle;
    std::optional<QuestKnock> m_presented;
    std::optional<QuestKnock> m_lastPresented;
    // Last: destroyed first, so a pending dismissal never runs on a half-destroyed knock.
    ClockTimer m_dismiss;
};

} // namespace plumora
