#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLabValues.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopLocomotionController;
class DesktopLocomotionMetrics;
class DesktopStageModel;
class RandomSource;

// The hop up or down to a ledge where the figure stands: the jump variant's take-off, airborne and
// landing clips (an airborne pose only without a variant), the lift's eased path with its apex,
// and a tuned hop's crossfades, put back however the hop ends. Main thread.
class DesktopLedgeHop
{
public:
    // All outlive the hop.
    struct Parts
    {
        // Whether the routine may go on once the figure has landed.
        const DesktopLocomotionController& routines;
        const DesktopLocomotionMetrics& metrics;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        RandomSource& random;
        // The conversation composite a new base clip refreshes.
        CompanionConversationComposite& conversationComposite;
        DesktopFigureSettling& settling;
    };
    explicit DesktopLedgeHop(const Parts& parts) : m_parts(parts) {}

    // Changes the figure's height to `targetLift` where it stands, with the jump variant's clips
    // (none: an airborne pose only) and timing (`tuning` replaces the variant's "dockHop").
    // True when it ran to its end and the routine may go on.
    QCoro::Task<bool> performDockPlatformHop(TaskContext context, std::uint64_t sequenceID, double atProgress,
                                             double targetLift,
                                             std::optional<CompanionJumpVariantManifest> jumpVariant,
                                             std::optional<DesktopJumpLabValues> tuning);
    // One of the selected pack's jump variants by weight; none without any.
    std::optional<CompanionJumpVariantManifest> weightedJumpVariant();

private:
    QCoro::Task<bool> animateDockPlatformHopLift(TaskContext context, std::uint64_t sequenceID, double from,
                                                 double to, double duration, double apexBoost,
                                                 bool accelerates);

    Parts m_parts;
};

} // namespace plumora
