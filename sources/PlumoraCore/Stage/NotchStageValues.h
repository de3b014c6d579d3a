#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

// The side of the notch the companion stands at.
enum class NotchShoulder { left, right };

PLUMORA_JSON_TEXT_ENUM(NotchShoulder, {NotchShoulder::left, "left"}, {NotchShoulder::right, "right"})

// How the companion shows itself at the notch.
enum class NotchPresenceState { crown, peek, speaking };

// Where the figure stands in its shoulder lane at one moment.
struct NotchShoulderMotion
{
    NotchShoulder shoulder = NotchShoulder::left;
    // 0 parked outside the band, 1 at the lane centre.
    double horizontalProgress = 0;
    // 0...1: how far the figure has risen.
    double riseProgress = 0;
    // Scale of the distance travelled outside the band.
    double outsideTravelScale = 1;

    bool operator==(const NotchShoulderMotion&) const = default;
};

// One line the companion says beside the notch.
struct NotchConversationBubble
{
    QUuid id;
    QString text;
    NotchShoulder shoulder = NotchShoulder::left;
    QDateTime createdAt;
    // Active only while the reference time is earlier; none keeps it active until removed.
    std::optional<QDateTime> visibleUntil;

    bool isActive(const QDateTime& at) const { return !visibleUntil || at < *visibleUntil; }
    bool operator==(const NotchConversationBubble&) const = default;
};

// One beat of the notch presence loop.
struct NotchAmbientBeat
{
    NotchPresenceState presenceState = NotchPresenceState::crown;
    std::optional<QString> message;
    // Seconds.
    double holdDuration = 0;
    bool shouldSpeakAloud = false;

    bool operator==(const NotchAmbientBeat&) const = default;
};

// The activities of the notch couch routine.
enum class NotchActivityKind {
    working,
    reading,
    napping,
    drawing,
    playing,
    popcorn,
    scrolling,
    writing,
    videogame
};

PLUMORA_JSON_TEXT_ENUM(NotchActivityKind, {NotchActivityKind::working, "working"},
                       {NotchActivityKind::reading, "reading"}, {NotchActivityKind::napping, "napping"},
                       {NotchActivityKind::drawing, "drawing"}, {NotchActivityKind::playing, "playing"},
                       {NotchActivityKind::popcorn, "popcorn"}, {NotchActivityKind::scrolling, "scrolling"},
                       {NotchActivityKind::writing, "writing"}, {NotchActivityKind::videogame, "videogame"})

// One activity resolved against the active pack's clips.
struct NotchActivityResolved
{
    NotchActivityKind kind = NotchActivityKind::working;
    std::optional<QString> enter;
    QString loop;
    std::vector<QString> variants;
    std::optional<QString> exit;

    bool operator==(const NotchActivityResolved&) const = default;
};

// The couch routine resolved for the active pack.
struct NotchActivityPlan
{
    std::optional<QString> jumpToCouch;
    std::optional<QString> sittingLoop;
    std::vector<QString> sittingVariants;
    std::vector<NotchActivityResolved> activities;

    static NotchActivityPlan empty() { return {}; }
    // The first activity of that kind.
    const NotchActivityResolved* activity(NotchActivityKind kind) const;

    bool operator==(const NotchActivityPlan&) const = default;
};

// Where the couch routine stands. The kind, loop index and passes since the last variant are
// meaningful only for the cases that carry them and are zero otherwise, so equality compares
// exactly what each case carries.
struct NotchActivityPhase
{
    enum class Case {
        inactive,
        jumpToCouch,
        sitting,
        activityEnter,
        activityLoop,
        activityVariant,
        activityExit
    };

    Case phase = Case::inactive;
    std::optional<NotchActivityKind> kind;
    int loopIndex = 0;
    int sinceVariant = 0;

    static NotchActivityPhase inactive() { return {}; }
    static NotchActivityPhase jumpToCouch() { return {Case::jumpToCouch, std::nullopt, 0, 0}; }
    static NotchActivityPhase sitting() { return {Case::sitting, std::nullopt, 0, 0}; }
    static NotchActivityPhase activityEnter(NotchActivityKind kind)
    {
        return {Case::activityEnter, kind, 0, 0};
    }
    static NotchActivityPhase activityLoop(NotchActivityKind kind, int loopIndex, int sinceVariant)
    {
        return {Case::activityLoop, kind, loopIndex, sinceVariant};
    }
    static NotchActivityPhase activityVariant(NotchActivityKind kind, int loopIndex)
    {
        return {Case::activityVariant, kind, loopIndex, 0};
    }
    static NotchActivityPhase activityExit(NotchActivityKind kind)
    {
        return {Case::activityExit, kind, 0, 0};
    }

    bool operator==(const NotchActivityPhase&) const = default;
};

} // namespace plumora
