#include "PlumoraApp/Companion/CompanionSceneModel.h"

#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

namespace {

// Keeps the views' handle on a scene: a new handle for another scene, the same one for the same
// scene. The old handle goes later, as a view may still be reading it in this event.
void replaceSceneReference(QPointer<NativeSpineSceneReference>& reference,
                           const std::shared_ptr<NativeSpineScene>& scene, QObject* owner)
{
    if (reference && reference->scene() == scene)
        return;
    if (reference)
        reference->deleteLater();
    reference = scene ? new NativeSpineSceneReference(scene, owner) : nullptr;
}

} // namespace

CompanionSceneModel::CompanionSceneModel(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_eventAudio(parts.eventAudio),
      m_state(CompanionPlacement::desktop, 0, QStringLiteral("idle"),
              CompanionEmotionState::neutral(parts.clock))
{
}

CompanionSceneModel::~CompanionSceneModel() = default;

void CompanionSceneModel::setCompanionRoster(std::vector<CompanionPack> roster)
{
    if (published::assignValue(m_companionRoster, std::move(roster)))
        Q_EMIT companionRosterChanged();
}

void CompanionSceneModel::setPacks(std::vector<CompanionPack> packs)
{
    if (published::assignValue(m_packs, std::move(packs)))
        Q_EMIT packsChanged();
}

void CompanionSceneModel::setAccessoryCatalogsByPackID(std::map<QString, CompanionAccessoryCatalog> catalogs)
{
    if (published::assignValue(m_accessoryCatalogsByPackID, std::move(catalogs)))
        Q_EMIT accessoryCatalogsByPackIDChanged();
}

void CompanionSceneModel::setCompanionPreviewImage(const QImage& image)
{
    if (published::assignValue(m_companionPreviewImage, image))
        Q_EMIT companionPreviewImageChanged();
}

void CompanionSceneModel::setSelectedPack(std::optional<CompanionPack> pack)
{
    if (published::assignValue(m_selectedPack, std::move(pack)))
        Q_EMIT selectedPackChanged();
}

void CompanionSceneModel::setCompanionScene(std::shared_ptr<NativeSpineScene> scene)
{
    (void)published::assignAlways(m_companionScene, std::move(scene));
    replaceSceneReference(m_sceneReference, m_companionScene, this);
    Q_EMIT companionSceneChanged();
}

void CompanionSceneModel::setNotchCompanionScene(std::shared_ptr<NativeSpineScene> scene)
{
    (void)published::assignAlways(m_notchCompanionScene, std::move(scene));
    replaceSceneReference(m_notchSceneReference, m_notchCompanionScene, this);
    Q_EMIT notchCompanionSceneChanged();
}

void CompanionSceneModel::setCompanionAnimationSemantics(std::optional<NativeSpineSemanticCatalog> catalog)
{
    if (published::assignValue(m_companionAnimationSemantics, std::move(catalog)))
        Q_EMIT companionAnimationSemanticsChanged();
}

void CompanionSceneModel::setCompanionAnimationName(const std::optional<QString>& name)
{
    if (published::assignValue(m_companionAnimationName, name))
        Q_EMIT companionAnimationNameChanged();
}

void CompanionSceneModel::setCompanionAnimationLoops(bool loops)
{
    if (published::assignValue(m_companionAnimationLoops, loops))
        Q_EMIT companionAnimationLoopsChanged();
}

void CompanionSceneModel::setCompanionPlayback(const std::optional<NativeSpinePlayback>& playback)
{
    if (published::assignValue(m_companionPlayback, playback))
        Q_EMIT companionPlaybackChanged();
}

void CompanionSceneModel::setCompanionSceneLoadPending(bool pending)
{
    if (published::assignValue(m_companionSceneLoadPending, pending))
        Q_EMIT companionSceneLoadPendingChanged();
}

void CompanionSceneModel::setCorruptPackIDs(const QSet<QString>& ids)
{
    if (published::assignValue(m_corruptPackIDs, ids))
        Q_EMIT corruptPackIDsChanged();
}

void CompanionSceneModel::setState(CompanionRuntimeState state)
{
    (void)published::assignAlways(m_state, std::move(state));
    Q_EMIT stateChanged();
}

void CompanionSceneModel::updateState(const std::function<void(CompanionRuntimeState&)>& update)
{
    CompanionRuntimeState next = m_state;
    update(next);
    setState(std::move(next));
}

QString CompanionSceneModel::activePlacementText() const
{
    return rawValue(m_state.activePlacement);
}

NativeSpineSceneReference* CompanionSceneModel::sceneReference() const
{
    return m_sceneReference;
}

NativeSpineSceneReference* CompanionSceneModel::notchSceneReference() const
{
    return m_notchSceneReference;
}

NativeSpineCompanionView* CompanionSceneModel::desktopCompanionMaskRenderView() const
{
    return m_maskView;
}

void CompanionSceneModel::desktopCompanionFrameDrawn()
{
    if (m_shownDesktopCompanion)
        return;
    m_shownDesktopCompanion = true;
    Q_EMIT desktopCompanionShown();
}

void CompanionSceneModel::setDesktopCompanionMaskRenderView(NativeSpineCompanionView* view)
{
    m_maskView = view;
}

} // namespace plumora
