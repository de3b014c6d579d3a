#pragma once

#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/DiagnosticsJournalReader.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace plumora::testing {

// The access gate as a test scripts it, recording the sheets it was asked to show.
class RecordingSettingsGate final : public SettingsAccessGate
{
public:
    bool companionFeaturesUnlocked() const override { return unlocked; }
    void presentRegistrationSheet(const QString& message) override { sheets.push_back(message); }

    bool unlocked = true;
    std::vector<QString> sheets;
};

// The menu's settings tab as the settings operations see it.
class RecordingSettingsMenu final : public SettingsMenu
{
public:
    bool menuPresented() const override { return presented; }
    void showSettingsTab() override { ++settingsTabShown; }
    std::optional<PlumoraPrivacyPermission> highlightedPermission() const override { return highlighted; }
    void setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission) override
    {
        highlighted = permission;
    }
    void bumpPermissionSpotlightToken() override { ++spotlightToken; }

    bool presented = false;
    int settingsTabShown = 0;
    std::optional<PlumoraPrivacyPermission> highlighted;
    quint64 spotlightToken = 0;
};

// A temporary journal, the settings and status parts over in-memory defaults, and the Sim
// platform.
struct SettingsTestParts
{
    SettingsTestParts() { diagnostics.startSession(); }

    std::vector<JournalEntry> diagnosticsEntries()
    {
        std::vector<JournalEntry> entries;
        for (JournalEntry& entry : readJournal(diagnostics))
            if (entry.category == QLatin1String("diagnostics"))
                entries.push_back(std::move(entry));
        return entries;
    }

    VirtualClock clock;
    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
    RecordingReportSink errorReporting;
    PlumoraDiagnosticsStore diagnostics{
        paths, &errorReporting, {.now = [] { return QDateTime::currentDateTimeUtc(); }}};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppSettingsModel settings{{.defaults = *defaults}};
    AppStatusModel status{&diagnostics};
    SimPlatform sim;
    PlatformServices platform = makeSimPlatformServices(clock, &sim);
    RecordingSettingsGate gate;
    RecordingSettingsMenu menu;
};

} // namespace plumora::testing
