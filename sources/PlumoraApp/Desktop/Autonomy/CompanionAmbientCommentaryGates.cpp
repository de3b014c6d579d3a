#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"

#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <limits>

namespace plumora {

CompanionAmbientCommentaryFacts::~CompanionAmbientCommentaryFacts() = default;

CompanionAmbientCommentaryGates::CompanionAmbientCommentaryGates(Parts parts)
    : m_clock(parts.clock), m_random(parts.random), m_talkativeness(parts.talkativeness), m_facts(parts.facts)
{
}

std::optional<QString>
CompanionAmbientCommentaryGates::resolvedAmbientCommentary(const std::optional<QString>& line,
                                                           CompanionAmbientCommentaryKind kind)
{
    return CompanionAutonomyBehaviorPolicy::resolvedAmbientCommentary(
        line, kind, m_talkativeness.talkativenessLevel(), m_facts && m_facts->proactiveCheckinsEnabled(),
        m_random);
}

bool CompanionAmbientCommentaryGates::shouldSpeakAmbientCommentary(const std::optional<QString>& message,
                                                                   CompanionAmbientCommentaryKind kind)
{
    const auto voiceFrequency =
        CompanionVoiceFrequencyLevels::resolve(m_facts ? m_facts->companionVoiceFrequency() : 0);
    const double sinceLastSpeech =
        m_lastAmbientSpeechAt.isValid()
            ? static_cast<double>(m_lastAmbientSpeechAt.msecsTo(m_clock.now())) / 1000.0
            : std::numeric_limits<double>::infinity();
    return CompanionAutonomyBehaviorPolicy::shouldSpeakAmbientCommentary(message, kind, voiceFrequency,
                                                                         sinceLastSpeech, m_random);
}

bool CompanionAmbientCommentaryGates::canStartAmbientNotchSpeech(const std::optional<QString>& line) const
{
    return m_facts &&
           CompanionAutonomyBehaviorPolicy::canStartAmbientNotchSpeech(line, m_facts->ambientSpeechFacts());
}

bool CompanionAmbientCommentaryGates::canStartAmbientDesktopThoughtSpeech(
    const std::optional<QString>& line) const
{
    return m_facts && CompanionAutonomyBehaviorPolicy::canStartAmbientDesktopThoughtSpeech(
                          line, m_facts->ambientSpeechFacts());
}

} // namespace plumora
