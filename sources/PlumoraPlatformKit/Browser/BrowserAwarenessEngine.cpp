#include "PlumoraPlatformKit/Browser/BrowserAwarenessEngine.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include <QFileInfo>

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

QCoro::Task<> runInTurn(std::function<void()> work)
{
    work();
    co_return;
}

std::optional<BrowserApplication> applicationWhileRunning(const FrontmostApplicationContext& context)
{
    if (!context.processIdentifier || *context.processIdentifier <= 0)
        return std::nullopt;
    if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(*context.processIdentifier)))
        return std::nullopt;
    return BrowserApplication{context.bundleIdentifier, context.applicationName, *context.processIdentifier};
}

using Status = BrowserAwarenessTransportStatus;

} // namespace

BrowserAwarenessEngine::BrowserAwarenessEngine(BrowserTabSnapshotProvider provider, int missThreshold,
                                               Clock& clock, CaptureRunner runner,
                                               ApplicationResolver resolver, QObject* parent)
    : QObject(parent), m_provider(std::move(provider)),
      m_missThreshold(missThreshold < 2 ? 1 : missThreshold), m_clock(clock),
      m_runner(runner ? std::move(runner) : CaptureRunner(runInTurn)),
      m_resolver(resolver ? std::move(resolver) : ApplicationResolver(applicationWhileRunning))
{
}

BrowserAwarenessEngine::~BrowserAwarenessEngine() = default;

ObservedBrowserContext BrowserAwarenessEngine::capture(const FrontmostApplicationContext& context) const
{
    if (auto observed =
            m_provider.captureObservedActiveBrowserContext(m_resolver(context), context.focusedWindowTitle))
        return std::move(*observed);
    return composeWithoutApplication(context);
}

ObservedBrowserContext
BrowserAwarenessEngine::composeWithoutApplication(const FrontmostApplicationContext& context) const
{
    using Provider = BrowserTabSnapshotProvider;
    const QString& browserName = context.applicationName;
    const QString bundleIdentifier = context.bundleIdentifier.value_or(QString());
    ObservedBrowserContext result;
    std::optional<QString> focusedTitle;
    result.observation.focusedWindowTransport =
        Provider::titleTransport(context.focusedWindowTitle, browserName, context.bundleIdentifier,
                                 Status::missing, QStringLiteral("No focused window title"), &focusedTitle);
    const Provider::Attempt script = Provider::scriptedAttempt(
        bundleIdentifier, browserName, m_provider.scriptedContextResolver(bundleIdentifier));
    result.observation.scriptedTransport = script.diagnostic;
    const Provider::Attempt accessibility =
        Provider::accessibilityAttempt(std::nullopt, browserName, Status::missing,
                                       QStringLiteral("No browser Accessibility title or document"));
    result.observation.accessibilityTransport = accessibility.diagnostic;
    std::optional<QString> windowServerTitle;
    result.observation.windowServerTransport =
        Provider::titleTransport(m_provider.windowServerTitleFetcher(context.processIdentifier.value_or(0)),
                                 browserName, context.bundleIdentifier, Status::missing,
                                 QStringLiteral("No window-server title"), &windowServerTitle);
    result.browserTabs =
        Provider::rankedTabs(browserName, focusedTitle, script, accessibility, windowServerTitle);
    return result;
}

QCoro::Task<BrowserAwarenessCaptureResult>
BrowserAwarenessEngine::captureDetailedSnapshot(FrontmostApplicationContext context)
{
    const auto snapshotWith = [&](std::optional<QString> windowTitle, std::vector<BrowserTabSnapshot> tabs) {
        return ContextSnapshot{m_clock.now(),          context.applicationName,    context.bundleIdentifier,
                               std::move(windowTitle), context.focusedWindowFrame, std::move(tabs)};
    };
    if (!context.bundleIdentifier || !context.processIdentifier ||
        !SupportedBrowsers::isSupportedBrowser(context.bundleIdentifier)) {
        m_cachedSignal.reset();
        co_return BrowserAwarenessCaptureResult{snapshotWith(context.focusedWindowTitle, {}), std::nullopt};
    }

    // One capture at a time: a browser that answers slowly must not collect a queue of
    // captures behind it on the worker.
    while (m_captureInFlight)
        co_await qCoro(this, &BrowserAwarenessEngine::captureFinished);
    m_captureInFlight = true;
    ObservedBrowserContext observed;
    try {
        auto work = [&] { observed = capture(context); };
        co_await m_runner(std::move(work));
    } catch (...) {
        m_captureInFlight = false;
        emit captureFinished();
        throw;
    }
    m_captureInFlight = false;
    emit captureFinished();

    const QString bundleIdentifier = *context.bundleIdentifier;
    const std::int32_t processIdentifier = *context.processIdentifier;
    std::vector<BrowserTabSnapshot> tabs;
    if (!observed.browserTabs.empty()) {
        m_cachedSignal = CachedSignal{bundleIdentifier, processIdentifier, observed.browserTabs, 0};
        tabs = std::move(observed.browserTabs);
        observed.observation.cacheState = BrowserAwarenessCacheState::storedFreshSignal();
    } else if (m_cachedSignal && m_cachedSignal->bundleIdentifier == bundleIdentifier &&
               m_cachedSignal->processIdentifier == processIdentifier) {
        const int misses = m_cachedSignal->consecutiveMisses + 1;
        if (misses > m_missThreshold) {
            m_cachedSignal.reset();
            observed.observation.cacheState = BrowserAwarenessCacheState::clearedAfterMissThreshold(misses);
        } else {
            m_cachedSignal->consecutiveMisses = misses;
            tabs = m_cachedSignal->browserTabs;
            observed.observation.cacheState = BrowserAwarenessCacheState::reusedLastGoodSignal(misses);
        }
    } else {
        m_cachedSignal.reset();
        observed.observation.cacheState = BrowserAwarenessCacheState::none();
    }

    std::optional<QString> windowTitle;
    if (context.focusedWindowTitle && !context.focusedWindowTitle->trimmed().isEmpty())
        windowTitle = context.focusedWindowTitle->trimmed();
    else if (!tabs.empty())
        windowTitle = tabs.front().title;
    co_return BrowserAwarenessCaptureResult{snapshotWith(std::move(windowTitle), std::move(tabs)),
                                            std::move(observed.observation)};
}

} // namespace plumora
