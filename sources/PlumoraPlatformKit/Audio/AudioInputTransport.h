#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The properties of a sound-server source that say how it is attached.
struct AudioSourceAttachment
{
    // The source records what a sink plays.
    bool isMonitor = false;
    QString bus;         // "device.bus": "usb", "bluetooth", "pci", ...
    QString formFactor;  // "device.form_factor": "internal", "webcam", "headset", ...
    QString deviceClass; // "device.class": "sound", "monitor", "abstract" (null sources), ...
};

// "virtual" for monitors and null sources, "usb", "bluetooth", "built_in" for internal and
// on-board (PCI, platform) devices, else "other_" and the bus; none when nothing says.
std::optional<QString> audioInputTransportLabel(const AudioSourceAttachment& source);

} // namespace plumora
