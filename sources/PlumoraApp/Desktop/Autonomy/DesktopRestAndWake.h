#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QUuid;

namespace plumora {

class Clock;
class CompanionSceneModel;
class CompanionSpeechStateModel;
class DesktopChatModel;
class DesktopNotchPresence;
class DesktopResponseController;
class DesktopStageModel;
class RandomSource;
struct DesktopAutonomyCollaborators;
struct DesktopNotchRestParts;
struct ReminderItem;

// The companion's rests that no reminder asked for: the manual break (asleep until the user
// wakes it) and the screensaver rest, with the staged wake when the user comes back, and the
// sleep talk shown on the desktop meanwhile. Main thread.
class DesktopRestAndWake : public QObject, public ScreensaverRestHandler
{
    Q_OBJECT

public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopChatModel& chat;
        CompanionSpeechStateModel& speech;
        DesktopStageModel& stage;
        DesktopResponseController& responses;
        DesktopNotchPresence& notchPresence;
        const DesktopAutonomyCollaborators& collaborators;
        const DesktopNotchRestParts& notchRest;
    };
    explicit DesktopRestAndWake(const Parts& parts, QObject* parent = nullptr);
    ~DesktopRestAndWake() override;

    // The manual break: asleep until the user wakes the companion.
    void startBreakRest();
    // The screensaver or lock started (rest after 0.45 s) or ended (the wake).
    QCoro::Task<> handleScreensaverActivated() override;
    QCoro::Task<> handleScreensaverDeactivated() override;
    // The user woke the companion: both screensaver routines stand down.
    void cancelScreensaverTasks();
    std::uint64_t screensaverSignalGeneration() const { return m_screensaverSignalGeneration; }
    bool screensaverSystemActive() const { return m_screensaverSystemActive; }
    bool screensaverActivationPending() const { return m_screensaverActivationTask.isRunning(); }
    bool screensaverWakeRunning() const { return m_screensaverWakeTask.isRunning(); }

    // The desktop's sleep talk: one step of its cycle, and its reset.
    void applyDesktopSleepCommentaryCycle();
    void clearDesktopSleepCommentaryCycle();

private:
    std::uint64_t advanceScreensaverSignalGeneration(bool isActive);
    bool screensaverSignalIsCurrent(std::uint64_t generation, bool isActive) const;
    QCoro::Task<> runScreensaverActivation(TaskContext context, std::uint64_t generation);
    ReminderItem restItem(const QString& title, const QString& note) const;
    void notchScreensaverWake();
    void desktopScreensaverStop(const QUuid& restID);
    struct ScreensaverWakePlan;
    ScreensaverWakePlan screensaverWakePlan(const QUuid& restID);
    std::optional<QString> postWakeIdleAnimationName();
    QCoro::Task<> runScreensaverWake(TaskContext context, ScreensaverWakePlan plan);
    bool screensaverWakeMayGoOn(const TaskContext& context) const;
    QString restCompanionName() const;
    void setRestStatus(const QString& status);

    Parts m_parts;
    std::optional<QDateTime> m_desktopSleepCommentaryVisibleUntil;
    std::optional<QDateTime> m_desktopSleepCommentaryNextShowAt;
    std::optional<QDateTime> m_desktopSleepZFloatNextAt;
    std::optional<QString> m_lastDesktopSleepCommentary;
    std::uint64_t m_screensaverSignalGeneration = 0;
    bool m_screensaverSystemActive = false;
    // Declared after the state they touch, so they are cancelled before it goes.
    SerialTask m_screensaverActivationTask;
    SerialTask m_screensaverWakeTask;
};

} // namespace plumora
