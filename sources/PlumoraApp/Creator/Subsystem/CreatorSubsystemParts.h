#pragma once

#include "PlumoraApp/Creator/CreatorParts.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
class ChatTurnParts;
class CompanionInspector;
class CompanionLifecycleParts;
class CompanionParts;
class CreatorPageParts;
class DesktopAutonomyParts;
class DesktopLocomotionParts;
class DesktopPlacementParts;
class DesktopStageParts;
class GagsParts;
class MenuParts;
class SettingsParts;
class SpeechParts;

// The creator: the studio's parts and the menu's creator tab that shows and drives them, made in
// that order and destroyed in reverse.
class CreatorSubsystemParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          CompanionParts& companionParts, SpeechParts& speechParts, MenuParts& menuParts,
                          DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          CompanionLifecycleParts& companionLifecycleParts, GagsParts& gagsParts,
                          DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts);
        // What the studio drives and reads; the tab reads the same menu, scene and autonomy.
        CreatorParts::Needs studio;
        // Plays a clip on the figure for the tab as the inspector does.
        CompanionInspector& inspector;
    };

    explicit CreatorSubsystemParts(const Needs& needs);
    ~CreatorSubsystemParts();
    CreatorSubsystemParts(const CreatorSubsystemParts&) = delete;
    CreatorSubsystemParts& operator=(const CreatorSubsystemParts&) = delete;

    std::unique_ptr<CreatorParts> studio;
    std::unique_ptr<CreatorPageParts> page;
};

} // namespace plumora
