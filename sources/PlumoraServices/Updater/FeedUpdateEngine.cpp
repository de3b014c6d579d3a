#include "PlumoraServices/Updater/FeedUpdateEngine.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraServices/Updater/BoundedDownload.h"
#include "PlumoraServices/Updater/UpdateArchiveExtractor.h"
#include "PlumoraServices/Updater/UpdateSignature.h"
#include "PlumoraServices/Updater/UpdaterLogging.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace plumora {

namespace {

// Runs on a worker: nothing here touches the engine. The archive is unpacked from the very
// bytes the signature was checked over, never read again from the file.
std::optional<UpdateError> installArtifactOnWorker(const UpdateInstallation& installation,
                                                   const QString& downloadPath,
                                                   const UpdateFeedRelease& release,
                                                   const QByteArray& publicKey)
{
    const QString unpacked = installation.stagingPath(QStringLiteral("unpacked-%1").arg(release.build));
    QFile file(downloadPath);
    try {
        if (!file.open(QIODevice::ReadOnly) || file.size() != release.length)
            throw UpdateFailure(UpdateErrorCode::lengthMismatch,
                                QStringLiteral("The update's size is not the size announced."));
        const uchar* mapped = file.map(0, file.size(), QFileDevice::MapPrivateOption);
        if (!mapped)
            throw UpdateFailure(UpdateErrorCode::installFailed,
                                QStringLiteral("The update could not be read."));
        const QByteArrayView bytes(reinterpret_cast<const char*>(mapped), file.size());
        if (!UpdateSignature::verify(bytes, release.signature, publicKey))
            throw UpdateFailure(UpdateErrorCode::badSignature,
                                QStringLiteral("The update's signature is not valid."));
        UpdateArchiveExtractor::extract(bytes, unpacked);
        UpdateInstallation::checkVersionFolder(unpacked, release.build);
        installation.installVersion(unpacked, release.build);
        file.close();
        QFile::remove(downloadPath);
        return std::nullopt;
    } catch (const UpdateFailure& failure) {
        file.close();
        QDir(unpacked).removeRecursively();
        QFile::remove(downloadPath);
        return failure.error();
    }
}

} // namespace

FeedUpdateEngine::FeedUpdateEngine(Clock& clock, UpdateEngineDelegate& delegate, Settings settings,
                                   QObject* parent)
    : UpdateEngine(parent), m_clock(clock), m_delegate(delegate), m_settings(std::move(settings)),
      m_network(std::make_unique<QNetworkAccessManager>()), m_schedule(clock)
{
}

FeedUpdateEngine::~FeedUpdateEngine()
{
    dropDownload();
}

std::optional<QString> FeedUpdateEngine::start()
{
    if (m_started)
        return std::nullopt;
    if (m_settings.publicKey.size() != 32)
        return QStringLiteral("the update public key is not a valid Ed25519 key");
    if (!isAcceptableUpdateAddress(m_settings.feedUrl, m_settings.allowLoopbackHttp))
        return QStringLiteral("the update feed address is not a secure (https) address");
    if (m_settings.installation.canInstall()) {
        try {
            m_settings.installation.prepare();
            m_settings.installation.pruneVersions(m_settings.runningBuild);
            QFile stored(feedSequencePath());
            if (stored.open(QIODevice::ReadOnly))
                m_newestFeedSequence = std::max<std::int64_t>(0, stored.readAll().trimmed().toLongLong());
        } catch (const IoError& error) {
            return QStringLiteral("the install folder cannot be prepared: %1")
                .arg(QString::fromUtf8(error.what()));
        }
    }
    m_started = true;
    m_schedule.start(m_settings.firstCheckDelay, [this] { scheduledCheck(); });
    return std::nullopt;
}

void FeedUpdateEngine::checkForUpdates()
{
    runCycle();
}

void FeedUpdateEngine::scheduledCheck()
{
    m_schedule.start(m_settings.checkInterval, [this] { scheduledCheck(); });
    runCycle();
}

