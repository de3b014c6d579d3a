#pragma once

#include <QString>

#include <optional>

namespace plumora {

class DesktopAutonomy;
class CompanionSceneModel;
class DesktopContextMemory;
class DesktopStageModel;
class RandomSource;

// What the companion says on waking from a rest: a line about what the user is doing, and the
// screensaver's welcome back with the pack's own greetings. A line carrying a window or tab title
// is shown, never spoken (speech leaves the machine). Main thread.
class CompanionWakeLines
{
public:
    // All outlive the lines.
    struct Parts
    {
        const CompanionSceneModel& scene;
        // Autonomy's context category.
        const DesktopAutonomy& autonomy;
        RandomSource& random;
        // The contexts remembered, whose cue a line names.
        const DesktopContextMemory& contextMemory;
    };
    explicit CompanionWakeLines(const Parts& parts) : m_parts(parts) {}

    QString wakePresenceMessageAfterRest() const;
    QString screensaverWakeGreeting() const;
    // Whether `line` carries the context's cue where that cue is a window or tab title rather than
    // the application's name.
    bool lineCarriesWindowTitle(const QString& line) const;

private:
    std::optional<QString> currentContextCue() const;

    Parts m_parts;
};

} // namespace plumora
