#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"

#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <algorithm>

namespace plumora {

PlumoraScreenCaptureShareableContentCache::PlumoraScreenCaptureShareableContentCache(
    ScreenCaptureSource& source, QObject* parent)
    : QObject(parent), m_source(source)
{
}

PlumoraScreenCaptureShareableContentCache::~PlumoraScreenCaptureShareableContentCache()
{
    *m_alive = false;
}

QCoro::Task<ShareableScreenContent>
PlumoraScreenCaptureShareableContentCache::shareableContent(bool forceRefresh)
{
    if (forceRefresh) {
        m_cached.reset();
        m_pendingGeneration.reset();
    }
    if (m_cached)
        co_return ShareableScreenContent(*m_cached);
    if (!m_pendingGeneration) {
        const quint64 generation = m_nextGeneration++;
        m_pendingGeneration = generation;
        co_return co_await request(generation);
    }
    // Someone is already asking: wait for that answer.
    const std::shared_ptr<Outcome> outcome = co_await outcomeOf(*m_pendingGeneration);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return ShareableScreenContent(*outcome->content);
}

QCoro::Task<ShareableScreenContent> PlumoraScreenCaptureShareableContentCache::request(quint64 generation)
{
    const auto alive = m_alive;
    auto outcome = std::make_shared<Outcome>();
    try {
        outcome->content = co_await m_source.shareableContent();
    } catch (...) {
        outcome->error = std::current_exception();
    }
    if (*alive) {
        if (m_pendingGeneration == generation)
            m_pendingGeneration.reset();
        // A request overtaken by a forced refresh still fills the cache when it succeeds.
        if (outcome->content)
            m_cached = outcome->content;
        const auto waiters = m_waiters.extract(generation);
        if (!waiters.empty()) {
            for (const Waiter& waiter : waiters.mapped())
                *waiter.outcome = outcome;
            for (const Waiter& waiter : waiters.mapped())
                waiter.handle.resume();
        }
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return ShareableScreenContent(*outcome->content);
}

QCoro::Task<std::optional<PlumoraScreenCaptureDisplayContext>>
PlumoraScreenCaptureShareableContentCache::displayContext(QString displayName,
                                                          std::vector<std::uint32_t> excludingWindowIds)
{
    if (displayName.isEmpty())
        co_return std::nullopt;
    const ShareableScreenContent content = co_await shareableContent(false);
    if (auto found = displayContext(displayName, excludingWindowIds, content))
        co_return found;
    const ShareableScreenContent fresh = co_await shareableContent(true);
    co_return displayContext(displayName, excludingWindowIds, fresh);
}

std::optional<PlumoraScreenCaptureDisplayContext> PlumoraScreenCaptureShareableContentCache::displayContext(
    const QString& displayName, const std::vector<std::uint32_t>& ids, const ShareableScreenContent& content)
{
    const auto display = std::find_if(content.displays.begin(), content.displays.end(),
                                      [&](const CaptureDisplay& each) { return each.name == displayName; });
    if (display == content.displays.end())
        return std::nullopt;
    PlumoraScreenCaptureDisplayContext context{*display, {}};
    for (const CaptureWindow& window : content.windows) {
        if (std::find(ids.begin(), ids.end(), window.windowId) != ids.end())
            context.excludedWindowIds.push_back(window.windowId);
    }
    return context;
}

void PlumoraScreenCaptureShareableContentCache::prewarmIfPossible(const PrivacyPermissions& permissions)
{
    if (!permissions.isGranted(PlumoraPrivacyPermission::screenRecording))
        return;
    [](PlumoraScreenCaptureShareableContentCache* cache) -> QCoro::Task<> {
        try {
            co_await cache->shareableContent(false);
        } catch (...) {
            // A capture asks again and reports it.
        }
    }(this);
}

} // namespace plumora
