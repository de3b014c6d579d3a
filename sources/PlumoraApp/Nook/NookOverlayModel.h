#pragma once

#include "PlumoraApp/Nook/NookExpansionSpring.h"
#include "PlumoraApp/Nook/NookOverlayGeometry.h"
#include "PlumoraApp/Nook/NookPressClassifier.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class NookActivityBeatRunner;
class NookCompanionAnimationModel;
class NookRoomModel;
class NookPresentationModel;

// The nook under the notch as its overlay view draws it: the size and framing for the model's
// expansion progress, which pieces show, and what the room's presses and drags do. The notch it
// sits in comes from the view (the notch chrome's layout).
class NookOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Nook/NookActivityBeatRunner.h")
    Q_MOC_INCLUDE("PlumoraApp/Nook/NookCompanionAnimationModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Nook/NookRoomModel.h")
    Q_PROPERTY(plumora::NookRoomModel* room READ room CONSTANT)
    // The clip the companion plays in the room, and the beats that choose it while a view shows.
    Q_PROPERTY(plumora::NookCompanionAnimationModel* companionAnimation READ companionAnimation CONSTANT)
    Q_PROPERTY(plumora::NookActivityBeatRunner* beats READ beats CONSTANT)
    // The notch box (its hidden zone), whether the screen has a notch, and the notch's own size.
    Q_PROPERTY(double notchBoxWidth READ notchBoxWidth WRITE setNotchBoxWidth NOTIFY framingChanged)
    Q_PROPERTY(double notchBoxHeight READ notchBoxHeight WRITE setNotchBoxHeight NOTIFY framingChanged)
    Q_PROPERTY(bool hasHardwareNotch READ hasHardwareNotch WRITE setHasHardwareNotch NOTIFY framingChanged)
    Q_PROPERTY(double trueNotchWidth READ trueNotchWidth WRITE setTrueNotchWidth NOTIFY framingChanged)
    Q_PROPERTY(double trueNotchHeight READ trueNotchHeight WRITE setTrueNotchHeight NOTIFY framingChanged)
    // The progress the view draws: the model's, reached by a spring while `animatesExpansion`.
    Q_PROPERTY(double displayProgress READ displayProgress NOTIFY framingChanged)
    // Set by the view: off under reduced motion, and then the room opens and closes at once.
    Q_PROPERTY(bool animatesExpansion READ animatesExpansion WRITE setAnimatesExpansion NOTIFY
                   animatesExpansionChanged)
    Q_PROPERTY(double surfaceWidth READ surfaceWidth NOTIFY framingChanged)
    Q_PROPERTY(double surfaceHeight READ surfaceHeight NOTIFY framingChanged)
    Q_PROPERTY(double couchScaleBoost READ couchScaleBoost NOTIFY framingChanged)
    Q_PROPERTY(double couchLift READ couchLift NOTIFY framingChanged)
    Q_PROPERTY(double windowScaleBoost READ windowScaleBoost NOTIFY framingChanged)
    Q_PROPERTY(double windowLift READ windowLift NOTIFY framingChanged)
    Q_PROPERTY(double decorOutwardShift READ decorOutwardShift NOTIFY framingChanged)
    Q_PROPERTY(double companionScale READ companionScale NOTIFY framingChanged)
    Q_PROPERTY(double companionLift READ companionLift NOTIFY framingChanged)
    Q_PROPERTY(double maskBottomRadius READ maskBottomRadius NOTIFY framingChanged)
    Q_PROPERTY(double controlsTopPadding READ controlsTopPadding NOTIFY framingChanged)
    Q_PROPERTY(bool showsHandle READ showsHandle NOTIFY framingChanged)
    Q_PROPERTY(bool showsControls READ showsControls NOTIFY framingChanged)
    // The edit button: the scene has slots and furniture.
    Q_PROPERTY(bool showsEditButton READ showsEditButton NOTIFY framingChanged)
    Q_PROPERTY(bool showsEditorPanel READ showsEditorPanel NOTIFY framingChanged)

