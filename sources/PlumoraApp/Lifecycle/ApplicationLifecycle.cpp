#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"

#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecoveryMessage.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <qcoro/qcorotask.h>

namespace plumora {

namespace {

const QString kLifecycleCategory = QStringLiteral("lifecycle");
const QString kBootstrapCategory = QStringLiteral("bootstrap");

// What error reporting is told of a failed pack load: a code, never the text, which names
// folders under the user's home.
QString packLoadFailureReason(const std::exception& error)
{
    if (dynamic_cast<const CompanionLibraryError*>(&error))
        return QStringLiteral("packFolderUnavailable");
    if (dynamic_cast<const IoError*>(&error))
        return QStringLiteral("packFolderUnreadable");
    if (dynamic_cast<const DecodeError*>(&error))
        return QStringLiteral("packMalformed");
    return QStringLiteral("unknown");
}

QString packSkipReason(const CompanionPackSkip& skipped)
{
    if (skipped.catalogMissing)
        return QStringLiteral("packCatalogMissing");
    if (!skipped.kind)
        return QStringLiteral("packManifestMissing");
    switch (*skipped.kind) {
    case CompanionPackError::Kind::unreadable:
        return QStringLiteral("packFileUnreadable");
    case CompanionPackError::Kind::notAFile:
        return QStringLiteral("packFileNotAFile");
    case CompanionPackError::Kind::tooLarge:
        return QStringLiteral("packFileTooLarge");
    case CompanionPackError::Kind::outsidePack:
        return QStringLiteral("packFileOutsidePack");
    case CompanionPackError::Kind::malformed:
        return QStringLiteral("packMalformed");
    }
    return QStringLiteral("unknown");
}

} // namespace

ApplicationLifecycle::ApplicationLifecycle(ApplicationLifecycleServices services, AppStatusModel& status,
                                           AppSettingsModel& settings, BootstrapPorts ports, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_status(status), m_settings(settings), m_ports(ports)
{
    Q_ASSERT(m_services.quietMoment);
}

ApplicationLifecycle::~ApplicationLifecycle()
{
    // First of the model's teardown: the bootstrap task must not resume into parts going away.
    m_bootstrapTask.cancel();
}

void ApplicationLifecycle::record(PlumoraDiagnosticsLogLevel level, const QString& category,
                                  const QString& message, const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_services.diagnostics)
        m_services.diagnostics->record(level, category, message, metadata);
}

void ApplicationLifecycle::bootstrap()
{
    if (m_ports.launchAtLogin) {
        m_ports.launchAtLogin->refreshLaunchAtLoginState();
        m_ports.launchAtLogin->registerLaunchAtLoginIfFirstRun();
    }
    m_status.setDiagnosticsRecoveryMessage(std::nullopt);
    openDiagnosticsSession();
    startUpdater();
    startAnalytics();
    capturePermissionStatuses();
    if (m_ports.desktop)
        m_ports.desktop->refreshWalkablePlatforms();
    if (m_ports.account)
        m_ports.account->hydratePersistedSessionForOptimisticLaunch();
    if (m_ports.engagement)
        m_ports.engagement->recordAppActive(m_services.clock.now());
    loadCompanionPacks();
    // Someone signed out meets the companion picker first.
    const bool pickerPresented =
        m_ports.companionPicker && m_ports.companionPicker->maybePresentPreAuthOnboardingCompanionSelection();

    m_bootstrapTask.cancel();
    const GenerationCounter::Value generation = m_bootstrapGeneration.advance();
    m_bootstrapTask = startTask(m_services.clock, this, QStringLiteral("bootstrap"),
                                [this, generation, pickerPresented](TaskContext context) {
                                    return runBootstrapTask(context, generation, pickerPresented);
                                });
    // A task whose steps all ran at once has finished and is nothing to hold.
    if (m_bootstrapTask.isFinished())
        m_bootstrapTask = {};

    startDesktopLoops();
    if (m_ports.meetingPresence)
        m_ports.meetingPresence->startMeetingPresence();
    record(PlumoraDiagnosticsLogLevel::info, kLifecycleCategory, QStringLiteral("Bootstrap finished"));
}

void ApplicationLifecycle::openDiagnosticsSession()
{
    if (!m_services.diagnostics)
        return;
    try {
        const std::optional<PlumoraDiagnosticsRecoverySummary> summary =
            m_services.diagnostics->startSession();
        if (summary) {
            m_status.setDiagnosticsRecoveryMessage(diagnosticsRecoveryMessage(*summary));
            record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("diagnostics"),
                   QStringLiteral("Recovered diagnostics from a previous unexpected exit"),
                   DiagnosticsMetadata{{QStringLiteral("previousSessionID"), summary->previousSessionID},
                                       {QStringLiteral("copiedCrashReportCount"),
                                        QString::number(summary->copiedCrashReportNames.size())}});
        }
        record(PlumoraDiagnosticsLogLevel::info, kLifecycleCategory, QStringLiteral("Bootstrap started"));
    } catch (const IoError&) {
        m_status.setDiagnosticsRecoveryMessage(
            QStringLiteral("Fablewisp couldn't prepare the diagnostics folder."));
    }
}

