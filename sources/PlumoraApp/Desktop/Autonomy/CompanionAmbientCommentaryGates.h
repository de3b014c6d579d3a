#pragma once

#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class Clock;
class RandomSource;
class TalkativenessModel;

// What the ambient commentary reads of the parts around the companion (the hub's bridge over the
// settings, speech, placement and chat parts).
class CompanionAmbientCommentaryFacts
{
public:
    virtual ~CompanionAmbientCommentaryFacts();
    // The voice-frequency setting, 0 to 1.
    virtual double companionVoiceFrequency() const = 0;
    // The proactive check-ins feature is enabled (they then speak for the companion).
    virtual bool proactiveCheckinsEnabled() const = 0;
    virtual CompanionAutonomyBehaviorPolicy::AmbientSpeechFacts ambientSpeechFacts() const = 0;
};

// The four gates every autonomous routine asks before it shows or speaks a line of its own: the
// routine picks a line, shows what `resolvedAmbientCommentary` returns, and speaks it only when
// `shouldSpeakAmbientCommentary` and the gate of its surface agree; starting that speech stamps
// `setLastAmbientSpeechAt`. Without facts nothing is spoken, the voice counts as silent and
// check-ins as off. Main thread.
class CompanionAmbientCommentaryGates
{
public:
    // All outlive the gates; `facts` may be null (nothing is spoken).
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        const TalkativenessModel& talkativeness;
        const CompanionAmbientCommentaryFacts* facts = nullptr;
    };

    explicit CompanionAmbientCommentaryGates(Parts parts);

    std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     CompanionAmbientCommentaryKind kind);
    bool shouldSpeakAmbientCommentary(const std::optional<QString>& message,
                                      CompanionAmbientCommentaryKind kind);
    bool canStartAmbientNotchSpeech(const std::optional<QString>& line) const;
    bool canStartAmbientDesktopThoughtSpeech(const std::optional<QString>& line) const;

    // When the last ambient line started to be spoken; invalid (the distant past) until then.
    const QDateTime& lastAmbientSpeechAt() const { return m_lastAmbientSpeechAt; }
    void setLastAmbientSpeechAt(const QDateTime& at) { m_lastAmbientSpeechAt = at; }

private:
    Clock& m_clock;
    RandomSource& m_random;
    const TalkativenessModel& m_talkativeness;
    const CompanionAmbientCommentaryFacts* const m_facts;
    QDateTime m_lastAmbientSpeechAt;
};

} // namespace plumora
