#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopChatComposerModel;
class DesktopCompanionStageState;
class DesktopCursorAttentionTracker;
class DesktopInteractionController;
class DesktopRadialCameraRelay;

// What the radial controls' layer of the stage draws from: the interaction controller (the menu
// and its buttons' actions), the chat composer behind the chat button, the cursor attention
// tracker the layer hosts, the stage that places the buttons, and the camera behind the camera
// button. The stage is part of the model, as the chat's layers have it, so the buttons never sit
// where no stage put them while the file loads.
class DesktopRadialControlsStageLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Chat/DesktopChatComposerModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/DesktopInteractionController.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h")
    Q_PROPERTY(plumora::DesktopInteractionController* interaction READ interaction CONSTANT)
    Q_PROPERTY(plumora::DesktopChatComposerModel* chatComposer READ chatComposer CONSTANT)
    Q_PROPERTY(
        plumora::DesktopCursorAttentionTracker* cursorAttentionTracker READ cursorAttentionTracker CONSTANT)
    Q_PROPERTY(plumora::DesktopCompanionStageState* stageState READ stageState CONSTANT)
    // Whether there is a camera for the camera button. The camera's composition joins it right
    // after this one's, before any view is made, and leaves only as the model goes.
    Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)

public:
    // All outlive the model.
    struct Parts
    {
        DesktopInteractionController& interaction;
        DesktopChatComposerModel& chatComposer;
        DesktopCursorAttentionTracker& cursorAttentionTracker;
        DesktopCompanionStageState& stageState;
        DesktopRadialCameraRelay& camera;
    };

    explicit DesktopRadialControlsStageLayerModel(const Parts& parts, QObject* parent = nullptr);

    DesktopInteractionController* interaction() const { return &m_parts.interaction; }
    DesktopChatComposerModel* chatComposer() const { return &m_parts.chatComposer; }
    DesktopCursorAttentionTracker* cursorAttentionTracker() const { return &m_parts.cursorAttentionTracker; }
    DesktopCompanionStageState* stageState() const { return &m_parts.stageState; }
    bool cameraAvailable() const;

    // The camera button was pressed.
    Q_INVOKABLE void openCamera();

private:
    Parts m_parts;
};

} // namespace plumora
