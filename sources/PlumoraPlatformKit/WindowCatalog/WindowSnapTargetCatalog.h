#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraCore/Models/WindowSnapTarget.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

class ApplicationMonitor;
class WindowListSource;

// The window top edges the companion can stand on, kept up to date: the visible stretches of
// other programs' ordinary windows, scored by how recently their application was in front.
// Published as a set that can be read at any time and as change events. It refreshes when the
// window list or the frontmost application changes; it polls on the clock only in burst mode or
// while a recently frontmost application's relevance is still decaying, so an idle desktop
// wakes nothing. Main thread.
class WindowSnapTargetCatalog final : public QObject
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(const WindowSnapTargetChange&)>;

    static constexpr double pollInterval = 0.125;
    static constexpr double burstPollInterval = 0.016;

    struct Parts
    {
        std::int32_t ownProcessIdentifier;
        WindowListSource& windows;
        ApplicationMonitor& applications;
        Clock& clock;
    };

    explicit WindowSnapTargetCatalog(Parts parts, QObject* parent = nullptr);
    ~WindowSnapTargetCatalog() override;

    // In no particular order.
    std::vector<WindowSnapTarget> currentTargets() const;
    // `handler` receives one `added` per current target at once, then every change, until
    // `owner` is destroyed or the catalog stops.
    void deltas(QObject* owner, ChangeHandler handler);

    void start();
    // Ends the subscriptions and forgets the targets; counters, burst mode and the recently
    // frontmost applications stay.
    void stop();
    bool isRunning() const { return m_running; }
    void setBurstMode(bool active);
    bool isBurstActive() const { return m_burstActive; }
    void refreshNow();

    std::uint64_t pollCounter() const { return m_pollCounter; }
    // Whether a timed refresh is pending.
    bool isPolling() const { return m_pollTimer.isActive(); }

private:
    void refreshOnce();
    void scheduleNextPoll();
    void emitBootstrapReport(const std::vector<WindowSnapTarget>& targets,
                             std::optional<std::int32_t> frontmost);
    std::optional<std::int32_t> frontmostProcess() const;

    struct Subscriber
    {
        QPointer<QObject> owner;
        ChangeHandler handler;
    };

    std::int32_t m_ownProcessIdentifier;
    WindowListSource& m_windows;
    ApplicationMonitor& m_applications;
    Clock& m_clock;
    ClockTimer m_pollTimer;
    std::map<QString, WindowSnapTarget> m_currentSnapshot;
    std::map<std::int32_t, QDateTime> m_recentForeground;
    std::optional<std::int32_t> m_lastFrontmost;
    std::vector<Subscriber> m_subscribers;
    bool m_running = false;
    bool m_burstActive = false;
    bool m_bootstrapReportEmitted = false;
    std::uint64_t m_pollCounter = 0;
};

} // namespace plumora
