#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetLayout.h"

namespace plumora {

WindowSnapTargetCatalog::WindowSnapTargetCatalog(Parts parts, QObject* parent)
    : QObject(parent), m_ownProcessIdentifier(parts.ownProcessIdentifier), m_windows(parts.windows),
      m_applications(parts.applications), m_clock(parts.clock), m_pollTimer(parts.clock)
{
    const auto refreshWhileRunning = [this] {
        if (m_running)
            refreshOnce();
    };
    connect(&parts.windows, &WindowListSource::windowsChanged, this, refreshWhileRunning);
    connect(&parts.applications, &ApplicationMonitor::frontmostApplicationChanged, this, refreshWhileRunning);
}

WindowSnapTargetCatalog::~WindowSnapTargetCatalog() = default;

std::vector<WindowSnapTarget> WindowSnapTargetCatalog::currentTargets() const
{
    std::vector<WindowSnapTarget> targets;
    targets.reserve(m_currentSnapshot.size());
    for (const auto& [id, target] : m_currentSnapshot)
        targets.push_back(target);
    return targets;
}

void WindowSnapTargetCatalog::deltas(QObject* owner, ChangeHandler handler)
{
    for (const auto& [id, target] : m_currentSnapshot)
        handler(WindowSnapTargetChange::added(target));
    m_subscribers.push_back(Subscriber{owner, std::move(handler)});
}

void WindowSnapTargetCatalog::start()
{
    if (m_running)
        return;
    m_running = true;
    qCInfo(lcSpatial) << "WindowSnapTargetCatalog started";
    refreshOnce();
}

void WindowSnapTargetCatalog::stop()
{
    m_running = false;
    m_pollTimer.stop();
    m_subscribers.clear();
    m_currentSnapshot.clear();
    qCInfo(lcSpatial) << "WindowSnapTargetCatalog stopped";
}

void WindowSnapTargetCatalog::setBurstMode(bool active)
{
    if (active == m_burstActive)
        return;
    m_burstActive = active;
    qCDebug(lcSpatial) << "Burst mode" << (active ? "engaged" : "released");
    if (m_running && active && !m_pollTimer.isActive())
        scheduleNextPoll();
}

void WindowSnapTargetCatalog::refreshNow()
{
    refreshOnce();
}

std::optional<std::int32_t> WindowSnapTargetCatalog::frontmostProcess() const
{
    const auto frontmost = m_applications.frontmostApplication();
    if (!frontmost || frontmost->processId <= 0)
        return std::nullopt;
    return std::int32_t(frontmost->processId);
}

void WindowSnapTargetCatalog::refreshOnce()
{
    const QDateTime now = m_clock.now();
    const std::optional<std::int32_t> frontmost = frontmostProcess();
    // Nothing polls while one application stays in front, so the one that just left it was
    // in front until now.
    if (m_lastFrontmost && m_lastFrontmost != frontmost)
        m_recentForeground[*m_lastFrontmost] = now;
    m_lastFrontmost = frontmost;
    if (frontmost)
        m_recentForeground[*frontmost] = now;
    std::erase_if(m_recentForeground, [&](const auto& entry) {
        return double(entry.second.msecsTo(now)) / 1000.0 > WindowSnapTargetLayout::recencySeconds;
    });

    const std::vector<WindowSnapTarget> targets = WindowSnapTargetLayout::enumerateTargets(
        m_windows.windows(), m_ownProcessIdentifier, frontmost, m_recentForeground, now);
    if (!m_bootstrapReportEmitted) {
        emitBootstrapReport(targets, frontmost);
        m_bootstrapReportEmitted = true;
    }
    if (++m_pollCounter % 16 == 0)
        qCInfo(lcSpatialPoll).nospace()
            << "Poll #" << m_pollCounter << ": " << targets.size()
            << " targets, rectHash=" << WindowSnapTargetLayout::rectangleHash(targets)
            << ", burst=" << m_burstActive;

    std::map<QString, WindowSnapTarget> next;
    for (const WindowSnapTarget& target : targets)
        next.insert_or_assign(target.id, target);
    const std::vector<WindowSnapTargetChange> noted =
        WindowSnapTargetLayout::changes(m_currentSnapshot, next);
    m_currentSnapshot = std::move(next);
    if (!noted.empty()) {
        std::erase_if(m_subscribers, [](const Subscriber& subscriber) { return subscriber.owner.isNull(); });
        const std::vector<Subscriber> subscribers = m_subscribers;
        for (const WindowSnapTargetChange& change : noted) {
            for (const Subscriber& subscriber : subscribers) {
                if (subscriber.owner)
                    subscriber.handler(change);
            }
        }
    }
    if (m_running)
        scheduleNextPoll();
}

void WindowSnapTargetCatalog::scheduleNextPoll()
{
    // Between events only two things change the targets: the pointer-driven burst, and the
    // relevance of windows whose application was recently in front.
    const std::optional<std::int32_t> frontmost = frontmostProcess();
    const bool decaying = std::any_of(m_recentForeground.begin(), m_recentForeground.end(),
                                      [&](const auto& entry) { return entry.first != frontmost; });
    if (!m_burstActive && !decaying) {
        m_pollTimer.stop();
        return;
    }
    m_pollTimer.start(seconds(m_burstActive ? burstPollInterval : pollInterval), [this] { refreshOnce(); });
}

void WindowSnapTargetCatalog::emitBootstrapReport(const std::vector<WindowSnapTarget>& targets,
                                                  std::optional<std::int32_t> frontmost)
{
    qCInfo(lcSpatial).nospace() << "Bootstrap: frontmost PID = "
                                << (frontmost ? QString::number(*frontmost) : QStringLiteral("nil")) << ", "
                                << targets.size() << " targets";
    const std::size_t shown = std::min<std::size_t>(targets.size(), 12);
    for (std::size_t index = 0; index < shown; ++index) {
        const WindowSnapTarget& target = targets[index];
        const bool names = spatialDebugNamesAllowed();
        const QString owner =
            names ? target.ownerApplicationName.value_or(QStringLiteral("?")) : QStringLiteral("-");
        const QString title = !names ? QStringLiteral("-")
                              : target.ownerWindowTitle && !target.ownerWindowTitle->isEmpty()
                                  ? *target.ownerWindowTitle
                                  : QStringLiteral("(untitled)");
        qCInfo(lcSpatial).noquote() << QStringLiteral("Bootstrap target %1 %2 \"%3\" rect=%4x%5@%6,%7 rel=%8")
                                           .arg(target.isFrontmost ? QStringLiteral("*")
                                                                   : QStringLiteral(" "),
                                                owner, title)
                                           .arg(target.screenRect.width, 0, 'f', 0)
                                           .arg(target.screenRect.height, 0, 'f', 0)
                                           .arg(target.screenRect.x, 0, 'f', 0)
                                           .arg(target.screenRect.y, 0, 'f', 0)
                                           .arg(target.relevance, 0, 'f', 6);
    }
}

} // namespace plumora
