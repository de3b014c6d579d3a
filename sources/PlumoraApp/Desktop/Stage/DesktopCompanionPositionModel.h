#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopStageModel;

// Where the stage views draw the figure: its progress along the floor, its lift and which way
// it faces. The stage model mirrors its own values in here every frame of a motion; a value
// publishes only when it changes, so the views redraw only for real moves. Progress and lift
// share one notification, sent once per write that moves the figure, so a frame that changes both
// lays the figure's place out once.
class DesktopCompanionPositionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the desktop stage model")
    // Progress along the stage floor, 0 at the left end, 1 at the right end.
    Q_PROPERTY(double progress READ progress NOTIFY placeChanged)
    // Height above the stage floor, in points.
    Q_PROPERTY(double lift READ lift NOTIFY placeChanged)
    // The figure faces right (else left).
    Q_PROPERTY(bool facingRight READ facingRight NOTIFY facingChanged)
    // Counts the changes of what the figure stands on besides progress and lift (its feet once
    // a scene loads, the platforms); the views pass it so that their places follow.
    Q_PROPERTY(int groundRevision READ groundRevision NOTIFY groundChanged)

public:
    static constexpr double initialProgress = -0.04;

    using QObject::QObject;
    // `stage` (the owner) gives the figure's floor offset and the platforms under it.
    DesktopCompanionPositionModel(const DesktopStageModel* stage, QObject* parent);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double lift() const { return m_lift; }
    void setLift(double lift);
    // Both at once, published once when either differs.
    void setPlace(double progress, double lift);
    DesktopCompanionFacing facing() const { return m_facing; }
    void setFacing(DesktopCompanionFacing facing);
    bool facingRight() const { return m_facing == DesktopCompanionFacing::right; }

    // The render tick's and the drag's write: the place, then the facing, each published only when
    // it differs (−0.0 over 0.0 is no change; NaN always is).
    void update(double progress, double lift, DesktopCompanionFacing facing);

    int groundRevision() const { return m_groundRevision; }

    // Top-left of a figure of `figureSize` on a stage of `stageSize` (y down) at `progress` and
    // `lift`, its feet on the ground (the stage's floor offset, else the pack's). The views pass
    // this model's own progress, lift and ground revision, so their bindings follow every move.
    Q_INVOKABLE QPointF figureOrigin(QSizeF stageSize, QSizeF figureSize, double progress, double lift,
                                     const QString& packID, int groundRevision = 0) const;
    // The sideways shift of the figure and its shadow that keeps the pack's feet in place
    // when it faces the other way.
    Q_INVOKABLE double turnCorrection(bool facingRight, const QString& packID) const;
    // Where the ground shadow is drawn under a figure at `progress` and `lift`: on the surface it
    // stands on (in the air, the one below it), under the feet, smaller while airborne and
    // breathing at render time `renderSeconds` while it walks or turns. `shadowSize` is its
    // resting size. An empty rectangle while it is held, and where the floor it would lie on is
    // under the panel.
    Q_INVOKABLE QRectF groundShadowRect(QSizeF stageSize, QSizeF figureSize, QSizeF shadowSize,
                                        double progress, double lift, bool facingRight, const QString& packID,
                                        bool dragging, bool airborne, bool walking, bool turning,
                                        double renderSeconds, int groundRevision = 0) const;

Q_SIGNALS:
    // Progress, lift or both changed.
    void placeChanged();
    void facingChanged();
    void groundChanged();

private:
    void groundMoved();

    const DesktopStageModel* m_stage = nullptr;
    int m_groundRevision = 0;
    double m_progress = initialProgress;
    double m_lift = 0;
    DesktopCompanionFacing m_facing = DesktopCompanionFacing::right;
};

} // namespace plumora
