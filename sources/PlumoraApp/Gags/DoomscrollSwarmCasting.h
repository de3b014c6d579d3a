#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;
class NativeSpineScene;
struct ContextSnapshot;

// Whether a context shows a doomscroll feed, which clips the pack offers the swarm, and how the
// eight clones of a run are cast. Pure apart from reading the manifest and the scene: a cast is
// fixed for its inputs.
namespace DoomscrollSwarmCasting {

// One clone of a run.
struct Member
{
    enum class EntryStyle { backflip, walk };

    // 0 to 7: its place in the cast and its identity for the layer.
    int id = 0;
    // Along the floor, 0 at the left end and 1 at the right end.
    double floorFraction = 0;
    // Height above the floor as a fraction of the room left above a member of its size.
    double levelFraction = 0;
    // From the left it faces right and runs off to the right; from the right the other way.
    bool entersFromLeft = true;
    EntryStyle entryStyle = EntryStyle::backflip;
    // Of the companion's avatar size.
    double scale = 1;
    // Seconds after the run's entrance start at which it starts to enter.
    double entryDelay = 0;
    // Seconds after the run's exit start at which it starts to run off.
    double exitDelay = 0;
    QString introClip;
    // Played once each after the entrance.
    QStringList preLoopClips;
    // Loops once in place, when there is no idle cycle.
    QString loopClip;
    // Played in turn after the pre-loop clips; the first finally loops.
    QStringList idleCycle;

    bool operator==(const Member&) const = default;
};

// What a member plays once in place.
struct LoopChoice
{
    std::optional<QString> preLoop;
    QString loop;
    // Empty for a plain loop.
    QStringList idleCycle;

    bool operator==(const LoopChoice&) const = default;
};

// Members that walk in when the pack has a walk clip.
inline constexpr int walkerIndices[] = {0, 3};
inline constexpr int castSize = 8;

// The active tab (else the first) is on a feed site, or its title or the window's names one.
bool isDoomscroll(const ContextSnapshot& snapshot);
// `host` lower-cased: one of the feed sites or a subdomain of one.
bool hostIsDoomscroll(const QString& host);

// The pack's swarm intros the scene has, without duplicates, in ascending code-unit order.
QStringList backflipClips(const CompanionPack& pack, const NativeSpineScene* scene);
std::optional<QString> walkClip(const CompanionPack& pack, const NativeSpineScene* scene);
// The first run clip, else the first walk clip, the scene has.
std::optional<QString> runOffClip(const CompanionPack& pack, const NativeSpineScene* scene);
std::optional<QString> waveClip(const NativeSpineScene* scene);
std::optional<QString> happyClip(const CompanionPack& pack, const NativeSpineScene* scene);
// Every "scuba" clip of the scene as a plain loop, sorted; non-empty makes the scuba variant.
std::vector<LoopChoice> scubaChoices(const NativeSpineScene* scene);
// The dances, the sit loops, then the idle cycle or the idle loops; loops the scene lacks and
// repeated loops left out.
std::vector<LoopChoice> loopChoices(const CompanionPack& pack, const NativeSpineScene* scene);
// The pack's idle variants "B", "C" and "D" the scene has, in manifest order.
QStringList idleCycle(const CompanionPack& pack, const NativeSpineScene& scene);
// A loop found among the scene's names by a lower-case keyword and suffix, with its "phase1".
std::optional<LoopChoice> runtimePhaseChoice(const QString& keyword, const QString& loopSuffix,
                                             const NativeSpineScene* scene);

// The eight members; `backflipClips` must not be empty.
std::vector<Member> buildMembers(const QStringList& backflipClips, const std::vector<LoopChoice>& loopChoices,
                                 const std::optional<QString>& walkClip,
                                 const std::optional<QString>& waveClip,
                                 const std::optional<QString>& happyClip,
                                 const std::optional<LoopChoice>& videogameChoice,
                                 const std::vector<LoopChoice>& scubaChoices);
// Starts at `offset` (taken modulo the size) and wraps round.
QStringList rotated(const QStringList& list, int offset);

// When the last member stands in place, in seconds from the entrance start.
double lastEntrance(const std::vector<Member>& members);
// How long after the exit start the last member has run off.
double exitWindow(const std::vector<Member>& members);

} // namespace DoomscrollSwarmCasting

} // namespace plumora
