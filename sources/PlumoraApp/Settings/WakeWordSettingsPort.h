#pragma once

#include <QString>

#include <optional>

namespace plumora {

// What the settings page's wake-word control asks of the wake word, which the voice feature
// owns: the switch, and the active companion's threshold with its subtitle. Main thread.
class WakeWordSettingsPort
{
public:
    virtual ~WakeWordSettingsPort() = default;

    virtual void setWakeWordEnabled(bool on) = 0;
    virtual double activeWakeWordThreshold() const = 0;
    // None when the active companion has no wake word.
    virtual std::optional<QString> activeWakeWordThresholdCompanionName() const = 0;
    virtual bool activeWakeWordThresholdIsCustomized() const = 0;
    virtual QString activeWakeWordThresholdSubtitle() const = 0;
    virtual void setActiveWakeWordThreshold(double threshold) = 0;
    virtual void resetActiveWakeWordThreshold() = 0;
};

} // namespace plumora
