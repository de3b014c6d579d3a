#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSemantics.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionViewHost.h"
#include "PlumoraApp/Rendering/View/NativeSpinePlaybackValue.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class NativeSpineCompanionView;
class NativeSpineSceneReference;

// The companion as the model holds it: the packs found, the selected pack and its loaded scenes,
// the playback applied to the figure, and the companion's runtime state (selected pack ID,
// placement, emotion, ...). Plain storage with the publication rule of every part: a value
// publishes only when it changes; the scenes and `state` publish on every assignment. The
// operations that change it live on the playback and selection parts. It is also what the
// companion views ask for the desktop companion's scene (NativeSpineCompanionViewHost). Main
// thread. The desktop chat reads the selected pack through it too.
class CompanionSceneModel : public QObject,
                            public NativeSpineCompanionViewHost,
                            public DesktopChatCompanionSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The views' types, complete for the property code only: the model's many includers do not
    // need the Qt Quick headers.
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    // The desktop scene of the selected pack, for the companion views; null while none is loaded.
    Q_PROPERTY(plumora::NativeSpineSceneReference* scene READ sceneReference NOTIFY companionSceneChanged)
    // The notch scene of the selected pack; null while none is loaded.
    Q_PROPERTY(plumora::NativeSpineSceneReference* notchScene READ notchSceneReference NOTIFY
                   notchCompanionSceneChanged)
    // The base animation now requested; empty when none.
    Q_PROPERTY(QString animationName READ animationNameText NOTIFY companionAnimationNameChanged)
    // Whether that base animation loops.
    Q_PROPERTY(bool animationLoops READ companionAnimationLoops NOTIFY companionAnimationLoopsChanged)
    // Every track of that playback with its queue and time scales (in the notch, its time scale).
    Q_PROPERTY(plumora::NativeSpinePlaybackValue playback READ companionPlaybackValue NOTIFY
                   companionPlaybackChanged)
    // The selected pack's ID; empty when no pack is selected.
    Q_PROPERTY(QString selectedPackID READ selectedPackIDText NOTIFY selectedPackChanged)
    // The selected pack's display name; empty when no pack is selected.
    Q_PROPERTY(QString selectedPackDisplayName READ selectedPackDisplayName NOTIFY selectedPackChanged)
    // The symbol drawn while the figure cannot be: the selected pack's, "sparkles" without one.
    Q_PROPERTY(QString previewSymbolName READ previewSymbolName NOTIFY selectedPackChanged)
    // The selected pack's still picture, shown while its scene is missing; empty without one.
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY selectedPackChanged)
    // A scene load of the selected pack is running.
    Q_PROPERTY(bool sceneLoadPending READ companionSceneLoadPending NOTIFY companionSceneLoadPendingChanged)
    // Where the companion lives: "desktop" or "notch".
    Q_PROPERTY(QString activePlacement READ activePlacementText NOTIFY stateChanged)

