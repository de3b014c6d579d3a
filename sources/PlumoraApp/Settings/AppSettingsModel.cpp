#include "PlumoraApp/Settings/AppSettingsModel.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

QString settingsKey(const char* key)
{
    return QString::fromUtf8(key);
}

// A stored number clamped to 0...1; absent, of another type or not a number gives the fallback.
double storedUnitValue(const UserDefaults& defaults, const char* key, double fallback)
{
    const std::optional<double> stored = defaults.real(settingsKey(key));
    if (!stored || std::isnan(*stored))
        return fallback;
    return std::clamp(*stored, 0.0, 1.0);
}

QString permissionStatusText(SystemPermissionStatus status)
{
    switch (status) {
    case SystemPermissionStatus::granted:
        return QStringLiteral("granted");
    case SystemPermissionStatus::notDetermined:
        return QStringLiteral("notDetermined");
    case SystemPermissionStatus::denied:
        return QStringLiteral("denied");
    }
    return {};
}

} // namespace

AppSettingsModel::AppSettingsModel(Parts parts, QObject* parent)
    : QObject(parent), m_featureFlags(std::move(parts.featureFlags))
{
    UserDefaults& defaults = parts.defaults;
    m_cloudContextSharingEnabled =
        defaults.boolean(settingsKey(AppSettingsKeys::cloudContextSharingEnabled)).value_or(true);
    m_wakeWordEnabled = defaults.boolean(settingsKey(AppSettingsKeys::wakeWordEnabled)).value_or(false);
    m_wakeWordThresholdOverridesByCompanionID = loadWakeWordThresholdOverrides(defaults);
    restoreVoiceOutput(defaults);
    m_companionVoiceFrequency = storedUnitValue(defaults, AppSettingsKeys::companionVoiceFrequency, 0.5);
}

void AppSettingsModel::restoreVoiceOutput(UserDefaults& defaults)
{
    const bool on = defaults.boolean(settingsKey(AppSettingsKeys::voiceResponsesEnabled)).value_or(true);
    m_voiceOutputVolume = on ? storedUnitValue(defaults, AppSettingsKeys::voiceOutputVolume, 0.82) : 0.0;
    // The flag follows the volume, not what was stored: a near-silent volume means voice off.
    m_voiceResponsesEnabled = m_voiceOutputVolume > 0.005;
    defaults.setReal(settingsKey(AppSettingsKeys::voiceOutputVolume), m_voiceOutputVolume);
    defaults.setBoolean(settingsKey(AppSettingsKeys::voiceResponsesEnabled), m_voiceResponsesEnabled);
}

std::map<QString, double> AppSettingsModel::loadWakeWordThresholdOverrides(const UserDefaults& defaults)
{
    std::map<QString, double> overrides;
    const std::optional<Json> stored =
        defaults.json(settingsKey(AppSettingsKeys::wakeWordThresholdOverridesByCompanionID));
    if (!stored || !stored->is_object())
        return overrides;
    for (const auto& [companionID, threshold] : stored->items()) {
        if (!threshold.is_number())
            continue;
        const double value = threshold.get<double>();
        if (std::isnan(value))
            continue;
        overrides[QString::fromStdString(companionID)] = std::clamp(value, 0.3, 0.98);
    }
    return overrides;
}

void AppSettingsModel::setLaunchAtLoginEnabled(bool enabled)
{
    if (published::assignValue(m_launchAtLoginEnabled, enabled))
        Q_EMIT launchAtLoginEnabledChanged();
}

void AppSettingsModel::setLaunchAtLoginNeedsApproval(bool needsApproval)
{
    if (published::assignValue(m_launchAtLoginNeedsApproval, needsApproval))
        Q_EMIT launchAtLoginNeedsApprovalChanged();
}

void AppSettingsModel::setPermissionStatuses(
    const std::map<PlumoraPrivacyPermission, SystemPermissionStatus>& statuses)
{
    if (published::assignValue(m_permissionStatuses, statuses))
        Q_EMIT permissionStatusesChanged();
}

QVariantMap AppSettingsModel::permissionStatusesForViews() const
{
    QVariantMap statuses;
    for (const auto& [permission, status] : m_permissionStatuses)
        statuses.insert(rawValue(permission), permissionStatusText(status));
    return statuses;
}

void AppSettingsModel::setCloudContextSharingEnabled(bool enabled)
{
    if (published::assignValue(m_cloudContextSharingEnabled, enabled))
        Q_EMIT cloudContextSharingEnabledChanged();
}

void AppSettingsModel::setVoiceResponsesEnabled(bool enabled)
{
    if (published::assignValue(m_voiceResponsesEnabled, enabled))
        Q_EMIT voiceResponsesEnabledChanged();
}

void AppSettingsModel::setVoiceOutputVolume(double volume)
{
    if (published::assignValue(m_voiceOutputVolume, volume))
        Q_EMIT voiceOutputVolumeChanged();
}

void AppSettingsModel::setWakeWordEnabled(bool enabled)
{
    if (published::assignValue(m_wakeWordEnabled, enabled))
        Q_EMIT wakeWordEnabledChanged();
}

void AppSettingsModel::setWakeWordThresholdOverridesByCompanionID(const std::map<QString, double>& overrides)
{
    if (published::assignValue(m_wakeWordThresholdOverridesByCompanionID, overrides))
        Q_EMIT wakeWordThresholdOverridesByCompanionIDChanged();
}

void AppSettingsModel::setCompanionVoiceFrequency(double frequency)
{
    if (published::assignValue(m_companionVoiceFrequency, frequency))
        Q_EMIT companionVoiceFrequencyChanged();
}

void AppSettingsModel::setFeatureFlags(const PlumoraFeatureFlags& flags)
{
    if (published::assignValue(m_featureFlags, flags))
        Q_EMIT featureFlagsChanged();
}

} // namespace plumora
