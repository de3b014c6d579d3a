#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionViewHost.h"

namespace plumora {

namespace {

NativeSpineRenderBoundsMode companionViewBoundsMode(const QString& text)
{
    if (text == QLatin1String("currentFrame"))
        return NativeSpineRenderBoundsMode::currentFrame;
    if (text == QLatin1String("sampledAnimation"))
        return NativeSpineRenderBoundsMode::sampledAnimation;
    return NativeSpineRenderBoundsMode::model;
}

} // namespace

NativeSpineSceneReference::NativeSpineSceneReference(std::shared_ptr<NativeSpineScene> scene, QObject* parent)
    : QObject(parent), m_scene(std::move(scene))
{
}

NativeSpineCompanionView::NativeSpineCompanionView(QQuickItem* parent)
    : NativeSpineRenderView(parent), m_frames(std::make_shared<NativeSpineSceneFrameSource>())
{
    // The runtime was busy with a load: ask again once this polish pass is over.
    connect(m_frames.get(), &NativeSpineSceneFrameSource::runtimeBusy, this,
            &NativeSpineRenderView::requestFrame, Qt::QueuedConnection);
    // Every drawn frame's events reach the sound player once, also while the view runs on its
    // own clock and no host update comes.
    connect(this, &NativeSpineRenderView::frameDrawn, this, [this] {
        if (isDesktopCompanion()) {
            drainEventSounds();
            m_host->desktopCompanionFrameDrawn();
        }
    });
}

NativeSpineCompanionView::~NativeSpineCompanionView()
{
    if (m_host && m_host->desktopCompanionMaskRenderView() == this)
        m_host->setDesktopCompanionMaskRenderView(nullptr);
}

void NativeSpineCompanionView::setHost(NativeSpineCompanionViewHost* host)
{
    if (host == m_host)
        return;
    if (m_host && m_host->desktopCompanionMaskRenderView() == this)
        m_host->setDesktopCompanionMaskRenderView(nullptr);
    m_host = host;
    setClock(m_host ? m_host->clock() : nullptr);
}

void NativeSpineCompanionView::setHostObject(QObject* host)
{
    if (host == m_hostObject)
        return;
    m_hostObject = host;
    setHost(dynamic_cast<NativeSpineCompanionViewHost*>(host));
    emit hostChanged();
}

void NativeSpineCompanionView::applyUpdate(const NativeSpineCompanionViewUpdate& update)
{
    // On its own clock the view looks again when the figure's motion says so. An update that
    // changes nothing (a binding re-evaluated for a value it does not pass on) must not make it
    // look and draw between its paced frames: that doubled the frames of a breathing figure.
    if (update == m_update && update.usesInternalPlaybackClock && isTicking()) {
        registerAndDrain();
        return;
    }
    NativeSpineSceneFrameSource& frames = *m_frames;
    // 1. The scene: another object restarts the clock and drops the hit mask.
    if (update.scene != frames.scene()) {
        frames.setScene(update.scene);
        setFrameSource(nullptr);
        if (update.scene)
            setFrameSource(m_frames);
    }
    // 2-5. The cross-fade flag before the name, the playback after it: a name change is judged
    // with this update's flag and the previous update's playback.
    frames.setCrossfadesAnimationChanges(update.crossfadesAnimationChanges);
    frames.setAnimationName(update.animationName);
    frames.setAnimationLoops(update.animationLoops);
    frames.setPlayback(update.playback);
    // 6-10.
    setTimelineTime(update.timelineTime);
    frames.setRenderBoundsMode(update.renderBoundsMode);
    frames.setUsesInternalPlaybackClock(update.usesInternalPlaybackClock);
    setUsesInternalPlaybackClock(update.usesInternalPlaybackClock);
    frames.setFacingScaleX(update.facing == DesktopCompanionFacing::right ? -1.0f : 1.0f);
    setBuildsLiveHitMask(update.buildsLiveHitMask);
    m_update = update;
    // 11. Every update asks for a frame, even with the same values on the host's timeline.
    requestFrame();
    registerAndDrain();
}

void NativeSpineCompanionView::setViewUpdate(const QVariantMap& values)
{
    m_viewUpdate = values;
    NativeSpineCompanionViewUpdate update;
    if (auto* reference = qobject_cast<NativeSpineSceneReference*>(values.value("scene").value<QObject*>()))
        update.scene = reference->scene();
    if (const QString name = values.value("animationName").toString(); !name.isEmpty())
        update.animationName = name;
    update.animationLoops = values.value("animationLoops", true).toBool();
    if (const QVariant playback = values.value("playback"); playback.canConvert<NativeSpinePlaybackValue>())
        update.playback = playback.value<NativeSpinePlaybackValue>().playback;
    update.timelineTime = values.value("timelineTime", 0.0).toDouble();
    update.facing = values.value("facing").toString() == QLatin1String("right")
                        ? DesktopCompanionFacing::right
                        : DesktopCompanionFacing::left;
    update.renderBoundsMode = companionViewBoundsMode(values.value("renderBoundsMode").toString());
    update.usesInternalPlaybackClock = values.value("usesInternalPlaybackClock", false).toBool();
    update.crossfadesAnimationChanges = values.value("crossfadesAnimationChanges", false).toBool();
    update.buildsLiveHitMask = values.value("buildsLiveHitMask", false).toBool();
    applyUpdate(update);
    emit viewUpdateChanged();
}

bool NativeSpineCompanionView::isDesktopCompanion() const
{
    return m_host && m_update.scene && m_host->companionScene() == m_update.scene;
}

void NativeSpineCompanionView::registerAndDrain()
{
    // 12-13. Only the desktop companion's own view registers and plays sounds.
    if (!isDesktopCompanion())
        return;
    // 14.
    if (m_update.buildsLiveHitMask && m_host->desktopCompanionMaskRenderView() != this)
        m_host->setDesktopCompanionMaskRenderView(this);
    // 15.
    drainEventSounds();
}

void NativeSpineCompanionView::drainEventSounds()
{
    SpineEventAudioPlayer* player = m_host->spineEventAudio();
    if (!player)
        return;
    // Generation and events read together, so one frame's events pair with its own token.
    const NativeSpineScene::FrameEvents events = m_update.scene->lastFrameEventsWithGeneration();
    player->drain(events.events, m_host->selectedPack(), events.generation);
}

} // namespace plumora
