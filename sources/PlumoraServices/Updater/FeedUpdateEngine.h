#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Updater/UpdateEngine.h"
#include "PlumoraServices/Updater/UpdateFeed.h"
#include "PlumoraServices/Updater/UpdateInstallation.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QBuffer;
class QFile;
class QNetworkAccessManager;

namespace plumora {

class BoundedDownload;

// Our update engine: reads the release feed over https, and where the install is the user's own
// downloads the artifact within the feed's length, checks its Ed25519 signature over the exact
// bytes before anything is unpacked, unpacks it into a fresh version folder, and switches
// `current` to it when told to (or when the program quits). The relaunch ends the event loop;
// finishAtExit() then replaces the process with the new version's launcher. An install it may
// not write (package-managed, read-only, a development build) only announces what it finds.
class FeedUpdateEngine : public UpdateEngine
{
    Q_OBJECT

public:
    struct Settings
    {
        QUrl feedUrl;
        QByteArray publicKey; // raw 32-byte Ed25519 key
        std::int64_t runningBuild = 0;
        UpdateInstallation installation =
            UpdateInstallation::announceOnly(UpdateInstallKind::developmentBuild);
        Duration firstCheckDelay = std::chrono::minutes(1);
        Duration checkInterval = std::chrono::hours(24);
        Duration stallTimeout = std::chrono::seconds(30);
        // The end of a download however steadily bytes arrive: a feed is a few kilobytes, and
        // the largest artifact allowed (1 GiB) crosses a 1 Mbit/s line in under three hours.
        Duration feedDeadline = std::chrono::minutes(2);
        Duration artifactDeadline = std::chrono::hours(3);
        std::int64_t maxFeedBytes = 64 * 1024;
        std::int64_t maxArtifactBytes = std::int64_t(1) << 30;
        // Tests only: lets plain http reach this machine's loopback servers.
        bool allowLoopbackHttp = false;
        // Ends the event loop for a relaunch; QCoreApplication::quit() when not set.
        std::function<void()> requestQuit;
    };

    // What the engine is doing, for logs and progress.
    enum class Stage { checking, downloading, verifying, installed, switched, relaunching };
    Q_ENUM(Stage)

    FeedUpdateEngine(Clock& clock, UpdateEngineDelegate& delegate, Settings settings,
                     QObject* parent = nullptr);
    ~FeedUpdateEngine() override;

    std::optional<QString> start() override;
    void checkForUpdates() override;
    bool canCheckForUpdates() const override { return !m_busy && !m_relaunchRequested; }

    // Called once the event loop has ended. Switches to an installed version that waited for the
    // quit, and after a relaunch request replaces this process with the launcher, passing
    // `arguments` on (the first is the program). Returns only when there is nothing to do or
    // the exec failed.
    void finishAtExit(const QStringList& arguments);
    bool relaunchRequested() const { return m_relaunchRequested; }
    const Settings& settings() const { return m_settings; }

signals:
    void stageReached(plumora::FeedUpdateEngine::Stage stage);

private:
    void scheduledCheck();
    void runCycle();
    void feedArrived(const std::optional<UpdateError>& error);
    void artifactArrived(const std::optional<UpdateError>& error);
    void artifactInstalled(const std::optional<UpdateError>& error);
    void offerInstall();
    void installNow();
    void relaunch();
    void abortCycle(const UpdateError& error);
    void setBusy(bool busy);
    void dropDownload();
    QString feedSequencePath() const;
    void rememberFeedSequence(std::int64_t sequence);

    Clock& m_clock;
    UpdateEngineDelegate& m_delegate;
    Settings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
    ClockTimer m_schedule;
    bool m_started = false;
    bool m_busy = false;
    std::unique_ptr<QBuffer> m_feedBuffer;
    std::unique_ptr<QFile> m_artifactFile;
    BoundedDownload* m_download = nullptr;
    std::optional<UpdateFeedRelease> m_release;
    // The newer version installed beside the running one, waiting to be switched to.
    std::optional<UpdateFeedRelease> m_ready;
    bool m_switchAtQuit = false;
    bool m_relaunchRequested = false;
    // The highest feed sequence read; kept in the install folder where it is ours to write, so
    // a replayed older feed is refused after a restart too.
    std::int64_t m_newestFeedSequence = 0;
};

} // namespace plumora
