#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Updater/PlumoraUpdateAvailability.h"
#include "PlumoraServices/Updater/UpdateEngine.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

class PlumoraDiagnosticsStore;

// Keeps the installed application current. It decides once whether this host can update, starts
// the engine's schedule, takes the user's checks, publishes its state, and holds the engine's
// install and relaunch until the owner's quiet moment, polling for it every 30 seconds while one
// is held. Main thread only.
class PlumoraUpdater : public QObject, public UpdateEngineDelegate
{
    Q_OBJECT
    Q_PROPERTY(plumora::PlumoraUpdateAvailability availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    // Whether this host can update at all; decided at construction, never changed.
    struct HostSupport
    {
        std::optional<QString> unavailableMessage; // none: available

        static HostSupport available() { return {}; }
        static HostSupport unavailable(QString message) { return {std::move(message)}; }
        bool isAvailable() const { return !unavailableMessage.has_value(); }
        bool operator==(const HostSupport&) const = default;
    };

    // What the host support is decided from: the process environment and the build's facts.
    struct HostFacts
    {
        QHash<QString, QString> environment;
        std::optional<QString> bundleIdentifier;
        std::optional<QString> buildVersion;
        std::optional<QString> feedURL;
        std::optional<QString> publicEDKey;
    };

    // Builds the engine, with this updater as its delegate; called only when the host can update.
    using EngineFactory = std::function<std::unique_ptr<UpdateEngine>(UpdateEngineDelegate& delegate)>;

    static constexpr Duration quietPollInterval = std::chrono::seconds(30);

    // `journal` (may be null) records the automatic relaunch; it must outlive the updater.
    PlumoraUpdater(Clock& clock, const HostFacts& facts, const EngineFactory& makeEngine,
                   PlumoraDiagnosticsStore* journal = nullptr, QObject* parent = nullptr);
    ~PlumoraUpdater() override;

    static HostSupport resolveHostSupport(const QHash<QString, QString>& environment,
                                          const std::optional<QString>& bundleIdentifier,
                                          const std::optional<QString>& buildVersion,
                                          const std::optional<QString>& feedURL,
                                          const std::optional<QString>& publicEDKey);
    // The version text shown for a release: its display version, else its build, else
    // "new release".
    static QString resolveVersion(const UpdateItem& item);

    // Starts the engine's schedule once; later calls do nothing.
    void start();
    // A check the user asked for.
    void checkForUpdates();
    // Runs the held install now (the update-ready banner, or the quiet poll).
    void installNowAndRelaunch();

    // The owner's quiet-moment predicate; asked on the main thread, must not block.
    void setIsQuietMoment(std::function<bool()> predicate) { m_isQuietMoment = std::move(predicate); }

    PlumoraUpdateAvailability availability() const { return m_availability; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    const HostSupport& hostSupport() const { return m_hostSupport; }
    bool isQuietPollRunning() const { return m_quietPollTimer.isActive(); }

    // The engine's callbacks.
    void updateFound(const UpdateItem& item) override;
    void noUpdateFound() override;
    void updateAborted(const UpdateError& error) override;
    bool willInstallOnQuit(const UpdateItem& item, std::function<void()> installNow) override;
    bool shouldPostponeRelaunch(const UpdateItem& item, std::function<void()> relaunch) override;
    void willRelaunch() override;

signals:
    // Sent on every publication, also when the value repeats: each one is news to the owner.
    void availabilityChanged(const plumora::PlumoraUpdateAvailability& availability);
    void canCheckForUpdatesChanged(bool canCheck);

private:
    void publish(PlumoraUpdateAvailability availability);
    void setCanCheckForUpdates(bool canCheck);
    void startQuietPoll();
    void stopQuietPoll();
    void quietPollDidTick();
    void proceedWithDeferredRelaunch();

    Clock& m_clock;
    PlumoraDiagnosticsStore* m_journal;
    PlumoraUpdateAvailability m_availability;
    bool m_canCheckForUpdates = false;
    std::function<bool()> m_isQuietMoment;
    HostSupport m_hostSupport;
    std::unique_ptr<UpdateEngine> m_engine;
    bool m_started = false;
    bool m_pendingCheckIsUserInitiated = false;
    std::function<void()> m_deferredRelaunchBlock;
    std::function<void()> m_immediateInstallHandler;
    ClockTimer m_quietPollTimer;
};

} // namespace plumora
