#pragma once

#include "PlumoraPlatformKit/Browser/BrowserTabSnapshotProvider.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

namespace plumora {

class Clock;

// The frontmost application and its focused window, as the frontmost application monitor read
// them.
struct FrontmostApplicationContext
{
    QString applicationName;
    std::optional<QString> bundleIdentifier;
    std::optional<std::int32_t> processIdentifier;
    // Exactly as the window says, untrimmed.
    std::optional<QString> focusedWindowTitle;
    std::optional<ContextScreenRect> focusedWindowFrame;

    bool operator==(const FrontmostApplicationContext&) const = default;
};

// Turns the frontmost application into a context snapshot with the active browser tab. A
// single capture of a browser can come back empty while the browser stays in front, so the
// engine keeps the last good tabs of the current browser process through up to `missThreshold`
// empty captures. Main thread; one capture runs at a time, the others wait their turn.
class BrowserAwarenessEngine final : public QObject
{
    Q_OBJECT

public:
    // Runs one capture's work off the main thread and resumes on it afterwards.
    using CaptureRunner = std::function<QCoro::Task<>(std::function<void()> work)>;
    // The running application behind the context, or nothing once its process has ended. Runs
    // where the capture runs.
    using ApplicationResolver =
        std::function<std::optional<BrowserApplication>(const FrontmostApplicationContext&)>;

    // A threshold below 2 counts as 1. Without a runner the capture runs in the caller's turn;
    // without a resolver a process counts as running while /proc lists it.
    BrowserAwarenessEngine(BrowserTabSnapshotProvider provider, int missThreshold, Clock& clock,
                           CaptureRunner runner = {}, ApplicationResolver resolver = {},
                           QObject* parent = nullptr);
    ~BrowserAwarenessEngine() override;

    int missThreshold() const { return m_missThreshold; }

    QCoro::Task<BrowserAwarenessCaptureResult> captureDetailedSnapshot(FrontmostApplicationContext context);

    // The capture of the supported browser behind `application` when the provider has no
    // observed context for it: the scripted and window-server transports alone.
    ObservedBrowserContext composeWithoutApplication(const FrontmostApplicationContext& context) const;

signals:
    void captureFinished();

private:
    struct CachedSignal
    {
        QString bundleIdentifier;
        std::int32_t processIdentifier = 0;
        std::vector<BrowserTabSnapshot> browserTabs;
        int consecutiveMisses = 0;
    };

    ObservedBrowserContext capture(const FrontmostApplicationContext& context) const;

    BrowserTabSnapshotProvider m_provider;
    int m_missThreshold;
    Clock& m_clock;
    CaptureRunner m_runner;
    ApplicationResolver m_resolver;
    std::optional<CachedSignal> m_cachedSignal;
    bool m_captureInFlight = false;
};

} // namespace plumora
