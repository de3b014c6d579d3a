#pragma once

namespace plumora {

class AccessModel;
class AccessibilitySettings;
class AccountModel;
class AppSettingsModel;
class CompanionAnimationResolution;
class CompanionDesktopActivityQueries;
class CompanionVoiceOutputControl;
class DesktopGagHold;
class DoruCallSession;
class DesktopLocomotionController;
class DesktopResponseController;
class MenuRoutingModel;
class PlacementModel;
class RandomSource;

// What a click on the figure, the action menu and the poke reactions move: where the figure
// lives, how it stands and walks, the reactions it plays, the menu and the radial buttons'
// settings.
struct DesktopTapParts
{
    PlacementModel& placement;
    DesktopLocomotionController& locomotion;
    DesktopResponseController& responses;
    // The poke reactions' clip choices.
    CompanionAnimationResolution& resolution;
    // The exit clip of a phased activity a poke gets the figure up from.
    CompanionDesktopActivityQueries& activities;
    MenuRoutingModel& menu;
    AccessModel& access;
    AccountModel& account;
    AppSettingsModel& settings;
    CompanionVoiceOutputControl& voiceOutput;
    // The poke lines' picks.
    RandomSource& random;
    // A click hangs up the call; while any gag holds the figure it does nothing else.
    DoruCallSession& doruCall;
    const DesktopGagHold& gagHold;
    // May be null: motion is never reduced then.
    AccessibilitySettings* accessibility = nullptr;
};

} // namespace plumora
