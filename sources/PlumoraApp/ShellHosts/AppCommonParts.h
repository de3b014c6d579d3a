#pragma once

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BackendClientSet;
class CompanionSceneModel;
class NookPresentationModel;
class PackSoundBank;
class PlumoraV1ProgressionSyncServing;
class PlumoraViewClock;
class ProgressionDisplayModel;
class ShopStateModel;
class SpineEventAudioPlayer;
class UserCalendar;
class UserStateModel;

// What the hub makes before any composition and hands each of them whole: the environment and the
// state every subsystem reads and none composes. A composition includes the headers of the
// members it uses itself.
struct AppFoundationParts
{
    const AppModelEnvironment& env;
    // The person's time zone and locale, read at each use.
    const UserCalendar& calendar;
    // Each backend adapter's client, made once with its request time-out.
    const BackendClientSet& backendClients;
    AccessModel& access;
    UserStateModel& userState;
    ShopStateModel& shop;
    NookPresentationModel& nook;
    ProgressionDisplayModel& progressionDisplay;
    PlumoraV1ProgressionSyncServing& progressionSync;
    PlumoraViewClock& viewClock;
    // Null without an audio output.
    PackSoundBank* eventSounds;
    SpineEventAudioPlayer* spineEventAudio;
};

// The foundation with what nearly every composition reads besides, once the settings' and the
// companion's compositions have made it: the settings, the status line and the companion's scene.
// Built as {foundation, settings, status, companionScene}.
struct AppCommonParts : AppFoundationParts
{
    AppSettingsModel& settings;
    AppStatusModel& status;
    CompanionSceneModel& companionScene;
};

} // namespace plumora
