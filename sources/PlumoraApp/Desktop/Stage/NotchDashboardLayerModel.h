#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionSceneModel;
class NookOverlayModel;
class NotchOverlayDashboardModel;
class ProgressionDisplayModel;
class SleepZBurstSource;

// What the notch dashboard's layer draws from: the dashboard's values, the companion's scene,
// the sleep Zs over the notch and the nook drawn in the band's place.
class NotchDashboardLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Companion/CompanionSceneModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/StageFloatLooks.h")
    Q_MOC_INCLUDE("PlumoraApp/Nook/NookOverlayModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Progression/ProgressionDisplayModel.h")
    Q_PROPERTY(plumora::NotchOverlayDashboardModel* dashboard READ dashboard CONSTANT)
    Q_PROPERTY(plumora::CompanionSceneModel* scene READ scene CONSTANT)
    // The sleep Zs' trigger at the notch.
    Q_PROPERTY(plumora::ProgressionDisplayModel* progressionDisplay READ progressionDisplay CONSTANT)
    Q_PROPERTY(plumora::SleepZBurstSource* sleepZBursts READ sleepZBursts CONSTANT)
    Q_PROPERTY(plumora::NookOverlayModel* nook READ nook CONSTANT)

public:
    // All outlive the model.
    struct Parts
    {
        NotchOverlayDashboardModel& dashboard;
        CompanionSceneModel& scene;
        ProgressionDisplayModel& progressionDisplay;
        SleepZBurstSource& sleepZBursts;
        NookOverlayModel& nook;
    };

    explicit NotchDashboardLayerModel(const Parts& parts, QObject* parent = nullptr);

    NotchOverlayDashboardModel* dashboard() const { return &m_parts.dashboard; }
    CompanionSceneModel* scene() const { return &m_parts.scene; }
    ProgressionDisplayModel* progressionDisplay() const { return &m_parts.progressionDisplay; }
    SleepZBurstSource* sleepZBursts() const { return &m_parts.sleepZBursts; }
    NookOverlayModel* nook() const { return &m_parts.nook; }

private:
    Parts m_parts;
};

} // namespace plumora
