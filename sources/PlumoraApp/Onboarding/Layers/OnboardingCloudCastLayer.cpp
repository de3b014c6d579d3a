#include "PlumoraApp/Onboarding/Layers/OnboardingCloudCastLayer.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingCloudImages.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingLayerClock.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingCloudCastGeometry.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace Sky = OnboardingCloudCastGeometry;

namespace {

using RiderScenes = std::map<int, std::shared_ptr<NativeSpineScene>>;

OnboardingSkyItem cloudItem(const Sky::CloudFrame& frame, OnboardingCloudAsset asset, double z,
                            double shadowOpacity, double shadowRadius)
{
    const OnboardingCloudImages::Picture& picture = OnboardingCloudImages::picture(asset);
    OnboardingSkyItem item;
    item.kind = QStringLiteral("cloud");
    item.picture = picture.url;
    item.x = frame.centre.x();
    item.y = frame.centre.y();
    item.width = frame.width;
    item.height = frame.width * picture.aspect;
    item.tilt = frame.tilt;
    item.scale = frame.scale;
    item.opacity = frame.opacity;
    item.z = z;
    item.shadowOpacity = shadowOpacity;
    item.shadowRadius = shadowRadius;
    return item;
}

// Every rider the figure's shared skeleton can make; a member whose scene fails rides nothing.
RiderScenes makeRiders(const std::shared_ptr<const NativeSpineSharedSkeleton>& skeleton)
{
    RiderScenes scenes;
    for (const OnboardingCloudCastMember& member : Sky::cast()) {
        try {
            if (std::shared_ptr<NativeSpineScene> scene = skeleton->makeScene(
                    member.baseSkin, member.accessories, member.suppressedSlots, member.animation))
                scenes.emplace(member.id, std::move(scene));
        } catch (const std::exception&) {
            // Drawn without its rider.
        }
    }
    return scenes;
}

} // namespace

