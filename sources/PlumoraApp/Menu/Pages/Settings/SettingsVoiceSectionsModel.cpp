#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceSectionsModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsRowKit.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"

#include <algorithm>
#include <cmath>

namespace plumora {

using MenuSharedRows::VoiceOutputStatus;

namespace {

struct PermissionEntry
{
    PlumoraPrivacyPermission permission;
    const char* symbol;
    const char* title;
    const char* subtitle;
};

// In the order the section lists them.
constexpr PermissionEntry permissionEntries[] = {
    {PlumoraPrivacyPermission::accessibility, "eye", "Accessibility", "Browser and window context"},
    {PlumoraPrivacyPermission::microphone, "mic", "Microphone", "Voice capture"},
    {PlumoraPrivacyPermission::speechRecognition, "message", "Speech Recognition", "Live transcription"},
    {PlumoraPrivacyPermission::screenRecording, "camera", "Screen Recording", "Photo capture"},
};

double heldToUnit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

namespace {

// Written by the tools' access questions; switched here afterwards.
constexpr auto calendarAccessKey = "calendar_full_access";
constexpr auto taskListAccessKey = "automation_reminders";
// Written by the music tool's questions, one for Spotify and one for the other players.
constexpr auto spotifyControlKey = "automation_spotify";
constexpr auto musicPlayerControlKey = "automation_apple_music";

} // namespace

namespace SettingsVoiceSections {

QString soundSubtitle(VoiceOutputStatus status)
{
    switch (status) {
    case VoiceOutputStatus::noVoice:
        return QStringLiteral("Unavailable");
    case VoiceOutputStatus::silent:
        return QStringLiteral("Silent");
    case VoiceOutputStatus::speaking:
        return QStringLiteral("Speaking");
    case VoiceOutputStatus::active:
        return QStringLiteral("Ready");
    }
    return {};
}

QString speechRecognitionSubtitle(const std::optional<QLocale>& dictation, const QLocale& user)
{
    const QString plain = QStringLiteral("Live transcription");
    if (!dictation || dictation->language() == user.language())
        return plain;
    // The C locale speaks the English of the program's own texts.
    if (user.language() == QLocale::C && dictation->language() == QLocale::English)
        return plain;
    return plain + QStringLiteral(" in ") + QLocale::languageToString(dictation->language());
}

QString speaksLevelName(double frequency)
{
    return CompanionVoiceFrequencyLevels::names().at(int(CompanionVoiceFrequencyLevels::resolve(frequency)));
}

} // namespace SettingsVoiceSections

SettingsVoiceSectionsModel::SettingsVoiceSectionsModel(SettingsVoiceSectionsSources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources))
{
    const AppSettingsModel* settings = &m_sources.settings;
    for (const auto signal :
         {&AppSettingsModel::voiceOutputVolumeChanged, &AppSettingsModel::voiceResponsesEnabledChanged,
          &AppSettingsModel::companionVoiceFrequencyChanged, &AppSettingsModel::permissionStatusesChanged,
          &AppSettingsModel::launchAtLoginEnabledChanged,
          &AppSettingsModel::launchAtLoginNeedsApprovalChanged,
          &AppSettingsModel::cloudContextSharingEnabledChanged})
        connect(settings, signal, this, &SettingsVoiceSectionsModel::changed);
    for (const auto signal : {&CompanionSpeechStateModel::desktopIsSpeakingChanged,
                              &CompanionSpeechStateModel::notchIsSpeakingChanged})
        connect(&m_sources.speech, signal, this, &SettingsVoiceSectionsModel::changed);
    connect(&m_sources.companionScene, &CompanionSceneModel::selectedPackChanged, this,
            &SettingsVoiceSectionsModel::changed);
    connect(&m_sources.settingsController.defaults(), &UserDefaults::valueChanged, this,
            [this](const QString& key) {
                if (key == QLatin1String(calendarAccessKey) || key == QLatin1String(taskListAccessKey) ||
                    key == QLatin1String(spotifyControlKey) || key == QLatin1String(musicPlayerControlKey))
                    emit changed();
            });
}

VoiceOutputStatus SettingsVoiceSectionsModel::soundStatus() const
{
    const bool hasVoice = m_sources.speechController.selectedPackVoiceProfile().has_value();
    const bool speaking = m_sources.speech.desktopIsSpeaking() || m_sources.speech.notchIsSpeaking();
    return MenuSharedRows::voiceOutputStatus(hasVoice, m_sources.settings.voiceResponsesEnabled(),
                                             m_sources.settings.voiceOutputVolume(), speaking);
}

double SettingsVoiceSectionsModel::soundValue() const
{
    return heldToUnit(m_sources.settings.voiceOutputVolume()) * 100;
}

QString SettingsVoiceSectionsModel::soundReadout() const
{
    return MenuSharedRows::voiceOutputVolumePercentReadout(m_sources.settings.voiceOutputVolume());
}

QString SettingsVoiceSectionsModel::soundSubtitle() const
{
    return SettingsVoiceSections::soundSubtitle(soundStatus());
}

QColor SettingsVoiceSectionsModel::soundAccent() const
{
    return MenuSharedRows::voiceOutputStatusTint(soundStatus());
}

QString SettingsVoiceSectionsModel::speechRecognitionSubtitle() const
{
    if (!m_sources.speechRecognizer)
        return SettingsVoiceSections::speechRecognitionSubtitle(std::nullopt, QLocale());
    return SettingsVoiceSections::speechRecognitionSubtitle(m_sources.speechRecognizer->dictationLocale(),
                                                            m_sources.speechRecognizer->dictationChosenFor());
}

QList<SettingsPermissionRow> SettingsVoiceSectionsModel::permissionRows() const
{
    const auto& statuses = m_sources.settings.permissionStatuses();
    QList<SettingsPermissionRow> rows;
    for (const PermissionEntry& entry : permissionEntries) {
        const SystemPermissionStatus status = SettingsRowKit::permissionStatus(statuses, entry.permission);
        rows.append({.permission = rawValue(entry.permission),
                     .symbol = QString::fromLatin1(entry.symbol),
                     .title = QString::fromLatin1(entry.title),
                     .subtitle = entry.permission == PlumoraPrivacyPermission::speechRecognition
                                     ? speechRecognitionSubtitle()
                                     : QString::fromLatin1(entry.subtitle),
                     .actionTitle = SettingsRowKit::permissionActionTitle(entry.permission, status)});
    }
    return rows;
}

bool SettingsVoiceSectionsModel::launchAtLoginOn() const
{
    return m_sources.settings.launchAtLoginEnabled();
}

QString SettingsVoiceSectionsModel::launchAtLoginSubtitle() const
{
    // The desktop's autostart asks no approval, so the entry is on or off.
    return QStringLiteral("Open Fablewisp when you log in");
}

bool SettingsVoiceSectionsModel::cloudContextSharingOn() const
{
    return m_sources.settings.cloudContextSharingEnabled();
}

bool SettingsVoiceSectionsModel::voiceRepliesOn() const
{
    return m_sources.settings.voiceResponsesEnabled();
}

double SettingsVoiceSectionsModel::speaksValue() const
{
    return heldToUnit(m_sources.settings.companionVoiceFrequency());
}

QString SettingsVoiceSectionsModel::speaksLevelName() const
{
    return SettingsVoiceSections::speaksLevelName(m_sources.settings.companionVoiceFrequency());
}

QColor SettingsVoiceSectionsModel::speaksAccent() const
{
    return voiceRepliesOn() ? PlumoraChrome::activeStatusTint() : PlumoraChrome::accentA();
}

void SettingsVoiceSectionsModel::setSound(double position)
{
    m_sources.voiceOutput.setVoiceOutputVolume(position / 100);
    // A refused or ignored change leaves the slider where the stored volume is.
    Q_EMIT changed();
}

void SettingsVoiceSectionsModel::requestPermissionFix(const QString& permission)
{
    m_sources.settingsController.requestPermissionFix(permission);
}

void SettingsVoiceSectionsModel::setLaunchAtLogin(bool enabled)
{
    m_sources.settingsController.setLaunchAtLogin(enabled);
    Q_EMIT changed();
}

bool SettingsVoiceSectionsModel::calendarAccessOn() const
{
    return m_sources.settingsController.defaults().boolean(QLatin1String(calendarAccessKey)).value_or(false);
}

void SettingsVoiceSectionsModel::setCalendarAccess(bool allowed)
{
    m_sources.settingsController.defaults().setBoolean(QLatin1String(calendarAccessKey), allowed);
}

bool SettingsVoiceSectionsModel::taskListAccessOn() const
{
    return m_sources.settingsController.defaults().boolean(QLatin1String(taskListAccessKey)).value_or(false);
}

void SettingsVoiceSectionsModel::setTaskListAccess(bool allowed)
{
    m_sources.settingsController.defaults().setBoolean(QLatin1String(taskListAccessKey), allowed);
}

bool SettingsVoiceSectionsModel::spotifyControlOn() const
{
    return m_sources.settingsController.defaults().boolean(QLatin1String(spotifyControlKey)).value_or(false);
}

void SettingsVoiceSectionsModel::setSpotifyControl(bool allowed)
{
    m_sources.settingsController.defaults().setBoolean(QLatin1String(spotifyControlKey), allowed);
}

bool SettingsVoiceSectionsModel::musicPlayerControlOn() const
{
    return m_sources.settingsController.defaults()
        .boolean(QLatin1String(musicPlayerControlKey))
        .value_or(false);
}

void SettingsVoiceSectionsModel::setMusicPlayerControl(bool allowed)
{
    m_sources.settingsController.defaults().setBoolean(QLatin1String(musicPlayerControlKey), allowed);
}

void SettingsVoiceSectionsModel::setCloudContextSharing(bool enabled)
{
    m_sources.settingsController.setCloudContextSharing(enabled);
    Q_EMIT changed();
}

void SettingsVoiceSectionsModel::setVoiceReplies(bool enabled)
{
    m_sources.voiceOutput.setVoiceResponsesEnabled(enabled);
    Q_EMIT changed();
}

void SettingsVoiceSectionsModel::setSpeaks(double frequency)
{
    m_sources.voiceOutput.setCompanionVoiceFrequency(frequency);
    Q_EMIT changed();
}

} // namespace plumora
