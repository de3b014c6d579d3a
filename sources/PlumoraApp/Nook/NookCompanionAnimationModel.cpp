#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Nook/NookActivityBeatRunner.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

namespace plumora {

NookCompanionAnimationModel::NookCompanionAnimationModel(Parts parts, QObject* parent)
    : QObject(parent), m_room(parts.room), m_presentation(parts.presentation), m_scene(parts.scene),
      m_resolution(parts.resolution), m_views(parts.views)
{
    const auto changed = [this] { sourceChanged(); };
    connect(&parts.room, &NookRoomModel::roomChanged, this, changed);
    connect(&parts.presentation, &NookPresentationModel::nookActiveAnimationOverrideChanged, this, changed);
    connect(&parts.presentation, &NookPresentationModel::pendingNookEntryPlaybackChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::selectedPackChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::companionSceneChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::notchCompanionSceneChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::companionPlaybackChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::companionAnimationNameChanged, this, changed);
    connect(&parts.scene, &CompanionSceneModel::stateChanged, this, changed);
    connect(&parts.views, &NookActivityBeatRunner::shownChanged, this, [this] {
        if (m_views.shown() && m_outOfDate)
            refresh();
    });
    sourceChanged();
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

void NookCompanionAnimationModel::sourceChanged()
{
    if (m_views.shown())
        refresh();
    else
        m_outOfDate = true;
}

void NookCompanionAnimationModel::compute(std::optional<QString>& name, bool& loops) const
{
    const PlumoraNookScene scene = m_room.scene();
    const NookAnimationFacts current = currentNookAnimationFacts(m_scene, m_resolution, m_presentation);
    name = NookCompanionAnimation::nookCompanionAnimationName(scene, current);
    loops = NookCompanionAnimation::nookCompanionAnimationLoops(scene, current);
}

void NookCompanionAnimationModel::catchUp() const
{
    if (!m_outOfDate)
        return;
    compute(m_animationName, m_animationLoops);
    m_outOfDate = false;
}

void NookCompanionAnimationModel::refresh()
{
    std::optional<QString> name;
    bool loops = true;
    compute(name, loops);
    m_outOfDate = false;
    if (name == m_animationName && loops == m_animationLoops)
        return;
    m_animationName = std::move(name);
    m_animationLoops = loops;
    emit animationChanged();
}

} // namespace plumora
