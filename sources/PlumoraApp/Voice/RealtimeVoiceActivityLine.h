#pragma once

#include <QString>

#include <optional>

namespace plumora {

// What a voice conversation has been told about the companion's visible activity. Its prompt is
// written once, when the conversation starts; the figure wakes, sits down or stands up while it
// runs, and the conversation is told each change so that it does not answer from an old line.
class RealtimeVoiceActivityLine
{
public:
    // Said when the activity the conversation knows of has ended and nothing took its place.
    static constexpr auto activityEnded =
        "What you are visibly doing on the desktop right now: nothing in particular; what you were "
        "doing before has ended.";

    // The line the conversation's prompt carried (none: the prompt named no activity).
    void started(const std::optional<QString>& promptLine) { m_told = promptLine; }
    // The text to tell the conversation for the line as it is now; none while it is unchanged.
    std::optional<QString> update(const std::optional<QString>& currentLine);

private:
    std::optional<QString> m_told;
};

} // namespace plumora
