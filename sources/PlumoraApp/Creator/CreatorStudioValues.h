#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>
#include <vector>

namespace plumora {

// How the figure travels for a creator move: three ground paces and two arcs.
enum class CreatorMoveStyle { walk, trot, run, jump, leap };
enum class CreatorMoveDirection { left, right };

// The gags the event card offers a pack that performs them.
enum class CreatorGagEvent { vacuum, swarm, call, giantPeek, glitch, siren, jobChase };

namespace CreatorStudioValues {

const std::vector<CreatorMoveStyle>& allMoveStyles();
QString rawValue(CreatorMoveStyle style);
QString title(CreatorMoveStyle style);
// The name followed by what the style does ("Pebble is trotting over").
QString statusMessage(CreatorMoveStyle style, const QString& companionName);
bool isGroundStyle(CreatorMoveStyle style);

QString rawValue(CreatorMoveDirection direction);
QString title(CreatorMoveDirection direction);

const std::vector<CreatorGagEvent>& allGagEvents();
QString rawValue(CreatorGagEvent gag);
// None for any other text.
std::optional<CreatorGagEvent> gagEventFromRawValue(const QString& raw);
QString gagTitle(CreatorGagEvent gag);

// "sit_on_couch" reads "Sit On Couch"; empty pieces are dropped.
QString activityDisplayLabel(const QString& familyID);

} // namespace CreatorStudioValues

// One staged step of the creator queue.
struct CreatorQueueEntry
{
    struct Animation
    {
        QString name;
        bool operator==(const Animation&) const = default;
    };
    struct Event
    {
        QString clip;
        bool operator==(const Event&) const = default;
    };
    struct Activity
    {
        QString familyID;
        bool operator==(const Activity&) const = default;
    };
    // `distance` is a share of the stage width; always finite.
    struct Move
    {
        CreatorMoveStyle style = CreatorMoveStyle::walk;
        CreatorMoveDirection direction = CreatorMoveDirection::right;
        double distance = 0;
        bool operator==(const Move&) const = default;
    };
    // `targetTitle` is the window's title when the entry was staged; it only names the entry.
    struct Jump
    {
        CreatorMoveStyle style = CreatorMoveStyle::jump;
        QString platformID;
        QString targetTitle;
        bool operator==(const Jump&) const = default;
    };
    using Kind = std::variant<Animation, Event, Activity, Move, Jump>;

    QUuid id;
    Kind kind;

    bool operator==(const CreatorQueueEntry&) const = default;
};

// One entry of the event pickers: a special-event clip of the pack, or a gag.
struct CreatorEventChoice
{
    struct SpecialEventClip
    {
        QString clip;
        bool operator==(const SpecialEventClip&) const = default;
    };
    using Kind = std::variant<SpecialEventClip, CreatorGagEvent>;

    // "special." + clip, or "gag." + the gag's raw value.
    QString id;
    QString title;
    Kind kind;

    bool operator==(const CreatorEventChoice&) const = default;
};

// Where a single creator move goes: the stage floor or a window's top edge.
struct CreatorMoveTarget
{
    struct Floor
    {
        bool operator==(const Floor&) const = default;
    };
    struct Window
    {
        QString platformID;
        bool operator==(const Window&) const = default;
    };
    using Kind = std::variant<Floor, Window>;
};

// One target of the window pickers.
struct CreatorMoveTargetChoice
{
    // "window." + the platform id.
    QString id;
    QString title;
    CreatorMoveTarget::Kind kind;

    bool operator==(const CreatorMoveTargetChoice&) const = default;
};

} // namespace plumora
