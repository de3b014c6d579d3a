#pragma once

#include "PlumoraPlatformKit/Capture/ScreenCaptureSource.h"

#include <QObject>

#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace plumora {

class PrivacyPermissions;

// A display and the windows a capture of it leaves out.
struct PlumoraScreenCaptureDisplayContext
{
    CaptureDisplay display;
    std::vector<std::uint32_t> excludedWindowIds;
    bool operator==(const PlumoraScreenCaptureDisplayContext&) const = default;
};

// The one cache of what can be captured, shared by every capture of the program. Listing the
// desktop is asked for once and shared by everyone waiting meanwhile; nothing expires by time,
// only a forced refresh (a display the cache does not know) empties it. Main thread.
class PlumoraScreenCaptureShareableContentCache final : public QObject
{
    Q_OBJECT

public:
    explicit PlumoraScreenCaptureShareableContentCache(ScreenCaptureSource& source,
                                                       QObject* parent = nullptr);
    ~PlumoraScreenCaptureShareableContentCache() override;

    ScreenCaptureSource& source() { return m_source; }

    // Errors of the request reach every caller that waited for it.
    QCoro::Task<ShareableScreenContent> shareableContent(bool forceRefresh);
    // None when the desktop does not list the display, even after one forced refresh.
    QCoro::Task<std::optional<PlumoraScreenCaptureDisplayContext>>
    displayContext(QString displayName, std::vector<std::uint32_t> excludingWindowIds);
    // The matching step: the first display of that name, and the listed windows among `ids`
    // in the content's order (ids it does not list are ignored).
    static std::optional<PlumoraScreenCaptureDisplayContext>
    displayContext(const QString& displayName, const std::vector<std::uint32_t>& ids,
                   const ShareableScreenContent& content);

    // Fills the cache ahead of a capture, only when the user already granted screen capture
    // (never a prompt); errors are dropped.
    void prewarmIfPossible(const PrivacyPermissions& permissions);

    const std::optional<ShareableScreenContent>& cachedContent() const { return m_cached; }

private:
    struct Outcome
    {
        std::optional<ShareableScreenContent> content;
        std::exception_ptr error;
    };
    struct Waiter
    {
        std::coroutine_handle<> handle;
        std::shared_ptr<Outcome>* outcome;
    };
    // Resumed directly by the request's end, so every waiter sees the outcome it waited for.
    struct OutcomeAwaiter
    {
        PlumoraScreenCaptureShareableContentCache* cache;
        quint64 generation;
        std::shared_ptr<Outcome> outcome;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            cache->m_waiters[generation].push_back({handle, &outcome});
        }
        std::shared_ptr<Outcome> await_resume() { return std::move(outcome); }
    };
    OutcomeAwaiter outcomeOf(quint64 generation) { return OutcomeAwaiter{this, generation, nullptr}; }
    QCoro::Task<ShareableScreenContent> request(quint64 generation);

    ScreenCaptureSource& m_source;
    std::optional<ShareableScreenContent> m_cached;
    // The request in flight, by generation; a forced refresh starts a new generation and
    // leaves the older request to its own caller.
    std::optional<quint64> m_pendingGeneration;
    quint64 m_nextGeneration = 1;
    std::map<quint64, std::vector<Waiter>> m_waiters;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace plumora
