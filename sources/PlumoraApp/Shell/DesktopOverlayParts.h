#pragma once

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionSceneModel;
class DesktopCameraRecordingHudModel;
class DesktopCompanionPositionModel;
class DesktopCompanionStageState;
class DesktopInteractionController;
class DesktopStageModel;
class OverlayRootState;
class ProgressionDisplayModel;
class ProgressionModel;
class SleepZBurstSource;

// The model's parts the overlay root (OverlayRoot.qml) draws, handed to it as one value. QML holds
// it as a value type, so its parts are pointers: the root starts with an empty one until the shell
// hands it the model's, and a view test hands it only the parts it draws. Each may be null: the
// root then leaves out what the part would show. What the shell calls itself it is given as
// references (DesktopOverlayController::Parts). The parts outlive the overlay.
struct DesktopOverlayParts
{
    Q_GADGET
    QML_VALUE_TYPE(desktopOverlayParts)
    Q_MOC_INCLUDE("PlumoraApp/Camera/DesktopCameraRecordingHudModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Companion/CompanionSceneModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/DesktopInteractionController.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopStageModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/OverlayRootState.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/StageFloatLooks.h")
    Q_MOC_INCLUDE("PlumoraApp/Progression/ProgressionDisplayModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Progression/ProgressionModel.h")
    // The desktop companion's scene and animation (`scene`, `animationName`, `selectedPackID`).
    Q_PROPERTY(plumora::CompanionSceneModel* companionStage MEMBER companionStage)
    // Where the companion stands; none leaves it near the bottom of the screen, a little right of
    // the centre.
    Q_PROPERTY(plumora::DesktopCompanionPositionModel* companionPosition MEMBER companionPosition)
    // The desktop stage model (drag, flight, walk, turn and scale shape the shadow).
    Q_PROPERTY(plumora::DesktopStageModel* stageModel MEMBER stageModel)
    // Which rows exist; without it only the desktop stage shows.
    Q_PROPERTY(plumora::OverlayRootState* rootState MEMBER rootState)
    // What the desktop stage computed. The shell also tells it the overlay's screen.
    Q_PROPERTY(plumora::DesktopCompanionStageState* stageState MEMBER stageState)
    // The sleep Z bursts over the figure.
    Q_PROPERTY(plumora::SleepZBurstSource* sleepZBursts MEMBER sleepZBursts)
    // The floats' triggers.
    Q_PROPERTY(plumora::ProgressionDisplayModel* progressionDisplay MEMBER progressionDisplay)
    // The XP gains and level-ups over the figure.
    Q_PROPERTY(plumora::ProgressionModel* progression MEMBER progression)
    // The interaction controller behind the taps and drags on the figure.
    Q_PROPERTY(plumora::DesktopInteractionController* desktopInteraction MEMBER desktopInteraction)
    // Whether the desktop puts a dialog's accepting answer before its refusing one; handed to a
    // feature's child of the root that declares `allowComesFirst`.
    Q_PROPERTY(bool dialogAllowComesFirst MEMBER dialogAllowComesFirst CONSTANT)
    // The recording bar, drawn in its own window along the top of the screen.
    Q_PROPERTY(plumora::DesktopCameraRecordingHudModel* cameraRecordingHud MEMBER cameraRecordingHud)

public:
    CompanionSceneModel* companionStage = nullptr;
    DesktopCompanionPositionModel* companionPosition = nullptr;
    DesktopStageModel* stageModel = nullptr;
    OverlayRootState* rootState = nullptr;
    DesktopCompanionStageState* stageState = nullptr;
    SleepZBurstSource* sleepZBursts = nullptr;
    ProgressionDisplayModel* progressionDisplay = nullptr;
    ProgressionModel* progression = nullptr;
    DesktopInteractionController* desktopInteraction = nullptr;
    DesktopCameraRecordingHudModel* cameraRecordingHud = nullptr;
    bool dialogAllowComesFirst = true;
};

} // namespace plumora
