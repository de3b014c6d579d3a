#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr double defaultVolume = 0.82;

double clampedUnit(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

CompanionVoiceOutputControl::CompanionVoiceOutputControl(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    applyPlayerVolume(m_parts.settings.voiceOutputVolume());
}

bool CompanionVoiceOutputControl::gateAllows(const QString& message) const
{
    if (m_parts.access.companionFeaturesUnlocked())
        return true;
    m_parts.gate.presentRegistrationSheet(message);
    return false;
}

void CompanionVoiceOutputControl::applyPlayerVolume(double volume)
{
    if (!m_parts.player)
        return;
    m_parts.player->setOutputVolume(float(volume));
    if (SpeechClipPlayer* clip = m_parts.player->audioPlayer())
        clip->setVolume(float(volume));
}

void CompanionVoiceOutputControl::silenceSpeech()
{
    m_parts.thoughts.invalidateDesktopThoughtSpeech();
    m_parts.chat.invalidateNotchSpeech();
    m_parts.speech.stopCompanionSpeechPlayback(true);
}

QString CompanionVoiceOutputControl::voiceOnStatus() const
{
    if (m_parts.speech.selectedPackVoiceProfile())
        return m_parts.speech.companionName() + QStringLiteral(" can speak thoughts and replies");
    return QStringLiteral("Voice output is enabled when the current companion supports it");
}

void CompanionVoiceOutputControl::setVoiceResponsesEnabled(bool enabled)
{
    if (!gateAllows(QStringLiteral("Create an account to change voice reply settings.")))
        return;
    m_parts.settings.setVoiceResponsesEnabled(enabled);
    m_parts.defaults.setBoolean(QStringLiteral("plumora.voiceResponsesEnabled"), enabled);
    if (enabled) {
        m_parts.status.setStatusMessage(voiceOnStatus());
        return;
    }
    silenceSpeech();
    m_parts.status.setStatusMessage(QStringLiteral("Voice output muted"));
}

void CompanionVoiceOutputControl::setVoiceOutputVolume(double volume)
{
    const double value = clampedUnit(volume);
    if (std::abs(value - m_parts.settings.voiceOutputVolume()) <= CompanionSpeechController::silentVolume)
        return;
    const bool wasOn = m_parts.settings.voiceResponsesEnabled();
    const bool on = value > CompanionSpeechController::silentVolume;
    m_parts.settings.setVoiceOutputVolume(value);
    m_parts.settings.setVoiceResponsesEnabled(on);
    m_parts.defaults.setReal(QStringLiteral("plumora.voiceOutputVolume"), value);
    m_parts.defaults.setBoolean(QStringLiteral("plumora.voiceResponsesEnabled"), on);
    applyPlayerVolume(value);
    if (on == wasOn)
        return;
    if (on) {
        m_parts.status.setStatusMessage(voiceOnStatus());
        return;
    }
    silenceSpeech();
    m_parts.status.setStatusMessage(QStringLiteral("Voice output silent"));
}

void CompanionVoiceOutputControl::toggleDesktopAudioMuted()
{
    if (!gateAllows(QStringLiteral("Create an account to change Fablewisp audio settings.")))
        return;
    const double volume = m_parts.settings.voiceOutputVolume();
    const bool audioOn =
        m_parts.settings.voiceResponsesEnabled() && volume > CompanionSpeechController::silentVolume;
    if (audioOn) {
        m_parts.defaults.setReal(QLatin1String(restoreVolumeKey), std::max(volume, minimumRestoreVolume));
        setVoiceOutputVolume(0);
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp audio muted"));
        return;
    }
    if (volume <= CompanionSpeechController::silentVolume) {
        const double restore = m_parts.defaults.real(QLatin1String(restoreVolumeKey)).value_or(defaultVolume);
        setVoiceOutputVolume(std::max(clampedUnit(restore), minimumRestoreVolume));
        return;
    }
    setVoiceResponsesEnabled(true);
    applyPlayerVolume(clampedUnit(volume));
    m_parts.status.setStatusMessage(m_parts.speech.selectedPackVoiceProfile()
                                        ? m_parts.speech.companionName() + QStringLiteral(" audio is back on")
                                        : QStringLiteral("Fablewisp audio is back on"));
}

void CompanionVoiceOutputControl::setCompanionVoiceFrequency(double frequency)
{
    if (!gateAllows(QStringLiteral("Create an account to tune ") + m_parts.speech.companionName() +
                    QStringLiteral("'s voice frequency.")))
        return;
    const double value = clampedUnit(frequency);
    if (std::abs(value - m_parts.settings.companionVoiceFrequency()) <=
        CompanionSpeechController::silentVolume)
        return;
    m_parts.settings.setCompanionVoiceFrequency(value);
    m_parts.defaults.setReal(QString::fromUtf8(AppSettingsKeys::companionVoiceFrequency), value);
    const CompanionVoiceFrequencyLevel level = CompanionVoiceFrequencyLevels::resolve(value);
    const std::optional<CompanionSpeechSurface> surface = m_parts.speech.activeSpeechSurface();
    if (level == CompanionVoiceFrequencyLevel::silent && (surface == CompanionSpeechSurface::desktopThought ||
                                                          surface == CompanionSpeechSurface::notchPresence))
        silenceSpeech();
    m_parts.status.setStatusMessage(m_parts.speech.companionName() +
                                    CompanionVoiceFrequencyLevels::statusSuffix(level));
}

QString CompanionVoiceOutputControl::voiceOutputStatusLabel() const
{
    if (!m_parts.speech.selectedPackVoiceProfile())
        return QStringLiteral("Unavailable");
    if (m_parts.settings.voiceResponsesEnabled() &&
        m_parts.settings.voiceOutputVolume() > CompanionSpeechController::silentVolume)
        return m_parts.speech.desktopIsSpeaking() || m_parts.speech.notchIsSpeaking()
                   ? QStringLiteral("Speaking")
                   : QStringLiteral("Ready");
    return QStringLiteral("Silent");
}

} // namespace plumora
