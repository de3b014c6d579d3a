#pragma once

#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionViewHost.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// The desktop companion as the overlay shows it before the application model takes it over: the
// loaded scene of the selected pack, the idle it plays, and the services its view needs. Main
// thread.
class NativeSpineCompanionStage : public QObject, public NativeSpineCompanionViewHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application at start-up")
    Q_PROPERTY(plumora::NativeSpineSceneReference* scene READ sceneReference NOTIFY sceneChanged)
    Q_PROPERTY(QString animationName READ animationName NOTIFY sceneChanged)

public:
    struct Parts
    {
        Clock& clock;
        SpineEventAudioPlayer* eventAudio = nullptr;
    };

    explicit NativeSpineCompanionStage(Parts parts, QObject* parent = nullptr);
    ~NativeSpineCompanionStage() override;

    // Shows `scene` of `pack` playing `animationName` (the scene's default when empty).
    void show(std::shared_ptr<NativeSpineScene> scene, CompanionPack pack, const QString& animationName);

    NativeSpineSceneReference* sceneReference() const { return m_sceneReference; }
    QString animationName() const { return m_animationName; }

    std::shared_ptr<NativeSpineScene> companionScene() const override;
    NativeSpineCompanionView* desktopCompanionMaskRenderView() const override { return m_maskView; }
    void setDesktopCompanionMaskRenderView(NativeSpineCompanionView* view) override { m_maskView = view; }
    SpineEventAudioPlayer* spineEventAudio() const override { return m_eventAudio; }
    const CompanionPack* selectedPack() const override { return m_pack ? &*m_pack : nullptr; }
    Clock* clock() const override { return &m_clock; }
    void desktopCompanionFrameDrawn() override { emit companionFrameDrawn(); }

signals:
    void sceneChanged();
    // The view of this stage's scene drew a frame of it.
    void companionFrameDrawn();

private:
    Clock& m_clock;
    SpineEventAudioPlayer* m_eventAudio;
    QPointer<NativeSpineSceneReference> m_sceneReference;
    std::optional<CompanionPack> m_pack;
    QString m_animationName;
    QPointer<NativeSpineCompanionView> m_maskView;
};

} // namespace plumora
