#include "PlumoraApp/Creator/CreatorFigure.h"

#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include <algorithm>

namespace plumora {

bool CreatorFigure::onDesktop() const
{
    return scene.activePlacement() == CompanionPlacement::desktop;
}

bool CreatorFigure::draggedOrAirborne() const
{
    return stage.desktopIsDragging() || stage.desktopIsAirborne();
}

bool CreatorFigure::perched() const
{
    return stage.desktopActivePerchPlatformID().has_value();
}

QString CreatorFigure::companionName() const
{
    return choices.companionName();
}

void CreatorFigure::setStatus(const QString& message) const
{
    status.setStatusMessage(message);
}

DesktopCreatorRun& CreatorFigure::run() const
{
    return autonomy.creatorRun();
}

std::optional<std::uint64_t> CreatorFigure::creatorSequenceID() const
{
    return autonomy.creatorActivitySequenceID();
}

void CreatorFigure::setCreatorSequenceID(std::optional<std::uint64_t> id) const
{
    autonomy.setCreatorActivitySequenceID(id);
}

bool CreatorFigure::creatorOwns(std::uint64_t sequenceID) const
{
    return creatorSequenceID() == sequenceID;
}

void CreatorFigure::releaseReactiveState() const
{
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.clearCursorAttention();
    stage.setDesktopPresenceMessage(std::nullopt);
}

std::uint64_t CreatorFigure::claimSequence() const
{
    return stage.beginDesktopMotionSequence();
}

void CreatorFigure::playOnce(const QString& clip) const
{
    playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
    conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

void CreatorFigure::restoreIdle() const
{
    locomotion.restoreDesktopIdlePose(true, false);
    conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

double CreatorFigure::clipWait(const QString& clip, double lower, double upper, double withoutScene) const
{
    const std::shared_ptr<NativeSpineScene> loaded = scene.companionScene();
    return loaded ? std::clamp(loaded->duration(clip), lower, upper) : withoutScene;
}

bool CreatorFigure::sceneContains(const QString& clip) const
{
    const std::shared_ptr<NativeSpineScene> loaded = scene.companionScene();
    return loaded && loaded->containsAnimation(clip);
}

} // namespace plumora
