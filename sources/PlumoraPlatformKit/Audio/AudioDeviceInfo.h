#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// What the sound server says of one input device. Either may be unknown.
struct AudioInputDeviceFacts
{
    // The name the desktop shows for it.
    std::optional<QString> name;
    // How it is attached: "usb", "bluetooth", "built_in", "virtual" or "other_<bus>".
    std::optional<QString> transport;
    friend bool operator==(const AudioInputDeviceFacts&, const AudioInputDeviceFacts&) = default;
};

// Facts about the audio input devices. Device names often carry their owner's name: they
// belong in the local journal only.
class AudioDeviceInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the desktop has a default input device. Main thread.
    virtual bool hasDefaultInputDevice() const = 0;
    // The sound server's number of the default input device; none without one. Any thread.
    virtual std::optional<quint32> defaultInputDeviceID() const = 0;
    // None for a device the sound server does not know. Any thread.
    virtual std::optional<AudioInputDeviceFacts> inputDeviceFacts(quint32 deviceID) const = 0;
};

} // namespace plumora