public:
    // The spring steps on `clock`, and only while it moves.
    struct Parts
    {
        Clock& clock;
        NookRoomModel& room;
        NookPresentationModel& presentation;
        NookCompanionAnimationModel& companionAnimation;
        NookActivityBeatRunner& beats;
    };

    explicit NookOverlayModel(Parts parts, QObject* parent = nullptr);
    ~NookOverlayModel() override;

    NookRoomModel* room() const { return &m_room; }
    NookCompanionAnimationModel* companionAnimation() const { return &m_companionAnimation; }
    NookActivityBeatRunner* beats() const { return &m_beats; }
    const NookOverlayGeometry& geometry() const { return m_geometry; }
    double notchBoxWidth() const { return m_geometry.notchBox.width(); }
    double notchBoxHeight() const { return m_geometry.notchBox.height(); }
    bool hasHardwareNotch() const { return m_geometry.hasHardwareNotch; }
    double trueNotchWidth() const { return m_geometry.trueNotchSize.width(); }
    double trueNotchHeight() const { return m_geometry.trueNotchSize.height(); }
    void setNotchBoxWidth(double value);
    void setNotchBoxHeight(double value);
    void setHasHardwareNotch(bool value);
    void setTrueNotchWidth(double value);
    void setTrueNotchHeight(double value);

    double displayProgress() const { return m_spring.position; }
    bool animatesExpansion() const { return m_animatesExpansion; }
    void setAnimatesExpansion(bool animates);
    double surfaceWidth() const { return m_geometry.surfaceSize(displayProgress()).width(); }
    double surfaceHeight() const { return m_geometry.surfaceSize(displayProgress()).height(); }
    double couchScaleBoost() const { return m_geometry.couchFraming(displayProgress()).scale; }
    double couchLift() const { return m_geometry.couchFraming(displayProgress()).lift; }
    double windowScaleBoost() const;
    double windowLift() const;
    double decorOutwardShift() const { return NookOverlayGeometry::decorOutwardShift(displayProgress()); }
    double companionScale() const { return m_geometry.companionFraming(displayProgress()).scale; }
    double companionLift() const { return m_geometry.companionFraming(displayProgress()).lift; }
    double maskBottomRadius() const { return NookOverlayGeometry::maskBottomRadius(displayProgress()); }
    double controlsTopPadding() const { return m_geometry.controlsTopPadding(); }
    bool showsHandle() const { return NookOverlayGeometry::showsHandle(progress()); }
    bool showsControls() const { return NookOverlayGeometry::showsControls(progress()); }
    bool showsEditButton() const;
    bool showsEditorPanel() const;

    // The room's left button went down at window y `windowY` and (x, y) in the room: a drag may
    // begin from the current progress.
    Q_INVOKABLE void press(double windowY, double x, double y);
    // The pointer moved with the button held: the nook follows the vertical drag.
    Q_INVOKABLE void move(double windowY);
    // The button came up: a drag ends (the nook opens from halfway), a click in the edit zone
    // toggles editing, any other click is `primaryClicked`.
    Q_INVOKABLE void release(double windowY, double x, double y, double viewWidth, double viewHeight);
    // The drag handle: a press, a move and a release report only the vertical drag.
    Q_INVOKABLE void handlePress(double windowY);
    Q_INVOKABLE void handleMove(double windowY);
    Q_INVOKABLE void handleRelease(double windowY);

Q_SIGNALS:
    void framingChanged();
    void animatesExpansionChanged();
    // A click on the room outside the edit zone, for the notch's own tap.
    void primaryClicked();

private:
    double progress() const;
    void setGeometry(const NookOverlayGeometry& geometry);
    void dragTo(double translation);
    void endDrag(double translation);
    // The model's progress moved: the spring chases it, or the drawing jumps there.
    void followProgress();
    void stepSpring();

    NookRoomModel& m_room;
    NookPresentationModel& m_presentation;
    NookCompanionAnimationModel& m_companionAnimation;
    NookActivityBeatRunner& m_beats;
    NookOverlayGeometry m_geometry{.notchBox = {200, 24}};
    std::optional<NookPress> m_press;
    std::optional<double> m_handlePressY;
    double m_dragStartExpansion = 0;
    Clock& m_clock;
    NookExpansionSpring m_spring;
    bool m_animatesExpansion = false;
    Duration m_lastSpringStep{0};
    // Last: its callback reads the members above.
    ClockTimer m_springTick;
};

} // namespace plumora
