import QtQuick
import Plumora.Desktop.Stage
import Plumora.Onboarding

// The falling leaf as a layer of the stage, loaded by its address when it first shows.
OnboardingAutumnLeafLayerView {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property OnboardingAutumnLeafLayer model: null

    leaf: layer.model
}
