#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"

namespace plumora {

namespace {

constexpr std::pair<double, double> kQuietGapWithoutLoop{18, 32};

} // namespace

NotchPresenceState NotchPresenceControlRelay::notchPresenceState() const
{
    return target() ? target()->notchPresenceState() : NotchPresenceState::crown;
}

NotchShoulder NotchPresenceControlRelay::notchInteractionShoulder() const
{
    return target() ? target()->notchInteractionShoulder() : NotchShoulder::left;
}

QDateTime NotchPresenceControlRelay::notchPresenceTransitionStartedAt() const
{
    return target() ? target()->notchPresenceTransitionStartedAt() : QDateTime();
}

std::optional<QString> NotchPresenceControlRelay::notchPresenceMessage() const
{
    return target() ? target()->notchPresenceMessage() : std::nullopt;
}

void NotchPresenceControlRelay::setNotchPresence(NotchPresenceState state, bool syncPlayback)
{
    if (target())
        target()->setNotchPresence(state, syncPlayback);
}

void NotchPresenceControlRelay::startNotchPresenceLoop()
{
    if (target())
        target()->startNotchPresenceLoop();
}

std::optional<QString> NotchPresenceControlRelay::contextCue(const ContextSnapshot& context) const
{
    return target() ? target()->contextCue(context) : std::nullopt;
}

CompanionContextCategory NotchPresenceControlRelay::currentContextCategory() const
{
    return target() ? target()->currentContextCategory() : CompanionContextCategory::unknown;
}

std::pair<double, double>
NotchPresenceControlRelay::notchQuietGapRange(CompanionTalkativenessLevel level,
                                              CompanionContextCategory category) const
{
    return target() ? target()->notchQuietGapRange(level, category) : kQuietGapWithoutLoop;
}

std::optional<QString>
NotchPresenceControlRelay::resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind)
{
    return target() ? target()->resolvedAmbientCommentary(line, kind) : line;
}

bool NotchPresenceControlRelay::shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                                             NotchCommentaryKind kind) const
{
    return target() && target()->shouldSpeakAmbientCommentary(line, kind);
}

bool NotchPresenceControlRelay::canStartAmbientNotchSpeech(const std::optional<QString>& line) const
{
    return target() && target()->canStartAmbientNotchSpeech(line);
}

} // namespace plumora
