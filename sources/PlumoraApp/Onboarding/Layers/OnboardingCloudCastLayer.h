#pragma once

#include "PlumoraApp/Onboarding/Values/OnboardingSkyItems.h"
#include "PlumoraAppSupport/Task.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionSceneModel;
class DesktopCompanionStageState;
class NativeSpineScene;
class NativeSpineSceneReference;
class OnboardingLayerClock;
class OnboardingSession;

// The sky the onboarding draws over the desktop while a companion arrives: a warm wash, faint
// decor clouds, five cast clouds with costumed riders, the hero cloud under the arriving
// companion and, for a second after each gust, the wind. Everything in a frame follows from the
// stage size, the seconds since the sky appeared and the session's event times; the sky keeps
// its start while the session's clouds stay visible, so its drift never restarts mid-arrival.
// The riders are made once per showing, off the main thread, from the figure's shared skeleton.
// Main thread.
class OnboardingCloudCastLayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding")
    // The session shows its clouds (the stage mounts the layer).
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The whole layer's opacity, the session's `cloudOpacity`.
    Q_PROPERTY(double layerOpacity READ layerOpacity NOTIFY layerOpacityChanged)
    // The wash's colour (drawn at `tintOpacity`); it turns pink when the clouds part.
    Q_PROPERTY(QColor tintColor READ tintColor NOTIFY tintColorChanged)
    Q_PROPERTY(double tintOpacity READ tintOpacity CONSTANT)
    Q_PROPERTY(double tintAnimationSeconds READ tintAnimationSeconds CONSTANT)
    // The drawn things of the current frame.
    Q_PROPERTY(plumora::OnboardingSkyItems* items READ items CONSTANT)
    // Riders run their own playback clock (off under reduced motion).
    Q_PROPERTY(bool ridersAnimate READ ridersAnimate NOTIFY reduceMotionChanged)

public:
    struct Parts
    {
        OnboardingLayerClock& ticks;
        const OnboardingSession& session;
        const DesktopCompanionStageState& stageState;
        const CompanionSceneModel& scene;
        const AccessibilitySettings& accessibility;
    };

    explicit OnboardingCloudCastLayer(const Parts& parts, QObject* parent = nullptr);
    ~OnboardingCloudCastLayer() override;

    bool shown() const { return m_shown; }
    double layerOpacity() const;
    QColor tintColor() const;
    static double tintOpacity();
    static double tintAnimationSeconds();
    OnboardingSkyItems* items() const { return m_items.get(); }
    bool ridersAnimate() const { return !m_reduceMotion; }

    // Seconds since the sky appeared (0 under reduced motion, and while hidden).
    double elapsed() const;
    // The bottom centre of the companion's figure box as it sits on its cloud; none before the
    // stage has a size.
    std::optional<QPointF> heroAnchor() const;
    // The member ids that have a rider.
    std::vector<int> riderIDs() const;
    // The rider build of this showing has come back (with or without riders).
    bool ridersSettled() const { return m_ridersSettled; }

Q_SIGNALS:
    void shownChanged();
    void layerOpacityChanged();
    void tintColorChanged();
    void reduceMotionChanged();
    void ridersSettledChanged();

private:
    void followSession();
    void followMotionSetting();
    void updateTicks();
    void buildRiders();
    QCoro::Task<> buildRidersOnWorker(TaskContext context, std::shared_ptr<NativeSpineScene> figure);
    void refresh();
    std::optional<double> offsetFromStart(const std::optional<QDateTime>& at) const;

    Parts m_parts;
    std::unique_ptr<OnboardingSkyItems> m_items;
    bool m_shown = false;
    bool m_reduceMotion = false;
    bool m_ridersSettled = false;
    QDateTime m_startedAt;
    std::map<int, NativeSpineSceneReference*> m_riders;
    // Declared last: destroyed first, so a build in flight never reaches the members above.
    std::unique_ptr<SerialTask> m_riderBuild;
};

} // namespace plumora
