#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"

#include "PlumoraApp/Desktop/Locomotion/SpatialCatalogSummary.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include <algorithm>

namespace plumora {

namespace {

QRectF spatialTargetRect(const WindowSnapTarget& target)
{
    return {target.screenRect.x, target.screenRect.y, target.screenRect.width, target.screenRect.height};
}

} // namespace

DesktopSpatialCatalog::DesktopSpatialCatalog(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_stageFacts(parts.stageFacts), m_clock(parts.clock),
      m_catalog(parts.catalog),
      m_debugLoggerTask(parts.clock, this, QStringLiteral("spatial catalog debug log"))
{
}

DesktopSpatialCatalog::~DesktopSpatialCatalog() = default;

void DesktopSpatialCatalog::startSpatialCatalog()
{
    if (m_catalog)
        m_catalog->start();
    subscribeToSpatialCatalog();
    startSpatialCatalogDebugLogger();
}

void DesktopSpatialCatalog::subscribeToSpatialCatalog()
{
    delete m_subscription;
    m_subscription = nullptr;
    if (!m_catalog)
        return;
    m_subscription = new QObject(this);
    m_catalog->deltas(m_subscription,
                      [this](const WindowSnapTargetChange& change) { applySpatialCatalogChange(change); });
}

void DesktopSpatialCatalog::startSpatialCatalogDebugLogger()
{
    m_debugLoggerTask.cancel();
    // The snapshot names other programs' windows: it is written only on request.
    if (!spatialDebugNamesAllowed())
        return;
    m_debugLoggerTask.start([this](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(seconds(debugLogFirstDelay));
        while (true) {
            logDebugSnapshot();
            co_await context.sleep(seconds(debugLogInterval));
        }
    });
}

void DesktopSpatialCatalog::logDebugSnapshot() const
{
    const auto targets = m_catalog ? m_catalog->currentTargets() : std::vector<WindowSnapTarget>{};
    qCInfo(lcSpatial).noquote() << "Catalog snapshot:" << SpatialCatalogSummary::summarize(targets);
    qCInfo(lcSpatial).noquote() << "Walkable platforms:"
                                << SpatialCatalogSummary::summarize(m_stage.desktopWalkablePlatforms());
}

void DesktopSpatialCatalog::applySpatialCatalogChange(const WindowSnapTargetChange& change)
{
    ++m_deltaCounter;
    std::visit(
        [this](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, WindowSnapTargetChange::Removed>) {
                std::erase_if(m_cache, [&value](const WindowSnapTarget& cached) {
                    return cached.id == value.targetID;
                });
            } else {
                const auto found = std::find_if(m_cache.begin(), m_cache.end(), [&value](const auto& cached) {
                    return cached.id == value.target.id;
                });
                if (found != m_cache.end())
                    *found = value.target;
                else
                    m_cache.push_back(value.target);
            }
        },
        change.value());
    if (m_deltaCounter % changeLogInterval == 0)
        qCInfo(lcSpatial) << "Spatial delta" << m_deltaCounter << "cache size now" << m_cache.size();
    refreshDesktopWalkablePlatforms();
}

std::optional<PerchStageMetrics> DesktopSpatialCatalog::currentStageMetrics() const
{
    const auto metrics = m_stageFacts.currentDesktopStageMetrics();
    if (!metrics)
        return std::nullopt;
    return PerchStageMetrics{metrics->visibleFrame, metrics->stageSize, metrics->avatarSize};
}

void DesktopSpatialCatalog::refreshDesktopWalkablePlatforms()
{
    std::vector<WalkablePlatform> platforms;
    if (const auto metrics = currentStageMetrics()) {
        for (const auto& target : m_cache) {
            if (target.kind != WindowSnapTarget::Kind::windowTopEdge)
                continue;
            if (auto platform = WalkablePlatformRules::windowTopEdgePlatform(
                    target.id, spatialTargetRect(target), *metrics))
                platforms.push_back(std::move(*platform));
        }
    }
    m_stage.setDesktopWalkablePlatforms(std::move(platforms));
}

void DesktopSpatialCatalog::setSpatialCatalogBurstMode(SpatialBurstUser user, bool active)
{
    const bool before = burstModeRequested();
    if (active)
        m_burstUsers.insert(user);
    else
        m_burstUsers.erase(user);
    const bool after = burstModeRequested();
    if (before != after && m_catalog)
        m_catalog->setBurstMode(after);
}

void DesktopSpatialCatalog::refreshSpatialCatalogImmediately()
{
    if (m_catalog)
        m_catalog->refreshNow();
}

const WindowSnapTarget* DesktopSpatialCatalog::cachedTarget(const QString& id) const
{
    const auto found = std::find_if(m_cache.begin(), m_cache.end(),
                                    [&id](const WindowSnapTarget& target) { return target.id == id; });
    return found == m_cache.end() ? nullptr : &*found;
}

} // namespace plumora