OnboardingCloudCastLayer::OnboardingCloudCastLayer(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_items(std::make_unique<OnboardingSkyItems>()),
      m_reduceMotion(parts.accessibility.reduceMotion()),
      m_riderBuild(
          std::make_unique<SerialTask>(parts.ticks.clock(), this, QStringLiteral("onboarding riders")))
{
    const OnboardingSession& session = m_parts.session;
    connect(&session, &OnboardingSession::cloudsVisibleChanged, this,
            &OnboardingCloudCastLayer::followSession);
    connect(&session, &OnboardingSession::cloudOpacityChanged, this,
            &OnboardingCloudCastLayer::layerOpacityChanged);
    connect(&session, &OnboardingSession::cloudsPartedChanged, this,
            &OnboardingCloudCastLayer::tintColorChanged);
    for (auto changed : {&OnboardingSession::heroCloudFellAtChanged, &OnboardingSession::windGustAtChanged,
                         &OnboardingSession::cloudPerchLiftChanged})
        connect(&session, changed, this, &OnboardingCloudCastLayer::refresh);
    connect(&m_parts.ticks, &OnboardingLayerClock::ticked, this, &OnboardingCloudCastLayer::refresh);
    // The stage re-evaluates as often as it draws; while the layer clock runs, its next tick
    // picks the change up, which keeps the layer at 30 frames a second.
    connect(&m_parts.stageState, &DesktopCompanionStageState::evaluated, this, [this] {
        if (!m_parts.ticks.isRunning())
            refresh();
    });
    connect(&m_parts.accessibility, &AccessibilitySettings::reduceMotionChanged, this,
            &OnboardingCloudCastLayer::followMotionSetting);
    followSession();
}

OnboardingCloudCastLayer::~OnboardingCloudCastLayer()
{
    m_riderBuild.reset();
    m_parts.ticks.setWanted(this, false);
}

double OnboardingCloudCastLayer::layerOpacity() const
{
    return m_parts.session.cloudOpacity();
}

QColor OnboardingCloudCastLayer::tintColor() const
{
    return Sky::tint(m_parts.session.cloudsParted());
}

double OnboardingCloudCastLayer::tintOpacity()
{
    return Sky::tintOpacity;
}

double OnboardingCloudCastLayer::tintAnimationSeconds()
{
    return Sky::tintAnimationSeconds;
}

double OnboardingCloudCastLayer::elapsed() const
{
    if (!m_shown || m_reduceMotion)
        return 0;
    return double(m_startedAt.msecsTo(m_parts.ticks.clock().now())) / 1000.0;
}

std::optional<double> OnboardingCloudCastLayer::offsetFromStart(const std::optional<QDateTime>& at) const
{
    if (!at)
        return std::nullopt;
    return double(m_startedAt.msecsTo(*at)) / 1000.0;
}

std::optional<QPointF> OnboardingCloudCastLayer::heroAnchor() const
{
    const DesktopCompanionStageState& stage = m_parts.stageState;
    const QSizeF stageSize = stage.stageViewport().size();
    const QSizeF avatar = stage.avatarSize();
    if (stageSize.isEmpty() || avatar.isEmpty())
        return std::nullopt;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    const double top =
        DesktopStageMath::avatarOriginY(stageSize, avatar, m_parts.session.cloudPerchLift(), packID);
    return QPointF(stage.figureOrigin().x() + avatar.width() / 2, top + avatar.height());
}

std::vector<int> OnboardingCloudCastLayer::riderIDs() const
{
    std::vector<int> ids;
    for (const auto& [id, rider] : m_riders)
        ids.push_back(id);
    return ids;
}

void OnboardingCloudCastLayer::followSession()
{
    const bool shown = m_parts.session.cloudsVisible();
    if (shown == m_shown && (shown || m_items->items().empty()))
        return;
    m_shown = shown;
    // A new showing is a new sky: the drift starts over and the riders are made afresh; a hidden
    // sky lets go of its riders and of a build still on its way.
    m_riderBuild->cancel();
    for (const auto& [id, rider] : m_riders)
        rider->deleteLater();
    m_riders.clear();
    m_ridersSettled = false;
    if (m_shown) {
        m_startedAt = m_parts.ticks.clock().now();
        buildRiders();
    }
    updateTicks();
    refresh();
    Q_EMIT shownChanged();
}

void OnboardingCloudCastLayer::followMotionSetting()
{
    const bool reduce = m_parts.accessibility.reduceMotion();
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    updateTicks();
    refresh();
    Q_EMIT reduceMotionChanged();
}

void OnboardingCloudCastLayer::updateTicks()
{
    m_parts.ticks.setWanted(this, m_shown && !m_reduceMotion);
}

void OnboardingCloudCastLayer::buildRiders()
{
    std::shared_ptr<NativeSpineScene> figure = m_parts.scene.companionScene();
    if (!figure || !figure->sharedSkeleton()) {
        m_ridersSettled = true;
        Q_EMIT ridersSettledChanged();
        return;
    }
    m_riderBuild->start([this, figure = std::move(figure)](TaskContext context) mutable {
        return buildRidersOnWorker(context, std::move(figure));
    });
}

QCoro::Task<> OnboardingCloudCastLayer::buildRidersOnWorker(TaskContext context,
                                                            std::shared_ptr<NativeSpineScene> figure)
{
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto make = [skeleton = figure->sharedSkeleton()] { return makeRiders(skeleton); };
    RiderScenes scenes = co_await runOnWorker(std::move(make));
    // The sky went away (or came back as a new one) meanwhile: this build is not its.
    if (context.isCancelled() || !m_shown)
        co_return;
    for (auto& [id, scene] : scenes)
        m_riders.emplace(id, new NativeSpineSceneReference(std::move(scene), this));
    m_ridersSettled = true;
    refresh();
    Q_EMIT ridersSettledChanged();
}

void OnboardingCloudCastLayer::refresh()
{
    const QSizeF size = m_parts.stageState.stageViewport().size();
    if (!m_shown || size.isEmpty()) {
        m_items->setItems({});
        return;
    }
    const OnboardingSession& session = m_parts.session;
    const double e = elapsed();
    const bool reduce = m_reduceMotion;
    const double exit = Sky::cloudExitOffset(size, e, offsetFromStart(session.heroCloudFellAt()));

    std::vector<OnboardingSkyItem> items;
    items.reserve(20);
    for (const OnboardingDecorCloud& cloud : Sky::decorClouds())
        items.push_back(cloudItem(Sky::decorCloud(cloud, size, e, exit, reduce), cloud.cloudAsset,
                                  cloud.depth, 0.18, 14));
    items.push_back(cloudItem(Sky::heroCloud(size, e, heroAnchor(), exit, reduce), OnboardingCloudAsset::two,
                              Sky::heroZ, 0.22, 18));
    for (const OnboardingCloudCastMember& member : Sky::cast()) {
        OnboardingSkyItem item = cloudItem(Sky::castCloud(member, size, e, exit, reduce), member.cloudAsset,
                                           member.depth, 0.22, 18);
        if (const auto rider = m_riders.find(member.id); rider != m_riders.end()) {
            item.rider = rider->second;
            item.riderAnimation = member.animation;
        }
        item.riderSide = Sky::riderBoxWidthFactor * size.width();
        item.riderScaleX = member.companionScaleX * member.companionScale;
        item.riderScaleY = member.companionScale;
        item.riderDrop = item.width * member.companionYOffsetInCloud;
        items.push_back(item);
    }

    const std::optional<double> gustOffset = offsetFromStart(session.windGustAt());
    const std::optional<double> alpha = Sky::gustAlpha(e, gustOffset, reduce);
    const double sinceGust = gustOffset ? e - *gustOffset : 0;
    for (const OnboardingWindStreak& streak : Sky::windStreaks()) {
        const QPointF centre = Sky::streakCentre(streak, size, sinceGust);
        items.push_back({.kind = QStringLiteral("streak"),
                         .x = centre.x(),
                         .y = centre.y(),
                         .width = streak.lengthFactor * size.width(),
                         .height = streak.thickness,
                         .opacity = streak.opacity * alpha.value_or(0),
                         .z = Sky::windZ,
                         .shown = alpha.has_value()});
    }
    for (const OnboardingWindParticle& particle : Sky::windParticles()) {
        const QPointF centre = Sky::particleCentre(particle, size, sinceGust);
        items.push_back({.kind = QStringLiteral("particle"),
                         .x = centre.x(),
                         .y = centre.y(),
                         .width = particle.size,
                         .height = particle.size,
                         .opacity = particle.opacity * alpha.value_or(0),
                         .z = Sky::windZ,
                         .shown = alpha.has_value()});
    }
    m_items->setItems(std::move(items));
}

} // namespace plumora
