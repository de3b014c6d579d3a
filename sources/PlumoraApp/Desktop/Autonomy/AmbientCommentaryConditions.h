#pragma once

#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"

namespace plumora {

class AppSettingsModel;
class CompanionSceneModel;
class CompanionSpeechAutonomy;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class DesktopChatModel;
class PlacementModel;

// The conditions the ambient commentary gates weigh, read from the settings, speech, scene,
// placement and chat parts at each ask, with two rules of its own: a hosted voice is one whose
// provider synthesises it remotely, and proactive check-ins count only when their flag is on. It
// joins facts no single part owns, so it is a part of its own and not one of theirs.
class AmbientCommentaryConditions final : public CompanionAmbientCommentaryFacts
{
public:
    struct Parts
    {
        const AppSettingsModel& settings;
        const CompanionSpeechController& speech;
        const CompanionSceneModel& scene;
        const PlacementModel& placement;
        const DesktopChatModel& chat;
        // Whether the figure's current playback allows a spoken thought (autonomy, which is built
        // over these conditions and joins the relay this is).
        const CompanionSpeechAutonomy& autonomy;
        // Each may be null (no audio device).
        const CompanionSpeechRecognizer* recognizer = nullptr;
        const CompanionSpeechPlaybackController* player = nullptr;
    };

    // All outlive the bridge.
    explicit AmbientCommentaryConditions(const Parts& parts) : m_parts(parts) {}

    double companionVoiceFrequency() const override;
    bool proactiveCheckinsEnabled() const override;
    CompanionAutonomyBehaviorPolicy::AmbientSpeechFacts ambientSpeechFacts() const override;

private:
    Parts m_parts;
};

} // namespace plumora
