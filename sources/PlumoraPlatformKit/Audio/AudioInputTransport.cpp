#include "PlumoraPlatformKit/Audio/AudioInputTransport.h"

namespace plumora {

std::optional<QString> audioInputTransportLabel(const AudioSourceAttachment& source)
{
    if (source.isMonitor || source.deviceClass == u"monitor" || source.deviceClass == u"abstract")
        return QStringLiteral("virtual");
    if (source.bus == u"usb")
        return QStringLiteral("usb");
    if (source.bus == u"bluetooth")
        return QStringLiteral("bluetooth");
    if (source.formFactor == u"internal" || source.bus == u"pci" || source.bus == u"platform")
        return QStringLiteral("built_in");
    if (!source.bus.isEmpty())
        return QStringLiteral("other_") + source.bus;
    return std::nullopt;
}

} // namespace plumora