void FeedUpdateEngine::runCycle()
{
    if (!canCheckForUpdates())
        return;
    setBusy(true);
    emit stageReached(Stage::checking);
    m_feedBuffer = std::make_unique<QBuffer>();
    m_feedBuffer->open(QIODevice::WriteOnly);
    m_download = new BoundedDownload(m_clock, *m_network, m_settings.feedUrl,
                                     {.maxBytes = m_settings.maxFeedBytes,
                                      .exactLength = std::nullopt,
                                      .stallTimeout = m_settings.stallTimeout,
                                      .deadline = m_settings.feedDeadline,
                                      .allowLoopbackHttp = m_settings.allowLoopbackHttp},
                                     *m_feedBuffer, this);
    m_download->start([this](const std::optional<UpdateError>& error) { feedArrived(error); });
}

void FeedUpdateEngine::dropDownload()
{
    if (m_download) {
        // It may be the sender of the completion that is running now.
        m_download->deleteLater();
        m_download = nullptr;
    }
}

QString FeedUpdateEngine::feedSequencePath() const
{
    return m_settings.installation.root() + QStringLiteral("/feed-sequence");
}

void FeedUpdateEngine::rememberFeedSequence(std::int64_t sequence)
{
    if (sequence <= m_newestFeedSequence)
        return;
    m_newestFeedSequence = sequence;
    if (!m_settings.installation.canInstall())
        return;
    if (const std::optional<IoError> failure =
            writeFileAtomically(feedSequencePath(), QByteArray::number(sequence)))
        qCWarning(lcUpdater) << "the feed sequence could not be kept:" << failure->what();
}

void FeedUpdateEngine::feedArrived(const std::optional<UpdateError>& error)
{
    dropDownload();
    const QByteArray document = m_feedBuffer ? m_feedBuffer->data() : QByteArray();
    m_feedBuffer.reset();
    if (error) {
        abortCycle(*error);
        return;
    }
    try {
        m_release = decodeUpdateFeed(document, m_settings.feedUrl,
                                     {.maxArtifactBytes = m_settings.maxArtifactBytes,
                                      .allowLoopbackHttp = m_settings.allowLoopbackHttp},
                                     {.publicKey = m_settings.publicKey,
                                      .now = m_clock.now(),
                                      .newestSequenceRead = m_newestFeedSequence});
    } catch (const UpdateFailure& failure) {
        abortCycle(failure.error());
        return;
    }
    rememberFeedSequence(m_release->sequence);
    if (m_release->build <= m_settings.runningBuild) {
        m_release.reset();
        setBusy(false);
        m_delegate.noUpdateFound();
        return;
    }
    m_delegate.updateFound(m_release->item());
    if (!m_settings.installation.canInstall()) {
        m_release.reset();
        setBusy(false);
        return;
    }
    // Already unpacked (or switched to) by an earlier cycle: offer it again, fetch nothing.
    if ((m_ready && m_ready->build == m_release->build) ||
        m_settings.installation.currentBuild() == m_release->build) {
        m_ready = m_release;
        m_release.reset();
        setBusy(false);
        offerInstall();
        return;
    }
    m_artifactFile = std::make_unique<QFile>(
        m_settings.installation.stagingPath(QStringLiteral("download-%1").arg(m_release->build)));
    if (!m_artifactFile->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_artifactFile.reset();
        abortCycle({.code = UpdateErrorCode::installFailed,
                    .message = QStringLiteral("The update could not be stored.")});
        return;
    }
    emit stageReached(Stage::downloading);
    m_download = new BoundedDownload(m_clock, *m_network, m_release->artifactUrl,
                                     {.maxBytes = m_release->length,
                                      .exactLength = m_release->length,
                                      .stallTimeout = m_settings.stallTimeout,
                                      .deadline = m_settings.artifactDeadline,
                                      .allowLoopbackHttp = m_settings.allowLoopbackHttp},
                                     *m_artifactFile, this);
    m_download->start([this](const std::optional<UpdateError>& error) { artifactArrived(error); });
}

