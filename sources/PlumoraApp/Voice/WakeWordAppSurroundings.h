#pragma once

#include "PlumoraApp/Voice/WakeWordListening.h"

namespace plumora {

class AccessModel;
class CompanionRestController;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class PrivacyPermissions;
class RealtimeVoiceController;
class SpeechCaptureSession;

// The wake word's view of the running program, read from the parts that own each condition.
class WakeWordAppSurroundings final : public WakeWordSurroundings
{
public:
    struct Needs
    {
        const CompanionSceneModel& companionScene;
        const AccessModel& access;
        // None without a permissions layer: the microphone then counts as not granted.
        const PrivacyPermissions* permissions = nullptr;
        const SpeechCaptureSession& speechCapture;
        // None while the voice agent is off.
        const RealtimeVoiceController* realtime = nullptr;
        const CompanionRestController& rest;
        const DesktopContextMonitor& context;
        // Knows whether an onboarding runs.
        const DesktopCompanionStageState& stage;
    };

    explicit WakeWordAppSurroundings(const Needs& needs) : m_needs(needs) {}

    std::optional<Companion> activeCompanion() const override;
    bool companionFeaturesUnlocked() const override;
    bool microphoneGranted() const override;
    bool listeningWindowOpen() const override;

private:
    Needs m_needs;
};

} // namespace plumora
