#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraCore/Models/PlumoraCareContract.h"

#include <QObject>

#include <optional>

namespace plumora {

class PlumoraDiagnosticsStore;
class UserCalendar;
class UserStateModel;

// The care decay of the companions the user is not with: a tick every five minutes while the
// program runs, and one at launch, activation and wake. Only whole intervals are taken; the
// journey's first month decays at half the rate. The alerts follow the care values themselves.
class CareDecayLoop : public QObject, public BootstrapCare
{
    Q_OBJECT

public:
    static constexpr Duration careDecayPeriod = std::chrono::seconds(300);

    struct Parts
    {
        Clock& clock;
        UserStateModel& userState;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The user's time zone, asked at each use.
        const UserCalendar& calendar;
    };

    explicit CareDecayLoop(Parts parts, QObject* parent = nullptr);

    void startCareDecayLoop() override;
    void tickCareDecay(const QDateTime& now) override;
    void applyDecay(const QString& companionID, const QDateTime& now,
                    std::optional<PlumoraCareDecayPolicy> policy = std::nullopt);
    bool isInTutorialWeek(const QString& userKey, const QDateTime& now) const;
    bool careDecayLoopRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    // A decay moved the companion's care into another zone (raw zone names).
    void careZoneChanged(const QString& companionID, const QString& previousState, const QString& newState);

private:
    PlumoraCareDecayPolicy decayPolicy(const QString& userKey, const QDateTime& now) const;

    Clock& m_clock;
    UserStateModel& m_userState;
    PlumoraDiagnosticsStore* m_diagnostics;
    const UserCalendar& m_calendar;
    ClockTimer m_timer;
};

} // namespace plumora