void ApplicationLifecycle::startUpdater()
{
    if (!m_services.updater)
        return;
    // Held weakly: the updater may ask after the model has gone, and then it is never quiet.
    QPointer<ApplicationLifecycle> self(this);
    m_services.updater->setIsQuietMoment(
        [self] { return self && !self->m_services.quietMoment->userIsBusy(); });
    m_services.updater->start();
}

void ApplicationLifecycle::startAnalytics()
{
    if (!m_services.analytics || m_settings.featureFlags().analytics != PlumoraFeatureAvailability::enabled)
        return;
    m_services.analytics->setup();
    if (m_postHogFeatureFlagsObserver)
        return;
    QPointer<ApplicationLifecycle> self(this);
    m_postHogFeatureFlagsObserver =
        std::make_unique<FeatureFlagsObserver>(m_services.analytics->addFeatureFlagsObserver([self] {
            if (self && self->m_ports.featureFlags)
                self->m_ports.featureFlags->applyPostHogFeatureFlagOverrides();
        }));
    if (m_ports.featureFlags)
        m_ports.featureFlags->applyPostHogFeatureFlagOverrides();
}

void ApplicationLifecycle::loadCompanionPacks()
{
    std::vector<CompanionPack> loaded;
    try {
        const CompanionLibrary library(m_services.paths);
        library.ensureDropInPackFolderExists();
        CompanionPackLoadResult result = library.loadPacksReportingSkipped();
        loaded = std::move(result.packs);
        recordSkippedPacks(result.skipped);
    } catch (const std::exception& error) {
        const QString description = QString::fromUtf8(error.what());
        m_status.setStatusMessage(QStringLiteral("Failed to load companion packs: ") + description);
        const QString message = QStringLiteral("Failed to load companion packs");
        record(PlumoraDiagnosticsLogLevel::error, kBootstrapCategory, message,
               DiagnosticsMetadata{{QString::fromLatin1(packLoadFailureKey), packLoadFailureReason(error)}});
        if (m_services.diagnostics)
            m_services.diagnostics->recordLocalOnly(
                PlumoraDiagnosticsLogLevel::error, kBootstrapCategory, message,
                DiagnosticsMetadata{{QStringLiteral("error"), description}});
        return;
    }

    // Without the packs' owner there is no availability policy to apply: every loaded pack counts.
    const std::vector<CompanionPack> available =
        m_ports.packs ? m_ports.packs->applyLoadedPacks(loaded) : loaded;
    const bool unlocked = !m_ports.access || m_ports.access->companionFeaturesUnlocked();
    if (unlocked) {
        if (m_ports.packs)
            m_ports.packs->selectInitialPack(available);
    } else {
        if (m_ports.packs)
            m_ports.packs->clearSelectedPack();
        m_ports.access->showHomeIfActiveMenuTabHidden();
    }
    m_status.setStatusMessage(available.empty()
                                  ? QStringLiteral("No enabled companion packs are available")
                                  : QStringLiteral("Loaded %1 companion pack(s)").arg(available.size()));
    record(PlumoraDiagnosticsLogLevel::info, kBootstrapCategory, QStringLiteral("Loaded companion packs"),
           DiagnosticsMetadata{{QStringLiteral("packCount"), QString::number(available.size())}});
}

