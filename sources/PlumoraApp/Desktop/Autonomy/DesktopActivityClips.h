#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopLocomotionController;

// The clips an in-place activity plays on the figure: their lengths in the loaded scene, which
// exist, starting one on the base track, and whether the routine still owns the figure. Main
// thread.
class DesktopActivityClips
{
public:
    // All outlive it.
    struct Parts
    {
        const CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        DesktopLocomotionController& locomotion;
    };
    explicit DesktopActivityClips(const Parts& parts) : m_parts(parts) {}

    // The clip's length in the loaded scene (`fallback` without one), clamped.
    double wait(const QString& animationName, double fallback, double lower, double upper) const;
    bool has(const QString& animationName) const;
    // The routine under `sequenceID` may go on: no other motion took the figure and it stands.
    bool mayContinue(const TaskContext& context, std::uint64_t sequenceID) const;
    // Starts the clip on the base track, no overlays, restarting an identical playback.
    void play(const QString& animationName, bool loops, std::vector<NativeSpineQueuedAnimation> queued);

private:
    Parts m_parts;
};

} // namespace plumora
