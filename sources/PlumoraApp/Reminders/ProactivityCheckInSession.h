#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientCheckIn.h"
#include "PlumoraApp/Reminders/ProactivityConditions.h"

#include <QObject>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class Clock;
class CompanionChatSessionController;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopStageModel;
class InputIdleSource;
class PrivacyPermissions;
class TalkativenessModel;
class UserDefaults;
class UserStateModel;

// When the companion may check in with the user unasked: the presence at the computer, the
// talkativeness level's silence and daily cap, the per-user daily count, and the two ways a
// check-in starts (autonomy's ambient step, the developer's button). The check-in itself is the
// delivery's, which takes each start announced by `checkInStarted` and ends it with
// `finishCheckIn`. Main thread.
class ProactivityCheckInSession : public QObject, public DesktopAmbientCheckIn
{
    Q_OBJECT

public:
    enum class Phase { idle, generating };
    using Source = ProactivityCheckInSource;

    static constexpr double interactionHoldSeconds = 8;
    static constexpr auto countKeyPrefix = "plumora.proactivity.countByUserKey.";
    static constexpr auto countDayKeyPrefix = "plumora.proactivity.countDayByUserKey.";

    // All outlive the session.
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        const UserStateModel& userState;
        const AppSettingsModel& settings;
        const TalkativenessModel& talkativeness;
        const DesktopChatModel& chat;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        AppStatusModel& status;
        InputIdleSource& inputIdle;
        // None without the chat history's secrets: no check-in starts then.
        const CompanionChatSessionController* session = nullptr;
        // None: the screen is never granted, the memory serves.
        const PrivacyPermissions* permissions = nullptr;
    };

    explicit ProactivityCheckInSession(Parts parts, QObject* parent = nullptr);
    ~ProactivityCheckInSession() override;

    Phase phase() const { return m_phase; }
    CompanionTalkativenessLevel level() const;

    // Samples the presence, then reads everything the decision needs.
    ProactivityConditionState conditions(const QDateTime& now);
    // Check-ins delivered today to the signed-in user; 0 for a guest.
    int sentToday(const QDateTime& now) const;

    // False unless check-ins are on; otherwise whether one started now.
    QCoro::Task<bool> maybePerformProactiveCheckIn() override;
    // Starts one when the conditions hold: from the screen when the user granted its capture,
    // else from the chats.
    bool maybePerformCheckIn();
    // Starts one now from `source`, whatever the timing says; the status line says why not when
    // the companion sits in the notch.
    void devForceCheckIn(Source source);

    // The delivery's side: the check-in has ended (with or without a line).
    void finishCheckIn();
    // Counts a delivered check-in for `userKey` today.
    void recordSuccessfulSend(const QString& userKey, const QDateTime& now);

Q_SIGNALS:
    void phaseChanged();
    // A check-in from `source` has started; the phase is `generating` until it is finished.
    void checkInStarted(ProactivityCheckInSource source);

private:
    void begin(Source source);
    void setPhase(Phase phase);
    int sentToday(const QString& userKey, const QDateTime& now) const;
    double secondsSinceLastCompanionMessage(const QDateTime& now) const;

    Parts m_parts;
    Phase m_phase = Phase::idle;
    ProactivityPresence m_presence;
};

} // namespace plumora
