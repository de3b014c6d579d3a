#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceHotkeyModel.h"

#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>
#include <array>

namespace plumora {

namespace {

constexpr std::array pickerChords{RealtimeVoiceHotkeyChord::controlOption,
                                  RealtimeVoiceHotkeyChord::controlShift,
                                  RealtimeVoiceHotkeyChord::optionCommand};

} // namespace

SettingsVoiceHotkeyModel::SettingsVoiceHotkeyModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.surfaceState, &MenuSurfaceState::voiceHotkeyChordChanged, this,
            &SettingsVoiceHotkeyModel::selectedIndexChanged);
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this,
            &SettingsVoiceHotkeyModel::shownChanged);
}

QString SettingsVoiceHotkeyModel::label(RealtimeVoiceHotkeyChord chord)
{
    return longChordHint(chord);
}

bool SettingsVoiceHotkeyModel::shown() const
{
    return m_parts.settings.featureFlags().voiceAgent != PlumoraFeatureAvailability::off;
}

QStringList SettingsVoiceHotkeyModel::chordLabels() const
{
    QStringList labels;
    for (const RealtimeVoiceHotkeyChord chord : pickerChords)
        labels << label(chord);
    return labels;
}

int SettingsVoiceHotkeyModel::selectedIndex() const
{
    const auto found =
        std::find(pickerChords.begin(), pickerChords.end(), m_parts.surfaceState.voiceHotkeyChord());
    return found == pickerChords.end() ? 0 : int(found - pickerChords.begin());
}

void SettingsVoiceHotkeyModel::choose(int index)
{
    if (index < 0 || index >= int(pickerChords.size()))
        return;
    const RealtimeVoiceHotkeyChord chord = pickerChords[std::size_t(index)];
    m_parts.surfaceState.setVoiceHotkeyChord(chord);
    m_parts.defaults.setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey), rawValue(chord));
}

} // namespace plumora
