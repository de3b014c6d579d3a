#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Updater/UpdaterLogging.h"

namespace plumora {

namespace {

bool isBlankHostFact(const std::optional<QString>& value)
{
    return !value || value->trimmed().isEmpty();
}

} // namespace

PlumoraUpdater::PlumoraUpdater(Clock& clock, const HostFacts& facts, const EngineFactory& makeEngine,
                               PlumoraDiagnosticsStore* journal, QObject* parent)
    : QObject(parent), m_clock(clock), m_journal(journal),
      m_hostSupport(resolveHostSupport(facts.environment, facts.bundleIdentifier, facts.buildVersion,
                                       facts.feedURL, facts.publicEDKey)),
      m_quietPollTimer(clock)
{
    if (!m_hostSupport.isAvailable()) {
        qCInfo(lcUpdater) << "updates unavailable:" << *m_hostSupport.unavailableMessage;
        return;
    }
    m_engine = makeEngine(*this);
    if (!m_engine)
        return;
    setCanCheckForUpdates(m_engine->canCheckForUpdates());
    connect(m_engine.get(), &UpdateEngine::canCheckForUpdatesChanged, this,
            &PlumoraUpdater::setCanCheckForUpdates);
}

PlumoraUpdater::~PlumoraUpdater()
{
    // The engine may still call back while it is torn down; the updater is half gone by then.
    if (m_engine)
        m_engine->disconnect(this);
    m_engine.reset();
}

PlumoraUpdater::HostSupport PlumoraUpdater::resolveHostSupport(const QHash<QString, QString>& environment,
                                                               const std::optional<QString>& bundleIdentifier,
                                                               const std::optional<QString>& buildVersion,
                                                               const std::optional<QString>& feedURL,
                                                               const std::optional<QString>& publicEDKey)
{
    if (environment.value(QStringLiteral("PLUMORA_DISABLE_UPDATER")) == QLatin1String("1"))
        return HostSupport::unavailable(
            QStringLiteral("Updates are disabled for this local performance run."));
    if (isBlankHostFact(bundleIdentifier))
        return HostSupport::unavailable(QStringLiteral(
            "Updates are unavailable in local development runs without an application bundle."));
    if (isBlankHostFact(buildVersion))
        return HostSupport::unavailable(
            QStringLiteral("Updates are unavailable because this host bundle has no build version."));
    if (isBlankHostFact(feedURL))
        return HostSupport::unavailable(
            QStringLiteral("Updates are unavailable because this host bundle has no update feed URL."));
    if (isBlankHostFact(publicEDKey))
        return HostSupport::unavailable(
            QStringLiteral("Updates are unavailable because this host bundle has no update public key."));
    return HostSupport::available();
}

QString PlumoraUpdater::resolveVersion(const UpdateItem& item)
{
    if (const QString display = item.displayVersion.trimmed(); !display.isEmpty())
        return display;
    if (const QString build = item.version.trimmed(); !build.isEmpty())
        return build;
    return QStringLiteral("new release");
}

void PlumoraUpdater::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_hostSupport.isAvailable() || !m_engine)
        return;
    if (const std::optional<QString> failure = m_engine->start()) {
        qCWarning(lcUpdater) << "the updater failed to start:" << *failure;
        publish(
            PlumoraUpdateAvailability::error(QStringLiteral("Updater failed to start: ") + *failure, false));
    }
}

void PlumoraUpdater::checkForUpdates()
{
    if (!m_hostSupport.isAvailable()) {
        m_pendingCheckIsUserInitiated = true;
        publish(PlumoraUpdateAvailability::error(*m_hostSupport.unavailableMessage, true));
        return;
    }
    if (!m_engine)
        return;
    m_pendingCheckIsUserInitiated = true;
    publish(PlumoraUpdateAvailability::checking(true));
    m_engine->checkForUpdates();
}

void PlumoraUpdater::installNowAndRelaunch()
{
    stopQuietPoll();
    // Taken out before it runs: the block may hand over a new one.
    if (std::function<void()> block = std::exchange(m_immediateInstallHandler, nullptr))
        block();
}

void PlumoraUpdater::proceedWithDeferredRelaunch()
{
    stopQuietPoll();
    if (std::function<void()> block = std::exchange(m_deferredRelaunchBlock, nullptr))
        block();
}

void PlumoraUpdater::updateFound(const UpdateItem& item)
{
    m_pendingCheckIsUserInitiated = false;
    publish(PlumoraUpdateAvailability::available(resolveVersion(item)));
}

void PlumoraUpdater::noUpdateFound()
{
    const bool userInitiated = m_availability.kind == PlumoraUpdateAvailability::Kind::checking
                                   ? m_availability.userInitiated
                                   : m_pendingCheckIsUserInitiated;
    m_pendingCheckIsUserInitiated = false;
    publish(PlumoraUpdateAvailability::noUpdate(userInitiated));
}

void PlumoraUpdater::updateAborted(const UpdateError& error)
{
    qCInfo(lcUpdater) << "update cycle ended:" << int(error.code) << error.message;
    if (!error.isNoUpdate() && (m_immediateInstallHandler || m_deferredRelaunchBlock)) {
        m_immediateInstallHandler = nullptr;
        m_deferredRelaunchBlock = nullptr;
        stopQuietPoll();
        m_pendingCheckIsUserInitiated = false;
        publish(PlumoraUpdateAvailability::error(error.message, false));
        return;
    }
    if (m_availability.kind == PlumoraUpdateAvailability::Kind::checking) {
        const bool userInitiated = m_availability.userInitiated;
        m_pendingCheckIsUserInitiated = false;
        publish(PlumoraUpdateAvailability::error(error.message, userInitiated));
    }
}

bool PlumoraUpdater::willInstallOnQuit(const UpdateItem& item, std::function<void()> installNow)
{
    m_immediateInstallHandler = std::move(installNow);
    publish(PlumoraUpdateAvailability::readyToInstall(resolveVersion(item)));
    startQuietPoll();
    return true;
}

bool PlumoraUpdater::shouldPostponeRelaunch(const UpdateItem&, std::function<void()> relaunch)
{
    if (!m_isQuietMoment)
        return false;
    if (m_isQuietMoment())
        return false;
    m_deferredRelaunchBlock = std::move(relaunch);
    startQuietPoll();
    return true;
}

void PlumoraUpdater::willRelaunch()
{
    m_immediateInstallHandler = nullptr;
    m_deferredRelaunchBlock = nullptr;
    stopQuietPoll();
}

void PlumoraUpdater::publish(PlumoraUpdateAvailability availability)
{
    m_availability = std::move(availability);
    emit availabilityChanged(m_availability);
}

void PlumoraUpdater::setCanCheckForUpdates(bool canCheck)
{
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    emit canCheckForUpdatesChanged(canCheck);
}

void PlumoraUpdater::startQuietPoll()
{
    m_quietPollTimer.startRepeating(quietPollInterval, [this] { quietPollDidTick(); });
}

void PlumoraUpdater::stopQuietPoll()
{
    m_quietPollTimer.stop();
}

void PlumoraUpdater::quietPollDidTick()
{
    if (!m_deferredRelaunchBlock && !m_immediateInstallHandler) {
        stopQuietPoll();
        return;
    }
    if (!m_isQuietMoment || !m_isQuietMoment())
        return;
    if (m_journal)
        m_journal->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
                          QStringLiteral("update_auto_relaunch"));
    if (m_deferredRelaunchBlock)
        proceedWithDeferredRelaunch();
    else
        installNowAndRelaunch();
}

} // namespace plumora
