#pragma once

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
    // The availability a remote flag key asks for; none when the flag says nothing.
    using RemoteAvailability = std::function<std::optional<PlumoraFeatureAvailability>(const QString& key)>;
    // The environment as it is now (read again at every run).
    using EnvironmentSource = std::function<QProcessEnvironment()>;

    // `settings` outlives this object.
    RemoteFeatureFlagOverrides(AppSettingsModel& settings, RemoteAvailability remote,
                               EnvironmentSource environment = &QProcessEnvironment::systemEnvironment);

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

    AppSettingsModel& m_settings;
    RemoteAvailability m_remote;
    EnvironmentSource m_environment;
    RemoteFeatureFlagFollowUps* m_followUps = nullptr;
    RemoteFeatureFlagCreatorFollowUp* m_creatorFollowUp = nullptr;
    RemoteFeatureFlagIntegrationsFollowUp* m_integrationsFollowUp = nullptr;
};

} // namespace plumora
