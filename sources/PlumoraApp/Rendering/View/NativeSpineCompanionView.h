#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace plumora {

class NativeSpineCompanionViewHost;
class NativeSpineScene;
class NativeSpineSceneFrameSource;

// Everything a host pushes into a companion view at once.
struct NativeSpineCompanionViewUpdate
{
    std::shared_ptr<NativeSpineScene> scene;
    std::optional<QString> animationName;
    bool animationLoops = true;
    std::optional<NativeSpinePlayback> playback;
    double timelineTime = 0; // seconds of the host's timeline
    DesktopCompanionFacing facing = DesktopCompanionFacing::left;
    NativeSpineRenderBoundsMode renderBoundsMode = NativeSpineRenderBoundsMode::model;
    bool usesInternalPlaybackClock = false;
    bool crossfadesAnimationChanges = false;
    bool buildsLiveHitMask = false;

    friend bool operator==(const NativeSpineCompanionViewUpdate&,
                           const NativeSpineCompanionViewUpdate&) = default;
};

// A scene held for QML, which cannot carry a shared pointer itself.
class NativeSpineSceneReference : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by whoever loads the scene")
public:
    explicit NativeSpineSceneReference(std::shared_ptr<NativeSpineScene> scene, QObject* parent = nullptr);
    const std::shared_ptr<NativeSpineScene>& scene() const { return m_scene; }

private:
    std::shared_ptr<NativeSpineScene> m_scene;
};

// A companion as the stage and menu surfaces show it: a render view over a scene that takes the
// host's values as one update, applied in a fixed order (QML bindings have none, and the order
// decides whether a name change restarts the playback clock), then registers itself for the
// desktop hit test and hands the last drawn frame's animation events to the event sound player.
// The base is named in full so that the QML tooling finds it, and with it the item's properties.
class NativeSpineCompanionView : public plumora::NativeSpineRenderView
{
    Q_OBJECT
    QML_ELEMENT
    // What the view asks of the application; an object implementing NativeSpineCompanionViewHost.
    Q_PROPERTY(QObject* host READ hostObject WRITE setHostObject NOTIFY hostChanged)
    // One whole update from QML: "scene" (a NativeSpineSceneReference), "animationName",
    // "animationLoops", "playback" (a nativeSpinePlayback), "timelineTime", "facing" ("left" or "right"),
    // "renderBoundsMode" ("model", "currentFrame", "sampledAnimation"), "usesInternalPlaybackClock",
    // "crossfadesAnimationChanges", "buildsLiveHitMask". Missing keys take their defaults.
    Q_PROPERTY(QVariantMap viewUpdate READ viewUpdate WRITE setViewUpdate NOTIFY viewUpdateChanged)

public:
    explicit NativeSpineCompanionView(QQuickItem* parent = nullptr);
    ~NativeSpineCompanionView() override;

    void setHost(NativeSpineCompanionViewHost* host);
    NativeSpineCompanionViewHost* host() const { return m_host; }
    QObject* hostObject() const { return m_hostObject; }
    void setHostObject(QObject* host);

    // Pushes the values in order, asks for a frame, then registers for the hit test and drains
    // the event sounds when the scene is the host's desktop companion.
    void applyUpdate(const NativeSpineCompanionViewUpdate& update);
    const NativeSpineCompanionViewUpdate& lastUpdate() const { return m_update; }

    QVariantMap viewUpdate() const { return m_viewUpdate; }
    void setViewUpdate(const QVariantMap& update);

    const std::shared_ptr<NativeSpineScene>& scene() const { return m_update.scene; }
    const NativeSpineSceneFrameSource& sceneFrameSource() const { return *m_frames; }

signals:
    void hostChanged();
    void viewUpdateChanged();

private:
    bool isDesktopCompanion() const;
    void registerAndDrain();
    void drainEventSounds();

    NativeSpineCompanionViewHost* m_host = nullptr;
    QPointer<QObject> m_hostObject;
    std::shared_ptr<NativeSpineSceneFrameSource> m_frames;
    NativeSpineCompanionViewUpdate m_update;
    QVariantMap m_viewUpdate;
};

} // namespace plumora
