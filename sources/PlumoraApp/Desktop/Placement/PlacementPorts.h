#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace plumora {

// What the moves between the desktop and the notch ask of the parts above them, which implement
// these themselves. Until one is there, a call to it is skipped (a question gets the answer
// written beside it).

// A friend's gift delivery on the desktop (the gifts part): the companion stays for it.
class PlacementGiftDeliveries
{
public:
    virtual ~PlacementGiftDeliveries();
    virtual bool friendGiftDeliveryPresented() const = 0;
};

// Which commentary gate a notch line goes through.
enum class NotchCommentaryKind { notchGreeting, notchWatch, notchGlance };

// The companion's presence at the notch and the autonomy rules around its lines (the autonomy
// part, which runs the notch presence loop).
class NotchPresenceControl
{
public:
    virtual ~NotchPresenceControl();
    // Absent: the crown.
    virtual NotchPresenceState notchPresenceState() const = 0;
    // Absent: the left shoulder.
    virtual NotchShoulder notchInteractionShoulder() const = 0;
    // Absent: the distant past.
    virtual QDateTime notchPresenceTransitionStartedAt() const = 0;
    // The line shown with the presence. Absent: none.
    virtual std::optional<QString> notchPresenceMessage() const = 0;
    // Shows `state` with no message, on a fresh shoulder, restarting its transition.
    virtual void setNotchPresence(NotchPresenceState state, bool syncPlayback) = 0;
    virtual void startNotchPresenceLoop() = 0;
    // A short cue naming what the user is doing in `context`. Absent: none.
    virtual std::optional<QString> contextCue(const ContextSnapshot& context) const = 0;
    // Absent: unknown.
    virtual CompanionContextCategory currentContextCategory() const = 0;
    // Seconds of quiet before the next beat. Absent: 18 to 32 s.
    virtual std::pair<double, double> notchQuietGapRange(CompanionTalkativenessLevel level,
                                                         CompanionContextCategory category) const = 0;
    // The line as it may be shown, or none when the gate holds it back. Absent: the line.
    virtual std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                             NotchCommentaryKind kind) = 0;
    // Whether the line should be said aloud. Absent: no.
    virtual bool shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                              NotchCommentaryKind kind) const = 0;
    // Whether notch speech may start now. Absent: no.
    virtual bool canStartAmbientNotchSpeech(const std::optional<QString>& line) const = 0;
};

} // namespace plumora
