#pragma once

#include "PlumoraApp/Nook/NookSceneAssets.h"
#include "PlumoraApp/Nook/NookSceneLayout.h"
#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class NookCustomizationActions;
class NookCustomizationStore;
class NookPresentationModel;

// The active companion's room as the nook's views read it: its scene and state, the art's sizes
// and addresses, and the operations the views call. Every change of the room, its state or the
// selection is one `roomChanged`.
class NookRoomModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(QString sceneID READ sceneID NOTIFY roomChanged)
    Q_PROPERTY(QString sceneTitle READ sceneTitle NOTIFY roomChanged)
    Q_PROPERTY(QString sceneSubtitle READ sceneSubtitle NOTIFY roomChanged)
    // The scene has slots and furniture: it can be edited.
    Q_PROPERTY(bool customisable READ customisable NOTIFY roomChanged)
    Q_PROPERTY(bool rendersAssetsAtAuthoredScale READ rendersAssetsAtAuthoredScale NOTIFY roomChanged)
    // The nook's expansion, editing, hover and the selected furniture.
    Q_PROPERTY(plumora::NookPresentationModel* presentation READ presentation CONSTANT)
    // Activation, placing, the slot toggle, reset and editing.
    Q_PROPERTY(plumora::NookCustomizationActions* actions READ actions CONSTANT)

public:
    struct Parts
    {
        NookCustomizationStore& store;
        NookPresentationModel& presentation;
        NookCustomizationActions& actions;
        ResourceBundle resources;
    };

    explicit NookRoomModel(Parts parts, QObject* parent = nullptr);
    ~NookRoomModel() override;

    PlumoraNookScene scene() const;
    PlumoraCompanionNookCustomizationState state() const;
    NookCustomizationStore& store() const { return m_store; }
    NookPresentationModel* presentation() const { return &m_presentation; }
    NookCustomizationActions* actions() const { return &m_actions; }
    // The natural sizes of the art, read through one cache.
    NookImageSizes imageSizes();
    static QUrl artSource(const PlumoraNookResource& resource);

    QString sceneID() const { return scene().id; }
    QString sceneTitle() const { return scene().title; }
    QString sceneSubtitle() const { return scene().subtitle; }
    bool customisable() const;
    bool rendersAssetsAtAuthoredScale() const { return scene().rendersAssetsAtAuthoredScale; }

Q_SIGNALS:
    void roomChanged();

private:
    NookCustomizationStore& m_store;
    NookPresentationModel& m_presentation;
    NookCustomizationActions& m_actions;
    NookSceneAssets m_assets;
};

} // namespace plumora
