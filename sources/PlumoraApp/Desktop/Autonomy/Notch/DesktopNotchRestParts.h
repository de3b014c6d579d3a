#pragma once

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionNotchActivities;
class CompanionPlaybackModel;
class CompanionRestController;
class CompanionSpeechController;
class DesktopLocomotionController;
class PlacementModel;
class ProgressionDisplayModel;
class SpeechCaptureSession;

// The parts the notch presence and the rests drive, handed to the controller when it is built.
// Each may stay null, and then its step is skipped.
struct DesktopNotchRestParts
{
    PlacementModel* placement = nullptr;
    CompanionNotchActivities* notch = nullptr;
    CompanionRestController* rest = nullptr;
    CompanionPlaybackModel* playback = nullptr;
    CompanionAnimationResolution* resolution = nullptr;
    CompanionSpeechController* speaker = nullptr;
    SpeechCaptureSession* speechCapture = nullptr;
    DesktopLocomotionController* locomotion = nullptr;
    AppStatusModel* status = nullptr;
    const AppSettingsModel* settings = nullptr;
    // The sleep Z counters of both surfaces.
    ProgressionDisplayModel* floats = nullptr;
};

} // namespace plumora
