#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopStageModel;
class FriendGiftCourierScenes;
class NativeSpineScene;
class NativeSpineSceneReference;
class PlacementModel;

// Where the parked courier stands: centred over the companion, on the courier's walk line.
struct ParkedCourierFrame
{
    QRectF frame;

    // `origin` is the companion's top-left now and `avatarSize` its own size; `courierSize` the
    // courier's tuned size; `horizontalCorrection` the pack's turn correction for its facing.
    static ParkedCourierFrame place(const std::optional<QString>& packID, QSizeF stageSize, QSizeF avatarSize,
                                    QSizeF courierSize, QPointF origin, double horizontalCorrection,
                                    double horizontalOffset, double lineDropAdjustment);
};

// The developer's courier tuning: the walk line's drop, the courier's size and its sideways
// place, and the hold that parks the user's own courier on the desktop, drawn at 70 % over the
// companion so the line can be matched by eye. It changes nothing about gifts or the backend.
// Main thread.
class FriendGiftCourierTuning : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the gifts composition")
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    Q_PROPERTY(
        double lineDropAdjustment READ lineDropAdjustment WRITE setLineDropAdjustment NOTIFY tuningChanged)
    Q_PROPERTY(double scaleMultiplier READ scaleMultiplier WRITE setScaleMultiplier NOTIFY tuningChanged)
    Q_PROPERTY(double horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY tuningChanged)
    Q_PROPERTY(bool holdActive READ holdActive NOTIFY holdActiveChanged)
    // The parked figure on this frame (stage coordinates), its clip, time and facing.
    Q_PROPERTY(QRectF parkedFrame READ parkedFrame NOTIFY parkedChanged)
    Q_PROPERTY(QRectF stageViewport READ stageViewport NOTIFY parkedChanged)
    Q_PROPERTY(QString parkedAnimationName READ parkedAnimationName NOTIFY parkedChanged)
    Q_PROPERTY(double parkedTime READ parkedTime NOTIFY parkedChanged)
    Q_PROPERTY(QString parkedFacing READ parkedFacing NOTIFY parkedChanged)
    Q_PROPERTY(plumora::NativeSpineSceneReference* parkedScene READ parkedScene NOTIFY parkedSceneChanged)

public:
    struct Parts
    {
        Clock& clock;
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        const DesktopStageModel& stage;
        const DesktopCompanionStageState& stageState;
        // The parked courier's own loads, apart from the deliveries': releasing the hold stops
        // only its parsing.
        FriendGiftCourierScenes& scenes;
    };
    explicit FriendGiftCourierTuning(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftCourierTuning() override;

    double lineDropAdjustment() const { return m_tuning.lineDropAdjustment; }
    double scaleMultiplier() const { return m_tuning.scaleMultiplier; }
    double horizontalOffset() const { return m_horizontalOffset; }
    // Stored as given, unclamped: the developer's own values.
    void setLineDropAdjustment(double points);
    void setScaleMultiplier(double multiplier);
    void setHorizontalOffset(double points);
    const CourierFigurePlacement::Tuning& tuning() const { return m_tuning; }

    bool holdActive() const { return m_holdActive; }
    Q_INVOKABLE void toggleDevCourierHold();
    Q_INVOKABLE void resetDevCourierTuning();

    QRectF parkedFrame() const { return m_parkedFrame; }
    QRectF stageViewport() const { return m_viewport; }
    QString parkedAnimationName() const;
    double parkedTime() const { return m_parkedTime; }
    QString parkedFacing() const;
    NativeSpineSceneReference* parkedScene() const { return m_parkedScene; }
    // The parked layer appeared: its animation clock starts now.
    Q_INVOKABLE void parkedAppeared();
    Q_INVOKABLE void advanceParked();

Q_SIGNALS:
    void tuningChanged();
    void holdActiveChanged();
    void parkedChanged();
    void parkedSceneChanged();

private:
    void setTuning(CourierFigurePlacement::Tuning tuning, double horizontalOffset);
    QCoro::Task<> loadParkedScene(TaskContext context);
    void stopParkedLoad();
    void setParkedScene(std::shared_ptr<NativeSpineScene> scene);

    Parts m_parts;
    CourierFigurePlacement::Tuning m_tuning;
    double m_horizontalOffset = 0;
    bool m_holdActive = false;
    std::optional<QDateTime> m_heldSince;
    QRectF m_parkedFrame;
    QRectF m_viewport;
    double m_parkedTime = 0;
    std::shared_ptr<NativeSpineScene> m_parkedSceneHeld;
    NativeSpineSceneReference* m_parkedScene = nullptr;
    // Last: its task reads the members above.
    SerialTask m_sceneLoad;
};

} // namespace plumora
