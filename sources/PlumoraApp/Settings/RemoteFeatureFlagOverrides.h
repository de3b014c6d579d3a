#pragma once

#include "PlumoraServices/Analytics/RemoteFeatureAvailability.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

class AppSettingsModel;

// Lays the analytics service's remote flags over the resolved feature availabilities. Only the
// features below take part, and a feature whose environment variable (or its older form) is
// present, with any value, keeps what the environment decided. Each run starts from the current
// flags, so a remote value stays until a later one differs. The creator studio and the cloud
// integrations are built long after the overrides, as is the menu, and each follows a change
// through signals. Main thread.
class RemoteFeatureFlagOverrides : public QObject
{
    Q_OBJECT

public:
    // Each outlives this object.
    struct Parts
    {
        AppSettingsModel& settings;
        // None: no remote flags (analytics is not configured).
        const RemoteFeatureAvailabilitySource* remote = nullptr;
        // The program's environment, read at every run.
        const QProcessEnvironment& environment;
    };

    explicit RemoteFeatureFlagOverrides(Parts parts, QObject* parent = nullptr);

    // Applies every remote flag there is now, in the table's order, one feature after another.
    void applyPostHogFeatureFlagOverrides();

    // The developer panel's line: "resolved=<raw>  •  posthog=<raw description>".
    static QString tokenShopFlagDiagnostics(const PlumoraFeatureFlags& flags, const QString& rawDescription);

    // One feature that takes part (defined with the table).
    struct Row;

Q_SIGNALS:
    // The creator studio's availability really changed: it stops what runs and leaves its tab
    // when it is no longer available.
    void creatorStudioAvailabilityChanged();
    // The cloud integrations' availability really changed to `availability`: they arm when it
    // became "enabled" and the user is signed in, and disarm otherwise.
    void integrationsAvailabilityChanged(PlumoraFeatureAvailability availability);
    // The quests, or the shop, really changed to off: the menu leaves their page if it shows it.
    void questsSwitchedOff();
    void tokenShopSwitchedOff();

private:
    void applyRow(const Row& row, const QProcessEnvironment& environment);

    Parts m_parts;
};

} // namespace plumora