public:
    // `eventAudio` (may be null) plays the companion's animation event sounds; both outlive the
    // part.
    struct Parts
    {
        Clock& clock;
        SpineEventAudioPlayer* eventAudio = nullptr;
    };

    explicit CompanionSceneModel(Parts parts, QObject* parent = nullptr);
    ~CompanionSceneModel() override;

    // The packs shown to the user as choosable companions, in library order.
    const std::vector<CompanionPack>& companionRoster() const { return m_companionRoster; }
    void setCompanionRoster(std::vector<CompanionPack> roster);
    // The packs that may be selected, loaded and played, in library order.
    const std::vector<CompanionPack>& packs() const { return m_packs; }
    void setPacks(std::vector<CompanionPack> packs);

    // The accessory catalog of each pack, by pack ID.
    const std::map<QString, CompanionAccessoryCatalog>& accessoryCatalogsByPackID() const
    {
        return m_accessoryCatalogsByPackID;
    }
    void setAccessoryCatalogsByPackID(std::map<QString, CompanionAccessoryCatalog> catalogs);
    // The selected pack's preview picture; null when none.
    const QImage& companionPreviewImage() const { return m_companionPreviewImage; }
    void setCompanionPreviewImage(const QImage& image);

    // The active companion's pack; null when none is selected.
    const CompanionPack* selectedPack() const override { return m_selectedPack ? &*m_selectedPack : nullptr; }
    void setSelectedPack(std::optional<CompanionPack> pack);

    // Scenes; every assignment publishes (the same scene again too).
    std::shared_ptr<NativeSpineScene> companionScene() const override { return m_companionScene; }
    void setCompanionScene(std::shared_ptr<NativeSpineScene> scene);
    const std::shared_ptr<NativeSpineScene>& notchCompanionScene() const { return m_notchCompanionScene; }
    void setNotchCompanionScene(std::shared_ptr<NativeSpineScene> scene);
    // The animation catalog of the selected pack's loaded scene.
    const std::optional<NativeSpineSemanticCatalog>& companionAnimationSemantics() const
    {
        return m_companionAnimationSemantics;
    }
    void setCompanionAnimationSemantics(std::optional<NativeSpineSemanticCatalog> catalog);

    // The playback applied to the figure (written by the playback part only).
    const std::optional<QString>& companionAnimationName() const { return m_companionAnimationName; }
    void setCompanionAnimationName(const std::optional<QString>& name);
    bool companionAnimationLoops() const { return m_companionAnimationLoops; }
    void setCompanionAnimationLoops(bool loops);
    const std::optional<NativeSpinePlayback>& companionPlayback() const { return m_companionPlayback; }
    void setCompanionPlayback(const std::optional<NativeSpinePlayback>& playback);

    bool companionSceneLoadPending() const { return m_companionSceneLoadPending; }
    void setCompanionSceneLoadPending(bool pending);
    // Packs whose scene failed to load in this process.
    const QSet<QString>& corruptPackIDs() const { return m_corruptPackIDs; }
    void setCorruptPackIDs(const QSet<QString>& ids);

    // The companion's runtime state. It has no equality, so every assignment publishes;
    // `updateState` is one assignment made of the changes `update` applies to a copy.
    const CompanionRuntimeState& state() const { return m_state; }
    void setState(CompanionRuntimeState state);
    void updateState(const std::function<void(CompanionRuntimeState&)>& update);
    CompanionPlacement activePlacement() const { return m_state.activePlacement; }

    // For the views.
    NativeSpineSceneReference* sceneReference() const;
    NativeSpineSceneReference* notchSceneReference() const;
    QString animationNameText() const { return m_companionAnimationName.value_or(QString()); }
    NativeSpinePlaybackValue companionPlaybackValue() const { return {m_companionPlayback}; }
    QUrl previewSource() const
    {
        return m_selectedPack ? m_selectedPack->previewImageURL().value_or(QUrl()) : QUrl();
    }
    QString selectedPackIDText() const { return m_selectedPack ? m_selectedPack->id() : QString(); }
    QString previewSymbolName() const
    {
        return m_selectedPack ? m_selectedPack->previewSymbolName() : QStringLiteral("sparkles");
    }
    QString selectedPackDisplayName() const
    {
        return m_selectedPack ? m_selectedPack->displayName() : QString();
    }
    QString activePlacementText() const;

    // NativeSpineCompanionViewHost.
    NativeSpineCompanionView* desktopCompanionMaskRenderView() const override;
    void setDesktopCompanionMaskRenderView(NativeSpineCompanionView* view) override;
    SpineEventAudioPlayer* spineEventAudio() const override { return m_eventAudio; }
    Clock* clock() const override { return &m_clock; }
    void desktopCompanionFrameDrawn() override;
    // Whether a frame of the desktop companion has been drawn in this run.
    bool hasShownDesktopCompanion() const { return m_shownDesktopCompanion; }

Q_SIGNALS:
    void companionRosterChanged();
    void packsChanged();
    void accessoryCatalogsByPackIDChanged();
    void companionPreviewImageChanged();
    void selectedPackChanged();
    void companionSceneChanged();
    void notchCompanionSceneChanged();
    void companionAnimationSemanticsChanged();
    void companionAnimationNameChanged();
    void companionAnimationLoopsChanged();
    void companionPlaybackChanged();
    void companionSceneLoadPendingChanged();
    void corruptPackIDsChanged();
    void stateChanged();
    // The first frame of the desktop companion in this run was drawn; once a run.
    void desktopCompanionShown();

private:
    Clock& m_clock;
    SpineEventAudioPlayer* m_eventAudio;

    std::vector<CompanionPack> m_companionRoster;
    std::vector<CompanionPack> m_packs;
    std::map<QString, CompanionAccessoryCatalog> m_accessoryCatalogsByPackID;
    QImage m_companionPreviewImage;
    std::optional<CompanionPack> m_selectedPack;
    std::shared_ptr<NativeSpineScene> m_companionScene;
    std::shared_ptr<NativeSpineScene> m_notchCompanionScene;
    std::optional<NativeSpineSemanticCatalog> m_companionAnimationSemantics;
    std::optional<QString> m_companionAnimationName;
    bool m_companionAnimationLoops = true;
    std::optional<NativeSpinePlayback> m_companionPlayback;
    bool m_companionSceneLoadPending = false;
    QSet<QString> m_corruptPackIDs;
    CompanionRuntimeState m_state;

    QPointer<NativeSpineSceneReference> m_sceneReference;
    QPointer<NativeSpineSceneReference> m_notchSceneReference;
    QPointer<NativeSpineCompanionView> m_maskView;
    bool m_shownDesktopCompanion = false;
};

} // namespace plumora
