import QtQuick
import Plumora.Desktop.Stage
import Plumora.Onboarding

// The arrival's sky as a layer of the stage, loaded by its address when it first shows.
OnboardingCloudCastLayerView {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property OnboardingCloudCastLayer model: null

    sky: layer.model
}
