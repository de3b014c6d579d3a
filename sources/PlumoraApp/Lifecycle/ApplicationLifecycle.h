#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/ShellHosts/ApplicationModelLifecycle.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QProcessEnvironment>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AppPaths;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class Clock;
struct CompanionPackSkip;
class FeatureFlagsObserver;
class PlumoraDiagnosticsStore;
class PlumoraUpdater;
class PostHogAnalyticsService;
class PrivacyPermissions;
class RemoteFeatureFlagOverrides;

// The metadata key of a failed pack load's code ("packFolderUnavailable", "packMalformed", ...).
// Not "reason", which error reporting never sends: the code is what tells the failures apart.
inline constexpr auto packLoadFailureKey = "packLoadFailure";

// What the lifecycle part reads and starts, and the parts that own each step of start-up,
// activation and quitting. They outlive the lifecycle part; a raw pointer may be absent.
struct ApplicationLifecycleParts
{
    Clock& clock;
    const AppPaths& paths;
    QProcessEnvironment processEnvironment;
    // What the updater asks before it relaunches. Owned by the lifecycle part.
    std::unique_ptr<QuietMomentSignals> quietMoment;
    AppStatusModel& status;
    AppSettingsModel& settings;
    BootstrapCompanionPacks& packs;
    BootstrapCompanionAccess& access;
    // Feature availability from the analytics service's remote flags.
    RemoteFeatureFlagOverrides& featureFlags;
    BootstrapAccount& account;
    BootstrapDesktop& desktop;
    BootstrapEngagement& engagement;
    BootstrapFriends& friends;
    BootstrapGifts& gifts;
    BootstrapCare& care;
    // None on a platform without audio streams or a window list.
    BootstrapMeetingPresence* meetingPresence = nullptr;
    BootstrapOnboarding& onboarding;
    BootstrapCompanionPicker& companionPicker;
    // Launch at login, read before anything else starts.
    AppSettingsController& launchAtLogin;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    PlumoraUpdater* updater = nullptr;
    PostHogAnalyticsService* analytics = nullptr;
    PrivacyPermissions* permissions = nullptr;
};

// The model's side of start-up, activation and quitting. `bootstrap()` runs the start-up
// sequence in its fixed order, each step on the part that owns it, and journals its steps; it
// ends by starting the bootstrap task (profile, context), which a later bootstrap supersedes and
// this part's destruction cancels.
class ApplicationLifecycle final : public QObject, public ApplicationModelLifecycle
{
    Q_OBJECT
public:
    explicit ApplicationLifecycle(ApplicationLifecycleParts parts, QObject* parent = nullptr);
    ~ApplicationLifecycle() override;

    const ApplicationLifecycleParts& parts() const { return m_parts; }

    void bootstrap() override;

    void capturePermissionStatuses() override;
    void reconcilePlumoraIdentityIfMissing() override;
    void persistDriveIfNeeded(bool force, const QDateTime& now) override;

    void drainRewardGrants() override;

    void tickCareDecay(const QDateTime& now) override;

    // Ends a meeting's retreat and stops following meetings, before the rest of quitting.
    void stopMeetingPresence() override;

    // The friends roster and requests, fetched again when the program is back in use.
    void refreshFriendships() override;
    void refreshFriendRequests() override;
    void refreshPendingFriendGifts() override;

    bool preAuthCompanionSelectionActive() const override;
    // The shell's step for realtime voice: no part of this program has it, so it does nothing.
    QCoro::Task<> endRealtimeVoiceSession() override { co_return; }

    // Whether a persisted sign-in must not be restored at start: an automation scenario runs.
    static bool shouldSuppressPersistedProfileBootstrap(const QProcessEnvironment& environment);

    // The bootstrap task while it runs or until a superseded one is replaced.
    const TaskHandle& bootstrapTask() const { return m_bootstrapTask; }
    GenerationCounter::Value bootstrapGeneration() const { return m_bootstrapGeneration.current(); }
    bool hasFeatureFlagsObserver() const { return m_postHogFeatureFlagsObserver != nullptr; }

private:
    void openDiagnosticsSession();
    void startUpdater();
    void startAnalytics();
    void loadCompanionPacks();
    void recordSkippedPacks(const std::vector<CompanionPackSkip>& skipped);
    void startDesktopLoops();
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);
    // `pickerPresented`: start-up has already opened the companion picker.
    QCoro::Task<> runBootstrapTask(TaskContext context, GenerationCounter::Value generation,
                                   bool pickerPresented);

    ApplicationLifecycleParts m_parts;
    std::unique_ptr<FeatureFlagsObserver> m_postHogFeatureFlagsObserver;
    GenerationCounter m_bootstrapGeneration;
    TaskHandle m_bootstrapTask;
};

} // namespace plumora
