#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopStageModel;
class OnboardingLayerClock;
class OnboardingSession;

// The orange leaf that drifts down beside the companion once it has fallen asleep on arrival:
// a pure function of the seconds since the session's `autumnLeafFallAt`, re-evaluated 30 times a
// second while the leaf shows. Nothing shows under reduced motion. Main thread.
class OnboardingAutumnLeafLayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding")
    // A leaf is drawn (a fall is set and motion is allowed).
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QPointF leafCentre READ leafCentre NOTIFY changed)
    Q_PROPERTY(double leafTilt READ leafTilt NOTIFY changed)
    Q_PROPERTY(double leafOpacity READ leafOpacity NOTIFY changed)
    Q_PROPERTY(double spriteSide READ spriteSide CONSTANT)
    // The pack's own leaf picture; empty draws the symbol in `fallbackColor`.
    Q_PROPERTY(QUrl sprite READ sprite NOTIFY changed)
    Q_PROPERTY(bool hasSprite READ hasSprite NOTIFY changed)
    Q_PROPERTY(QString fallbackSymbol READ fallbackSymbol CONSTANT)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor CONSTANT)

public:
    struct Parts
    {
        OnboardingLayerClock& ticks;
        const OnboardingSession& session;
        const DesktopCompanionStageState& stageState;
        const DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const AccessibilitySettings& accessibility;
    };

    explicit OnboardingAutumnLeafLayer(const Parts& parts, QObject* parent = nullptr);
    ~OnboardingAutumnLeafLayer() override;

    bool shown() const;
    QPointF leafCentre() const { return m_centre; }
    double leafTilt() const { return m_tilt; }
    double leafOpacity() const { return m_opacity; }
    static double spriteSide();
    QUrl sprite() const { return m_sprite; }
    bool hasSprite() const { return !m_sprite.isEmpty(); }
    static QString fallbackSymbol();
    static QColor fallbackColor();

    // Where the leaf comes to rest: beside the figure's far side, at the companion's floor.
    QPointF landingAnchor() const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    Parts m_parts;
    QPointF m_centre;
    double m_tilt = 0;
    double m_opacity = 0;
    QUrl m_sprite;
    bool m_wasShown = false;
};

} // namespace plumora
