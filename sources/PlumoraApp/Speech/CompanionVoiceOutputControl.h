#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class CompanionThoughtSpeechGeneration;
class DesktopChatModel;
class SettingsAccessGate;
class UserDefaults;

// The user's voice switch, volume and mute, with what must not wait: the player's loudness
// follows the volume at once, and turning the voice off stops speech and drops pending notch
// phrases and thoughts. Each change is stored and reported on the status line; only a user the
// access part lets in may make one. Main thread.
class CompanionVoiceOutputControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr auto restoreVolumeKey = "plumora.voiceOutputRestoreVolume";
    // A mute never keeps a quieter volume to come back to.
    static constexpr double minimumRestoreVolume = 0.32;

    struct Parts
    {
        // Who may change the voice settings.
        const AccessModel& access;
        AppSettingsModel& settings;
        UserDefaults& defaults;
        AppStatusModel& status;
        CompanionSpeechController& speech;
        // Whose pending desktop thoughts go stale when the voice goes silent.
        CompanionThoughtSpeechGeneration& thoughts;
        DesktopChatModel& chat;
        // Where a locked user is told why a change is refused (the create-account sheet).
        SettingsAccessGate& gate;
        // None without an audio device.
        CompanionSpeechPlaybackController* player = nullptr;
    };

    // Everything outlives the part; the player takes the stored volume now.
    explicit CompanionVoiceOutputControl(Parts parts, QObject* parent = nullptr);

    Q_INVOKABLE void setVoiceResponsesEnabled(bool enabled);
    // Clamped to 0 to 1; a change of 0.005 or less is ignored.
    Q_INVOKABLE void setVoiceOutputVolume(double volume);
    Q_INVOKABLE void toggleDesktopAudioMuted();
    // Clamped to 0 to 1; a change of 0.005 or less is ignored. Turning it down to silent stops
    // a thought or notch phrase being said, never a reply.
    Q_INVOKABLE void setCompanionVoiceFrequency(double frequency);
    // "Unavailable" for a companion without a voice, else "Speaking", "Ready" or "Silent".
    Q_INVOKABLE QString voiceOutputStatusLabel() const;

private:
    bool gateAllows(const QString& message) const;
    void applyPlayerVolume(double volume);
    // Pending notch phrases and thoughts go stale and the speech stops, its pose restored.
    void silenceSpeech();
    QString voiceOnStatus() const;

    Parts m_parts;
};

} // namespace plumora
