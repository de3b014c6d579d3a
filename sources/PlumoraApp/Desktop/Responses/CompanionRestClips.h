#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;

// The clips of a rest, chosen from the selected pack: the sleep loop, the fall into it, the stir
// and the wake. Each looks for the canonical sleeping clips first (names carrying the roles,
// filtered strictly, then loosely), then the role groups, then the older exact names, and never
// answers with the clip it plays beside. Main thread.
class CompanionRestClips
{
public:
    // All outlive the clips.
    struct Parts
    {
        const CompanionSceneModel& scene;
        const CompanionAnimationResolution& resolution;
        // The idle a pack without any sleep clip rests and wakes in.
        CompanionPlaybackModel& playback;
    };
    explicit CompanionRestClips(const Parts& parts) : m_parts(parts) {}

    std::optional<QString> primarySleepExitAnimationName() const;
    CompanionAnimationPlayback scheduledRestPlayback();
    std::optional<CompanionAnimationPlayback>
    scheduledRestEntryPlayback(const std::optional<QString>& loopAnimationName) const;
    std::optional<CompanionAnimationPlayback>
    screensaverWakeStirPlayback(const std::optional<QString>& loopAnimationName,
                                const std::optional<QString>& wakeAnimationName) const;
    CompanionAnimationPlayback wakePlayback();

    std::optional<QString> canonicalSleepLoopAnimationName() const;
    std::optional<QString> canonicalSleepEntryAnimationName() const;
    std::optional<QString> canonicalSleepExitAnimationName() const;

private:
    std::vector<QString>
    canonicalRestCandidateAnimationNames(const std::vector<CompanionAnimationSemanticRole>& roles) const;
    std::optional<QString> firstExactRestCandidate(const std::vector<QString>& names) const;
    std::optional<QString> roleGroupName(const CompanionAnimationSemanticRoleGroups& groups) const;

    Parts m_parts;
};

} // namespace plumora
