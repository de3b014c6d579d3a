#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AppSettingsController;
class Clock;
class AppSettingsModel;
class AppStatusModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopChatModel;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingSession;
class PrivacyPermissions;
class RealtimeVoiceOnboardingHandoff;
class UserDefaults;

// One intro line's voice, synthesised ahead of its line. The task never fails: it leaves no
// audio when voice is not allowed, the companion or the conversation changed, the run was
// superseded or the synthesis failed.
struct OnboardingIntroVoicePreload
{
    TaskHandle task;
    std::shared_ptr<std::optional<QByteArray>> audio = std::make_shared<std::optional<QByteArray>>();
};

// The end of the onboarding after the spoken intro: the intro lines and their voices made ahead,
// the instruction to press the voice hotkey joining the last line, the microphone request, the
// hint that parks the onboarding until the user first talks, and the companion brought down
// before the lines when it has none of the intro's poses. Main thread.
class OnboardingVoiceHotkeyBeat
{
public:
    static constexpr auto synthesisSurface = "onboardingCompanion";

    struct Parts
    {
        Clock& clock;
        OnboardingSession& session;
        const UserDefaults& defaults;
        OnboardingLinePresenter& lines;
        const CompanionSceneModel& scene;
        // Its voice profile and synthesis (none: every preload answers nothing).
        const CompanionSpeechController& speech;
        const AppSettingsModel& settings;
        // Told the permissions again around the microphone request.
        AppSettingsModel& permissionStatuses;
        // None without a permissions layer: the microphone counts as granted.
        PrivacyPermissions* permissions;
        AppSettingsController& settingsController;
        DesktopChatModel& desktopChat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        OnboardingCompanionMovement& movement;
        const OnboardingChoreographyHelpers& helpers;
        CompanionViewTransaction& viewTransaction;
        // The next voice conversation answers the question asked with the instruction.
        RealtimeVoiceOnboardingHandoff& voiceHandoff;
    };

    explicit OnboardingVoiceHotkeyBeat(const Parts& parts) : m_parts(parts) {}

    // The companion's intro lines, by its ID lower-cased; other companions get the generic two
    // with their name.
    static QStringList realtimeVoicePostAuthIntroLines(const QString& companionID,
                                                       const QString& companionName);
    // One preload per line, all started at once.
    std::vector<OnboardingIntroVoicePreload>
    startRealtimeVoicePostAuthIntroVoicePreloads(const QStringList& lines, std::uint64_t generation);
    // The preload's audio once its task is over; none when the awaiting run is cancelled.
    static QCoro::Task<std::optional<QByteArray>> awaitPreload(TaskContext context,
                                                               OnboardingIntroVoicePreload preload);

    // Seconds after the final line's start when the instruction joins it.
    double realtimeVoiceHotkeyHintDelay(const QString& finalLine) const;
    void scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(const QString& finalLine,
                                                             const QString& companionName,
                                                             std::uint64_t generation);
    QCoro::Task<> requestRealtimeVoicePermissionForOnboarding(TaskContext context, std::uint64_t generation);
    // "Press <label> once so <name> can hear you", with the stored chord's label.
    static QString realtimeVoiceOnboardingHotkeyInstruction(const QString& label,
                                                            const QString& companionName);
    QString realtimeVoiceOnboardingHotkeyInstruction(const QString& companionName) const;
    void presentRealtimeVoiceHotkeyOnboardingInstruction(const TaskContext& context,
                                                         const QString& companionName,
                                                         const std::optional<QString>& answeringQuestion,
                                                         bool preservingCurrentBody,
                                                         std::uint64_t generation);
    // The instruction alone in the bubble, the bubble's line and the reply preview cleared.
    void presentRealtimeVoiceHotkeyOnboardingHint(const TaskContext& context, const QString& companionName,
                                                  const std::optional<QString>& answeringQuestion,
                                                  std::uint64_t generation);
    // A voice session started, or the microphone is unavailable: the instruction goes.
    void clearRealtimeVoiceHotkeyOnboardingHintIfNeeded();
    // Brings the companion down and a little to the left before its lines.
    QCoro::Task<> stageCompanionForChatHandoff(TaskContext context, std::uint64_t generation);

private:
    bool current(const TaskContext& context, std::uint64_t generation) const;
    bool muted() const;
    std::optional<QString> selectedPackID() const;
    void refreshPermissionStatuses();

    Parts m_parts;
};

} // namespace plumora
