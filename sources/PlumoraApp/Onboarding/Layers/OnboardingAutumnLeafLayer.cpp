#include "PlumoraApp/Onboarding/Layers/OnboardingAutumnLeafLayer.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Layers/AutumnLeafSpriteCache.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingLayerClock.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingAutumnLeafGeometry.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace LeafGeometry = OnboardingAutumnLeafGeometry;

OnboardingAutumnLeafLayer::OnboardingAutumnLeafLayer(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.session, &OnboardingSession::autumnLeafFallAtChanged, this,
            &OnboardingAutumnLeafLayer::refresh);
    connect(&m_parts.accessibility, &AccessibilitySettings::reduceMotionChanged, this,
            &OnboardingAutumnLeafLayer::refresh);
    connect(&m_parts.ticks, &OnboardingLayerClock::ticked, this, &OnboardingAutumnLeafLayer::refresh);
    // The stage re-evaluates as often as it draws; while the layer clock runs, its next tick
    // picks the change up, which keeps the layer at 30 frames a second.
    connect(&m_parts.stageState, &DesktopCompanionStageState::evaluated, this, [this] {
        if (!m_parts.ticks.isRunning())
            refresh();
    });
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &OnboardingAutumnLeafLayer::refresh);
    refresh();
}

OnboardingAutumnLeafLayer::~OnboardingAutumnLeafLayer()
{
    m_parts.ticks.setWanted(this, false);
}

bool OnboardingAutumnLeafLayer::shown() const
{
    return m_parts.session.autumnLeafFallAt().has_value() && !m_parts.accessibility.reduceMotion();
}

double OnboardingAutumnLeafLayer::spriteSide()
{
    return LeafGeometry::spriteSide;
}

QString OnboardingAutumnLeafLayer::fallbackSymbol()
{
    return QString::fromLatin1(LeafGeometry::fallbackSymbol);
}

QColor OnboardingAutumnLeafLayer::fallbackColor()
{
    return LeafGeometry::fallbackColor();
}

QPointF OnboardingAutumnLeafLayer::landingAnchor() const
{
    const DesktopCompanionStageState& stage = m_parts.stageState;
    return {stage.figureOrigin().x() + 0.9 * stage.avatarSize().width(),
            stage.stageViewport().height() - m_parts.stage.desktopCompanionLift()};
}

void OnboardingAutumnLeafLayer::refresh()
{
    const bool isShown = shown();
    const double sinceFall =
        isShown ? double(m_parts.session.autumnLeafFallAt()->msecsTo(m_parts.ticks.clock().now())) / 1000.0
                : 0;
    // A faded leaf stays invisible until the fall is cleared or set again: no more ticks for it.
    m_parts.ticks.setWanted(this,
                            isShown && sinceFall <= LeafGeometry::fallSeconds + LeafGeometry::fadeSeconds);
    if (!isShown && !m_wasShown)
        return;
    m_wasShown = isShown;
    if (isShown) {
        const LeafGeometry::LeafFrame frame = LeafGeometry::fallingLeaf(sinceFall, landingAnchor());
        m_centre = frame.centre;
        m_tilt = frame.tilt;
        m_opacity = frame.opacity;
        const CompanionPack* pack = m_parts.scene.selectedPack();
        const std::optional<QString> root = pack && pack->rootURL().isLocalFile()
                                                ? std::optional<QString>(pack->rootURL().toLocalFile())
                                                : std::nullopt;
        m_sprite = AutumnLeafSpriteCache::image(root).value_or(QUrl());
    }
    Q_EMIT changed();
}

} // namespace plumora
