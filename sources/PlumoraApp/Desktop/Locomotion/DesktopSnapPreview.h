#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;

// While the user drags the figure: which window top it would land on if let go now (the
// stage's snap preview, drawn as the brighter line), and a gentle pull of its height toward
// that top once it is close. The drag calls `evaluateSpatialSnapPreview` then
// `applySnapMagnetismIfNeeded` on its samples, and `takeSnapPreviewForRelease` when it ends.
// Main thread.
class DesktopSnapPreview : public QObject
{
    Q_OBJECT

public:
    // The grip: where on the figure the pointer is taken to hold it, in avatar sizes.
    static constexpr double gripXShare = 0.5;
    static constexpr double gripYShare = 0.23;
    // Within this many points of the previewed top the figure is pulled toward it.
    static constexpr double magnetRange = 12;
    static constexpr double magnetStrength = 0.55;

    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
    };

    explicit DesktopSnapPreview(Parts parts, QObject* parent = nullptr);
    ~DesktopSnapPreview() override;

    // `gripStageOffset` lies between the pointer and the grip (the drag's pointer offset). Stage
    // points, y down.
    void evaluateSpatialSnapPreview(const QPointF& cursorStagePoint, const QPointF& gripStageOffset,
                                    const QSizeF& stageSize, const QSizeF& avatarSize);
    void applySnapMagnetismIfNeeded(const QSizeF& stageSize, const QSizeF& avatarSize);
    // The platform previewed at the end of a drag, which this clears.
    std::optional<QString> takeSnapPreviewForRelease();

private:
    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
};

} // namespace plumora
