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

ApplicationLifecycle::ApplicationLifecycle(ApplicationLifecycleParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    Q_ASSERT(m_parts.quietMoment);
}

ApplicationLifecycle::~ApplicationLifecycle()
{
    // First of the model's teardown: the bootstrap task must not resume into parts going away.
    m_bootstrapTask.cancel();
}

void ApplicationLifecycle::record(PlumoraDiagnosticsLogLevel level, const QString& category,
                                  const QString& message, const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, category, message, metadata);
}

void ApplicationLifecycle::bootstrap()
{
    m_parts.launchAtLogin.refreshLaunchAtLoginState();
    m_parts.launchAtLogin.registerLaunchAtLoginIfFirstRun();
    m_parts.status.setDiagnosticsRecoveryMessage(std::nullopt);
    openDiagnosticsSession();
    startUpdater();
    startAnalytics();
    capturePermissionStatuses();
    m_parts.desktop.refreshWalkablePlatforms();
    m_parts.account.hydratePersistedSessionForOptimisticLaunch();
    m_parts.engagement.recordAppActive(m_parts.clock.now());
    loadCompanionPacks();
    // Someone signed out meets the companion picker first.
    const bool pickerPresented = m_parts.companionPicker.maybePresentPreAuthOnboardingCompanionSelection();

    m_bootstrapTask.cancel();
    const GenerationCounter::Value generation = m_bootstrapGeneration.advance();
    m_bootstrapTask = startTask(m_parts.clock, this, QStringLiteral("bootstrap"),
                                [this, generation, pickerPresented](TaskContext context) {
                                    return runBootstrapTask(context, generation, pickerPresented);
                                });
    // A task whose steps all ran at once has finished and is nothing to hold.
    if (m_bootstrapTask.isFinished())
        m_bootstrapTask = {};

    startDesktopLoops();
    if (m_parts.meetingPresence)
        m_parts.meetingPresence->startMeetingPresence();
    record(PlumoraDiagnosticsLogLevel::info, kLifecycleCategory, QStringLiteral("Bootstrap finished"));
}

void ApplicationLifecycle::openDiagnosticsSession()
{
    if (!m_parts.diagnostics)
        return;
    try {
        const std::optional<PlumoraDiagnosticsRecoverySummary> summary = m_parts.diagnostics->startSession();
        if (summary) {
            m_parts.status.setDiagnosticsRecoveryMessage(diagnosticsRecoveryMessage(*summary));
            record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("diagnostics"),
                   QStringLiteral("Recovered diagnostics from a previous unexpected exit"),
                   DiagnosticsMetadata{{QStringLiteral("previousSessionID"), summary->previousSessionID},
                                       {QStringLiteral("copiedCrashReportCount"),
                                        QString::number(summary->copiedCrashReportNames.size())}});
        }
        record(PlumoraDiagnosticsLogLevel::info, kLifecycleCategory, QStringLiteral("Bootstrap started"));
    } catch (const IoError&) {
        m_parts.status.setDiagnosticsRecoveryMessage(
            QStringLiteral("Fablewisp couldn't prepare the diagnostics folder."));
    }
}

void ApplicationLifecycle::startUpdater()
{
    if (!m_parts.updater)
        return;
    // Held weakly: the updater may ask after the model has gone, and then it is never quiet.
    QPointer<ApplicationLifecycle> self(this);
    m_parts.updater->setIsQuietMoment([self] { return self && !self->m_parts.quietMoment->userIsBusy(); });
    m_parts.updater->start();
}

void ApplicationLifecycle::startAnalytics()
{
    if (!m_parts.analytics ||
        m_parts.settings.featureFlags().analytics != PlumoraFeatureAvailability::enabled)
        return;
    m_parts.analytics->setup();
    if (m_postHogFeatureFlagsObserver)
        return;
    QPointer<ApplicationLifecycle> self(this);
    m_postHogFeatureFlagsObserver =
        std::make_unique<FeatureFlagsObserver>(m_parts.analytics->addFeatureFlagsObserver([self] {
            if (self)
                self->m_parts.featureFlags.applyPostHogFeatureFlagOverrides();
        }));
    m_parts.featureFlags.applyPostHogFeatureFlagOverrides();
}