void FeedUpdateEngine::artifactArrived(const std::optional<UpdateError>& error)
{
    dropDownload();
    const QString path = m_artifactFile->fileName();
    const bool flushed = m_artifactFile->flush();
    m_artifactFile->close();
    m_artifactFile.reset();
    if (error || !flushed) {
        QFile::remove(path);
        abortCycle(error.value_or(UpdateError{.code = UpdateErrorCode::installFailed,
                                              .message = QStringLiteral("The update could not be stored.")}));
        return;
    }
    emit stageReached(Stage::verifying);
    auto* watcher = new QFutureWatcher<std::optional<UpdateError>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        artifactInstalled(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(installArtifactOnWorker, m_settings.installation, path, *m_release,
                                         m_settings.publicKey));
}

void FeedUpdateEngine::artifactInstalled(const std::optional<UpdateError>& error)
{
    if (error) {
        m_release.reset();
        abortCycle(*error);
        return;
    }
    m_ready = std::exchange(m_release, std::nullopt);
    setBusy(false);
    offerInstall();
}

void FeedUpdateEngine::offerInstall()
{
    emit stageReached(Stage::installed);
    // Until the install-now runs, the switch happens when the program quits.
    m_switchAtQuit = true;
    m_delegate.willInstallOnQuit(m_ready->item(), [guard = QPointer<FeedUpdateEngine>(this)] {
        if (guard)
            guard->installNow();
    });
}

void FeedUpdateEngine::installNow()
{
    if (!m_ready || m_relaunchRequested)
        return;
    try {
        m_settings.installation.switchCurrent(m_ready->build);
    } catch (const UpdateFailure& failure) {
        m_ready.reset();
        m_switchAtQuit = false;
        m_delegate.updateAborted(failure.error());
        return;
    }
    m_switchAtQuit = false;
    emit stageReached(Stage::switched);
    const bool postponed =
        m_delegate.shouldPostponeRelaunch(m_ready->item(), [guard = QPointer<FeedUpdateEngine>(this)] {
            if (guard)
                guard->relaunch();
        });
    if (!postponed)
        relaunch();
}

void FeedUpdateEngine::relaunch()
{
    if (m_relaunchRequested)
        return;
    m_delegate.willRelaunch();
    const bool could = canCheckForUpdates();
    m_relaunchRequested = true;
    if (could)
        emit canCheckForUpdatesChanged(false);
    emit stageReached(Stage::relaunching);
    if (m_settings.requestQuit)
        m_settings.requestQuit();
    else
        QCoreApplication::quit();
}

void FeedUpdateEngine::finishAtExit(const QStringList& arguments)
{
    if (m_switchAtQuit && m_ready) {
        try {
            m_settings.installation.switchCurrent(m_ready->build);
            m_switchAtQuit = false;
        } catch (const UpdateFailure& failure) {
            qCWarning(lcUpdater) << "the update could not be switched to at quit:" << failure.error().message;
        }
    }
    if (!m_relaunchRequested)
        return;
    const QByteArray program = QFile::encodeName(m_settings.installation.launcherPath());
    std::vector<QByteArray> storage{program};
    for (qsizetype i = 1; i < arguments.size(); ++i)
        storage.push_back(arguments[i].toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.constData(), argv.data());
    qCWarning(lcUpdater) << "the relaunch failed:" << std::strerror(errno);
}

void FeedUpdateEngine::abortCycle(const UpdateError& error)
{
    setBusy(false);
    m_delegate.updateAborted(error);
}

void FeedUpdateEngine::setBusy(bool busy)
{
    const bool could = canCheckForUpdates();
    m_busy = busy;
    if (could != canCheckForUpdates())
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}

} // namespace plumora
