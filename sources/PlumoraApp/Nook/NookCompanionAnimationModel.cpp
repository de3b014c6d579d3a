#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

namespace plumora {

NookCompanionAnimationModel::NookCompanionAnimationModel(Parts parts, QObject* parent)
    : QObject(parent), m_room(parts.room), m_presentation(parts.presentation), m_scene(parts.scene),
      m_resolution(parts.resolution)
{
    const auto refresh = [this] { this->refresh(); };
    connect(&parts.room, &NookRoomModel::roomChanged, this, refresh);
    connect(&parts.presentation, &NookPresentationModel::nookActiveAnimationOverrideChanged, this, refresh);
    connect(&parts.presentation, &NookPresentationModel::pendingNookEntryPlaybackChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::selectedPackChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::companionSceneChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::notchCompanionSceneChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::companionPlaybackChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::companionAnimationNameChanged, this, refresh);
    connect(&parts.scene, &CompanionSceneModel::stateChanged, this, refresh);
    this->refresh();
}

NookCompanionAnimationModel::~NookCompanionAnimationModel() = default;

NookAnimationFacts currentNookAnimationFacts(const CompanionSceneModel& scene,
                                             const CompanionAnimationResolution& resolution,
                                             const NookPresentationModel& presentation)
{
    NookAnimationFacts facts;
    facts.selectedPack = scene.selectedPack();
    if (const auto& desktop = scene.companionScene())
        facts.sceneAnimationNames = desktop->availableAnimationNames();
    if (const auto& notch = scene.notchCompanionScene())
        facts.sceneAnimationNames.unite(notch->availableAnimationNames());
    facts.companionPlayback = scene.companionPlayback();
    facts.companionAnimationName = scene.companionAnimationName();
    const auto& semantics = resolution.companionAnimationSemantics();
    facts.semantics = semantics ? &*semantics : nullptr;
    // A reminder's rest is the rest the notch shows.
    facts.resting = scene.state().queuedReminder.has_value();
    facts.override = presentation.nookActiveAnimationOverride();
    facts.pendingEntryPlayback = presentation.pendingNookEntryPlayback();
    return facts;
}

void NookCompanionAnimationModel::refresh()
{
    const PlumoraNookScene scene = m_room.scene();
    const NookAnimationFacts current = currentNookAnimationFacts(m_scene, m_resolution, m_presentation);
    std::optional<QString> name = NookCompanionAnimation::nookCompanionAnimationName(scene, current);
    const bool loops = NookCompanionAnimation::nookCompanionAnimationLoops(scene, current);
    if (name == m_animationName && loops == m_animationLoops)
        return;
    m_animationName = std::move(name);
    m_animationLoops = loops;
    emit animationChanged();
}

} // namespace plumora
