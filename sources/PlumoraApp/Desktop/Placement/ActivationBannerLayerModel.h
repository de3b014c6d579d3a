#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionSceneModel;
class PlacementModel;

// What the activation banner's layer draws from: the banner's text from the placement, and where
// the companion lives now from its scene (the banner's accent).
class ActivationBannerLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Companion/CompanionSceneModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Placement/PlacementModel.h")
    Q_PROPERTY(plumora::PlacementModel* placement READ placement CONSTANT)
    Q_PROPERTY(plumora::CompanionSceneModel* scene READ scene CONSTANT)

public:
    // Both outlive the model.
    struct Parts
    {
        PlacementModel& placement;
        CompanionSceneModel& scene;
    };

    explicit ActivationBannerLayerModel(const Parts& parts, QObject* parent = nullptr);

    PlacementModel* placement() const { return &m_placement; }
    CompanionSceneModel* scene() const { return &m_scene; }

private:
    PlacementModel& m_placement;
    CompanionSceneModel& m_scene;
};

} // namespace plumora
