#pragma once

#include "PlumoraServices/Analytics/RemoteFeatureAvailability.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

class AppSettingsModel;

// What the creator studio does once its availability changed: it stops what runs and leaves its
// tab when it is no longer available.
class RemoteFeatureFlagCreatorFollowUp
{
public:
    virtual ~RemoteFeatureFlagCreatorFollowUp();
    virtual void tearDownCreatorStudioIfUnavailable() = 0;
};

// What the cloud integrations do once their availability changed: arm when it became
// "enabled" and the user is signed in, disarm otherwise.
class RemoteFeatureFlagIntegrationsFollowUp
{
public:
    virtual ~RemoteFeatureFlagIntegrationsFollowUp();
    virtual void followIntegrationsAvailability(PlumoraFeatureAvailability availability) = 0;
};

// What a feature's change asks of the features that own its pages and sessions (each call is
// made only when that feature's availability really changed).
class RemoteFeatureFlagFollowUps
{
public:
    virtual ~RemoteFeatureFlagFollowUps();
    // The quests, or the shop, are now off: the menu leaves their page if it shows it.
    virtual void leaveQuestsTabIfActive() = 0;
    virtual void leaveShopTabIfActive() = 0;
};

// Lays the analytics service's remote flags over the resolved feature availabilities. Only the
// features below take part, and a feature whose environment variable (or its older form) is
// present, with any value, keeps what the environment decided. Each run starts from the current
// flags, so a remote value stays until a later one differs. Main thread.
class RemoteFeatureFlagOverrides
{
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

    explicit RemoteFeatureFlagOverrides(Parts parts);

    void setFollowUps(RemoteFeatureFlagFollowUps* followUps) { m_followUps = followUps; }
    // The creator studio, built long after the overrides; null again before it goes.
    void setCreatorFollowUp(RemoteFeatureFlagCreatorFollowUp* followUp) { m_creatorFollowUp = followUp; }
    // The cloud integrations, built long after the overrides; null again before they go.
    void setIntegrationsFollowUp(RemoteFeatureFlagIntegrationsFollowUp* followUp)
    {
        m_integrationsFollowUp = followUp;
    }

    // Applies every remote flag there is now, in the table's order, one feature after another.
    void applyPostHogFeatureFlagOverrides();

    // The developer panel's line: "resolved=<raw>  •  posthog=<raw description>".
    static QString tokenShopFlagDiagnostics(const PlumoraFeatureFlags& flags, const QString& rawDescription);

    // One feature that takes part (defined with the table).
    struct Row;

private:
    void applyRow(const Row& row, const QProcessEnvironment& environment);

    Parts m_parts;
    RemoteFeatureFlagFollowUps* m_followUps = nullptr;
    RemoteFeatureFlagCreatorFollowUp* m_creatorFollowUp = nullptr;
    RemoteFeatureFlagIntegrationsFollowUp* m_integrationsFollowUp = nullptr;
};

} // namespace plumora
