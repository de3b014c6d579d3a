#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"

#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraCore/Stage/CompanionActivationBannerMotion.h"

namespace plumora {

DesktopOnboardingCoachmarkLook::DesktopOnboardingCoachmarkLook(Parts parts, QObject* parent)
    : QObject(parent), m_defaults(parts.defaults), m_viewClock(parts.viewClock)
{
}

void DesktopOnboardingCoachmarkLook::setPresentation(const QString& phase, const QString& title,
                                                     const QString& body,
                                                     const std::optional<QString>& instruction)
{
    if (phase == m_phase && title == m_title && body == m_body && instruction == m_instruction)
        return;
    m_phase = phase;
    m_title = title;
    m_body = body;
    m_instruction = instruction;
    Q_EMIT presentationChanged();
}

bool DesktopOnboardingCoachmarkLook::shouldShowTitle(const QString& phase, const QString& title,
                                                     const QString& body,
                                                     const std::optional<QString>& instruction)
{
    return phase == QLatin1String(preAuthWakeIntroPhase) && body == QLatin1String(sleepingBody) &&
           instruction.has_value() && !title.isEmpty();
}

bool DesktopOnboardingCoachmarkLook::showsHotkeyKeys(const std::optional<QString>& instruction,
                                                     RealtimeVoiceHotkeyChord chord)
{
    if (chord != RealtimeVoiceHotkeyChord::controlOption)
        return false;
    return instruction.value_or(QString()).contains(longChordHint(chord));
}

bool DesktopOnboardingCoachmarkLook::shouldShowTitle() const
{
    return shouldShowTitle(m_phase, m_title, m_body, m_instruction);
}

bool DesktopOnboardingCoachmarkLook::showsHotkeyKeys() const
{
    const RealtimeVoiceHotkeyChord chord =
        m_defaults ? storedRealtimeVoiceHotkeyChord(*m_defaults) : RealtimeVoiceHotkeyChord::controlOption;
    return showsHotkeyKeys(m_instruction, chord);
}

QColor DesktopOnboardingCoachmarkLook::cueAccent() const
{
    const StageRgb& rgb = desktopOnboardingUserCueAccent;
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

} // namespace plumora
