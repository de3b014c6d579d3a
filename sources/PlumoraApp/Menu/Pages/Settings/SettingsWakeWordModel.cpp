#include "PlumoraApp/Menu/Pages/Settings/SettingsWakeWordModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/WakeWordSettingsPort.h"

#include <algorithm>

namespace plumora {

SettingsWakeWordModel::SettingsWakeWordModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    for (const auto signal :
         {&AppSettingsModel::featureFlagsChanged, &AppSettingsModel::wakeWordEnabledChanged,
          &AppSettingsModel::wakeWordThresholdOverridesByCompanionIDChanged})
        connect(&m_parts.settings, signal, this, &SettingsWakeWordModel::changed);
    connect(&m_parts.companionScene, &CompanionSceneModel::selectedPackChanged, this,
            &SettingsWakeWordModel::changed);
}

void SettingsWakeWordModel::attach(WakeWordSettingsPort* wakeWord)
{
    m_wakeWord = wakeWord;
    Q_EMIT changed();
}

bool SettingsWakeWordModel::shown() const
{
    return m_parts.settings.featureFlags().wakeWord != PlumoraFeatureAvailability::off;
}

bool SettingsWakeWordModel::available() const
{
    return m_wakeWord && m_parts.settings.featureFlags().wakeWord == PlumoraFeatureAvailability::enabled;
}

bool SettingsWakeWordModel::on() const
{
    return m_parts.settings.wakeWordEnabled();
}

bool SettingsWakeWordModel::hasThreshold() const
{
    return m_wakeWord && m_wakeWord->activeWakeWordThresholdCompanionName().has_value();
}

double SettingsWakeWordModel::threshold() const
{
    return std::clamp(m_wakeWord ? m_wakeWord->activeWakeWordThreshold() : 0.3, 0.3, 0.98);
}

QString SettingsWakeWordModel::thresholdReadout() const
{
    return QString::asprintf("%.2f", threshold());
}

QString SettingsWakeWordModel::thresholdSubtitle() const
{
    return m_wakeWord ? m_wakeWord->activeWakeWordThresholdSubtitle() : QString();
}

bool SettingsWakeWordModel::customized() const
{
    return m_wakeWord && m_wakeWord->activeWakeWordThresholdIsCustomized();
}

void SettingsWakeWordModel::setOn(bool on)
{
    if (available())
        m_wakeWord->setWakeWordEnabled(on);
    // The switch shows the model's value again, whatever the model decided.
    Q_EMIT changed();
}

void SettingsWakeWordModel::toggleExpanded()
{
    if (!available())
        return;
    m_expanded = !m_expanded;
    Q_EMIT changed();
}

void SettingsWakeWordModel::setThreshold(double threshold)
{
    if (available() && hasThreshold())
        m_wakeWord->setActiveWakeWordThreshold(threshold);
}

void SettingsWakeWordModel::resetThreshold()
{
    if (available() && customized())
        m_wakeWord->resetActiveWakeWordThreshold();
}

} // namespace plumora
