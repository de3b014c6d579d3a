#pragma once

// Authored activity clips are named in phases: "<stem>_phase1" enters, "<stem>_phase2..." holds,
// "<stem>_phase3" leaves. From a held clip's name alone this finds the exit of the pose.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

struct CompanionPhasedAnimationComponents
{
    QString stem;
    int phase = 0;

    bool operator==(const CompanionPhasedAnimationComponents&) const = default;
};

namespace AuthoredActivityExits {

// Split at the last "_phase": the stem before it and the one digit after it. None for folder
// names ("/"), notch clips ("_notch_"), an empty stem or tail, a non-digit, and names of
// locomotion, landings, pickups or petting.
std::optional<CompanionPhasedAnimationComponents> phasedAnimationComponents(const QString& name);
// For the first base name (settled, then current) that is a phased clip short of its exit, the
// "<stem>_phase3" the pack has; a stem carrying "_0_" also tries it with every "_0_" read as "_".
std::optional<QString>
derivedAuthoredExitAnimationName(const std::vector<QString>& baseCandidates,
                                 const std::function<bool(const QString&)>& packContainsAnimation);
// Whether one of the base names already is a phase-3 clip, whether or not the pack has it.
bool baseShowsAuthoredExit(const std::vector<QString>& baseCandidates);

} // namespace AuthoredActivityExits

} // namespace plumora