void ApplicationLifecycle::loadCompanionPacks()
{
    std::vector<CompanionPack> loaded;
    try {
        const CompanionLibrary library(m_parts.paths);
        library.ensureDropInPackFolderExists();
        CompanionPackLoadResult result = library.loadPacksReportingSkipped();
        loaded = std::move(result.packs);
        recordSkippedPacks(result.skipped);
    } catch (const std::exception& error) {
        const QString description = QString::fromUtf8(error.what());
        m_parts.status.setStatusMessage(QStringLiteral("Failed to load companion packs: ") + description);
        const QString message = QStringLiteral("Failed to load companion packs");
        record(PlumoraDiagnosticsLogLevel::error, kBootstrapCategory, message,
               DiagnosticsMetadata{{QString::fromLatin1(packLoadFailureKey), packLoadFailureReason(error)}});
        if (m_parts.diagnostics)
            m_parts.diagnostics->recordLocalOnly(PlumoraDiagnosticsLogLevel::error, kBootstrapCategory,
                                                 message,
                                                 DiagnosticsMetadata{{QStringLiteral("error"), description}});
        return;
    }

    const std::vector<CompanionPack> available = m_parts.packs.applyLoadedPacks(loaded);
    if (m_parts.access.companionFeaturesUnlocked()) {
        m_parts.packs.selectInitialPack(available);
    } else {
        m_parts.packs.clearSelectedPack();
        m_parts.access.showHomeIfActiveMenuTabHidden();
    }
    m_parts.status.setStatusMessage(
        available.empty() ? QStringLiteral("No enabled companion packs are available")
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
        if (m_parts.diagnostics)
            m_parts.diagnostics->recordLocalOnly(
                PlumoraDiagnosticsLogLevel::warning, kBootstrapCategory, message,
                DiagnosticsMetadata{{QStringLiteral("folder"), each.folder},
                                    {QStringLiteral("error"), QString::fromStdString(each.reason)}});
    }
}

void ApplicationLifecycle::startDesktopLoops()
{
    m_parts.desktop.startContextMonitoring();
    m_parts.desktop.startBrowserAwarenessMonitoring();
    m_parts.desktop.startDesktopRoaming();
    m_parts.desktop.startNotchPresenceLoop();
    m_parts.desktop.startSpatialCatalog();
    m_parts.desktop.startRenderClock();
}

void ApplicationLifecycle::stopMeetingPresence()
{
    if (m_parts.meetingPresence)
        m_parts.meetingPresence->stopMeetingPresence();
}

QCoro::Task<> ApplicationLifecycle::runBootstrapTask(TaskContext context, GenerationCounter::Value generation,
                                                     bool pickerPresented)
{
    // After every await the context is asked first: once it is cancelled this part may be gone,
    // and nothing of it is touched.
    const auto stillCurrent = [this, &context, generation] {
        return !context.isCancelled() && m_bootstrapGeneration.isCurrent(generation);
    };
    BootstrapOnboarding& onboarding = m_parts.onboarding;
    BootstrapCompanionPicker& companionPicker = m_parts.companionPicker;
    BootstrapCare& care = m_parts.care;
    BootstrapDesktop& desktop = m_parts.desktop;
    co_await m_parts.account.loadCurrentProfile();
    if (!stillCurrent())
        co_return;
    onboarding.maybeStartDevOnboardingReplayAfterProfileLoad();
    // The loaded profile may have turned out signed out: the picker first, else the form.
    if (!pickerPresented && !companionPicker.maybePresentPreAuthOnboardingCompanionSelection())
        onboarding.maybePresentOnboardingSignInAfterProfileLoad();
    care.startCareDecayLoop();
    co_await desktop.refreshContext(false);
    if (!context.isCancelled() && m_bootstrapGeneration.isCurrent(generation))
        m_bootstrapTask = {};
}

bool ApplicationLifecycle::preAuthCompanionSelectionActive() const
{
    return m_parts.onboarding.preAuthCompanionSelectionActive();
}

void ApplicationLifecycle::tickCareDecay(const QDateTime& now)
{
    m_parts.care.tickCareDecay(now);
}

void ApplicationLifecycle::capturePermissionStatuses()
{
    if (m_parts.permissions)
        m_parts.settings.setPermissionStatuses(m_parts.permissions->statuses());
}

void ApplicationLifecycle::reconcilePlumoraIdentityIfMissing()
{
    m_parts.account.reconcilePlumoraIdentityIfMissing();
}

void ApplicationLifecycle::refreshFriendships()
{
    m_parts.friends.refreshFriendships();
}

void ApplicationLifecycle::refreshFriendRequests()
{
    m_parts.friends.refreshFriendRequests();
}

void ApplicationLifecycle::refreshPendingFriendGifts()
{
    m_parts.gifts.refreshPendingFriendGifts();
}

void ApplicationLifecycle::drainRewardGrants()
{
    m_parts.engagement.drainRewardGrants();
}

void ApplicationLifecycle::persistDriveIfNeeded(bool force, const QDateTime& now)
{
    m_parts.desktop.persistDriveIfNeeded(force, now);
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