void ApplicationLifecycle::recordSkippedPacks(const std::vector<CompanionPackSkip>& skipped)
{
    // A pack author learns which folder was passed over and why; error reporting learns only the
    // code, since the folder and the reason name paths under the user's home.
    const QString message = QStringLiteral("Skipped a companion pack");
    for (const CompanionPackSkip& each : skipped) {
        record(PlumoraDiagnosticsLogLevel::warning, kBootstrapCategory, message,
               DiagnosticsMetadata{{QString::fromLatin1(packLoadFailureKey), packSkipReason(each)}});
        if (m_services.diagnostics)
            m_services.diagnostics->recordLocalOnly(
                PlumoraDiagnosticsLogLevel::warning, kBootstrapCategory, message,
                DiagnosticsMetadata{{QStringLiteral("folder"), each.folder},
                                    {QStringLiteral("error"), QString::fromStdString(each.reason)}});
    }
}

void ApplicationLifecycle::startDesktopLoops()
{
    if (!m_ports.desktop)
        return;
    m_ports.desktop->startContextMonitoring();
    m_ports.desktop->startBrowserAwarenessMonitoring();
    m_ports.desktop->startDesktopRoaming();
    m_ports.desktop->startNotchPresenceLoop();
    m_ports.desktop->startSpatialCatalog();
    m_ports.desktop->startRenderClock();
}

void ApplicationLifecycle::stopMeetingPresence()
{
    if (m_ports.meetingPresence)
        m_ports.meetingPresence->stopMeetingPresence();
}

QCoro::Task<> ApplicationLifecycle::runBootstrapTask(TaskContext context, GenerationCounter::Value generation,
                                                     bool pickerPresented)
{
    // After every await the context is asked first: once it is cancelled this part may be gone,
    // and nothing of it is touched.
    const auto stillCurrent = [this, &context, generation] {
        return !context.isCancelled() && m_bootstrapGeneration.isCurrent(generation);
    };
    const BootstrapPorts ports = m_ports;
    if (ports.account)
        co_await ports.account->loadCurrentProfile();
    if (!stillCurrent())
        co_return;
    if (ports.onboarding) {
        ports.onboarding->maybeStartDevOnboardingReplayAfterProfileLoad();
        // The loaded profile may have turned out signed out: the picker first, else the form.
        if (!pickerPresented && !(ports.companionPicker &&
                                  ports.companionPicker->maybePresentPreAuthOnboardingCompanionSelection()))
            ports.onboarding->maybePresentOnboardingSignInAfterProfileLoad();
    }
    if (ports.care)
        ports.care->startCareDecayLoop();
    if (ports.desktop)
        co_await ports.desktop->refreshContext(false);
    if (!context.isCancelled() && m_bootstrapGeneration.isCurrent(generation))
        m_bootstrapTask = {};
}

bool ApplicationLifecycle::preAuthCompanionSelectionActive() const
{
    return m_ports.onboarding && m_ports.onboarding->preAuthCompanionSelectionActive();
}

void ApplicationLifecycle::tickCareDecay(const QDateTime& now)
{
    if (m_ports.care)
        m_ports.care->tickCareDecay(now);
}

void ApplicationLifecycle::capturePermissionStatuses()
{
    if (m_services.permissions)
        m_settings.setPermissionStatuses(m_services.permissions->statuses());
}

void ApplicationLifecycle::reconcilePlumoraIdentityIfMissing()
{
    if (m_ports.account)
        m_ports.account->reconcilePlumoraIdentityIfMissing();
}

void ApplicationLifecycle::refreshFriendships()
{
    if (m_ports.friends)
        m_ports.friends->refreshFriendships();
}

void ApplicationLifecycle::refreshFriendRequests()
{
    if (m_ports.friends)
        m_ports.friends->refreshFriendRequests();
}

void ApplicationLifecycle::refreshPendingFriendGifts()
{
    if (m_ports.gifts)
        m_ports.gifts->refreshPendingFriendGifts();
}

void ApplicationLifecycle::drainRewardGrants()
{
    if (m_ports.engagement)
        m_ports.engagement->drainRewardGrants();
}

void ApplicationLifecycle::persistDriveIfNeeded(bool force, const QDateTime& now)
{
    if (m_ports.desktop)
        m_ports.desktop->persistDriveIfNeeded(force, now);
}

bool ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(const QProcessEnvironment& environment)
{
    for (const char* key : {"PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO", "PLUMORA_AUTOMATION_CAMERA_SCENARIO",
                            "PLUMORA_AUTOMATION_OVERLAY_SCENARIO"})
        if (!environment.value(QString::fromLatin1(key)).isEmpty())
            return true;
    return false;
}

} // namespace plumora
