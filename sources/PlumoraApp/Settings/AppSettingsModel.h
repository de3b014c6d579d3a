#pragma once

#include "PlumoraApp/Settings/ChatAttachmentsFlag.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>

namespace plumora {

class UserDefaults;

// The global settings the model restores at start, the privacy permissions' last known statuses,
// launch at login as the system reports it, and the availability of each optional feature.
class AppSettingsModel : public QObject, public ChatAttachmentsFlag
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The program is registered to open at login.
    Q_PROPERTY(bool launchAtLoginEnabled READ launchAtLoginEnabled NOTIFY launchAtLoginEnabledChanged)
    // That registration waits for the user's approval (never on this desktop; kept for the views).
    Q_PROPERTY(bool launchAtLoginNeedsApproval READ launchAtLoginNeedsApproval NOTIFY
                   launchAtLoginNeedsApprovalChanged)
    // Each privacy permission's raw name to its status ("granted", "notDetermined", "denied").
    Q_PROPERTY(
        QVariantMap permissionStatuses READ permissionStatusesForViews NOTIFY permissionStatusesChanged)
    // Screen context may be sent with chat requests.
    Q_PROPERTY(bool cloudContextSharingEnabled READ cloudContextSharingEnabled NOTIFY
                   cloudContextSharingEnabledChanged)
    // Replies are spoken aloud; true exactly while the volume is above 0.005.
    Q_PROPERTY(bool voiceResponsesEnabled READ voiceResponsesEnabled NOTIFY voiceResponsesEnabledChanged)
    // Volume of the companion's speech, 0 to 1.
    Q_PROPERTY(double voiceOutputVolume READ voiceOutputVolume NOTIFY voiceOutputVolumeChanged)
    // The wake word is listened for.
    Q_PROPERTY(bool wakeWordEnabled READ wakeWordEnabled NOTIFY wakeWordEnabledChanged)
    // How often the companion's lines are spoken aloud, 0 to 1.
    Q_PROPERTY(
        double companionVoiceFrequency READ companionVoiceFrequency NOTIFY companionVoiceFrequencyChanged)

public:
    struct Parts
    {
        // Outlives the part.
        UserDefaults& defaults;
        // The availability of each optional feature until remote flags arrive.
        PlumoraFeatureFlags featureFlags = {};
    };

    // Restores the settings from the defaults, clamping what it reads and writing the voice
    // settings straight back. A value of the wrong type counts as absent.
    explicit AppSettingsModel(Parts parts, QObject* parent = nullptr);

    bool launchAtLoginEnabled() const { return m_launchAtLoginEnabled; }
    bool launchAtLoginNeedsApproval() const { return m_launchAtLoginNeedsApproval; }
    void setLaunchAtLoginEnabled(bool enabled);
    void setLaunchAtLoginNeedsApproval(bool needsApproval);

    const std::map<PlumoraPrivacyPermission, SystemPermissionStatus>& permissionStatuses() const
    {
        return m_permissionStatuses;
    }
    void setPermissionStatuses(const std::map<PlumoraPrivacyPermission, SystemPermissionStatus>& statuses);

    bool cloudContextSharingEnabled() const { return m_cloudContextSharingEnabled; }
    void setCloudContextSharingEnabled(bool enabled);
    bool voiceResponsesEnabled() const { return m_voiceResponsesEnabled; }
    void setVoiceResponsesEnabled(bool enabled);
    double voiceOutputVolume() const { return m_voiceOutputVolume; }
    void setVoiceOutputVolume(double volume);
    bool wakeWordEnabled() const { return m_wakeWordEnabled; }
    void setWakeWordEnabled(bool enabled);
    // Per-companion wake-word detection thresholds, each within 0.3 to 0.98.
    const std::map<QString, double>& wakeWordThresholdOverridesByCompanionID() const
    {
        return m_wakeWordThresholdOverridesByCompanionID;
    }
    void setWakeWordThresholdOverridesByCompanionID(const std::map<QString, double>& overrides);
    double companionVoiceFrequency() const { return m_companionVoiceFrequency; }
    void setCompanionVoiceFrequency(double frequency);

    // The availability of each optional feature; replaced when remote flags arrive.
    const PlumoraFeatureFlags& featureFlags() const { return m_featureFlags; }
    bool chatAttachmentsEnabled() const override
    {
        return m_featureFlags.chatAttachments == PlumoraFeatureAvailability::enabled;
    }
    void setFeatureFlags(const PlumoraFeatureFlags& flags);

    // The thresholds stored under the wake-word key, each clamped; unreadable gives none.
    static std::map<QString, double> loadWakeWordThresholdOverrides(const UserDefaults& defaults);

Q_SIGNALS:
    void launchAtLoginEnabledChanged();
    void launchAtLoginNeedsApprovalChanged();
    void permissionStatusesChanged();
    void cloudContextSharingEnabledChanged();
    void voiceResponsesEnabledChanged();
    void voiceOutputVolumeChanged();
    void wakeWordEnabledChanged();
    void wakeWordThresholdOverridesByCompanionIDChanged();
    void companionVoiceFrequencyChanged();
    void featureFlagsChanged();

private:
    void restoreVoiceOutput(UserDefaults& defaults);
    QVariantMap permissionStatusesForViews() const;

    bool m_launchAtLoginEnabled = false;
    bool m_launchAtLoginNeedsApproval = false;
    std::map<PlumoraPrivacyPermission, SystemPermissionStatus> m_permissionStatuses;
    bool m_cloudContextSharingEnabled = true;
    bool m_voiceResponsesEnabled = true;
    double m_voiceOutputVolume = 0.82;
    bool m_wakeWordEnabled = false;
    std::map<QString, double> m_wakeWordThresholdOverridesByCompanionID;
    double m_companionVoiceFrequency = 0.5;
    PlumoraFeatureFlags m_featureFlags;
};

namespace AppSettingsKeys {
inline constexpr auto cloudContextSharingEnabled = "plumora.cloudContextSharingEnabled";
inline constexpr auto wakeWordEnabled = "plumora.wakeWordEnabled";
inline constexpr auto wakeWordThresholdOverridesByCompanionID =
    "plumora.wakeWordThresholdOverridesByCompanionID";
inline constexpr auto voiceResponsesEnabled = "plumora.voiceResponsesEnabled";
inline constexpr auto voiceOutputVolume = "plumora.voiceOutputVolume";
inline constexpr auto companionVoiceFrequency = "plumora.companionVoiceFrequency";
} // namespace AppSettingsKeys

} // namespace plumora
