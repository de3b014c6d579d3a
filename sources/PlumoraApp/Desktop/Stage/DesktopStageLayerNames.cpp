#include "PlumoraApp/Desktop/Stage/DesktopStageLayerNames.h"

namespace plumora::DesktopStageLayerNames {

QString name(DesktopStageLayerSlot slot)
{
    using Slot = DesktopStageLayerSlot;
    switch (slot) {
    case Slot::clearBackdrop:
        return QStringLiteral("clearBackdrop");
    case Slot::companion:
        return QStringLiteral("companion");
    case Slot::petFloat:
        return QStringLiteral("petFloat");
    case Slot::xpGainFloat:
        return QStringLiteral("xpGainFloat");
    case Slot::levelUpFloat:
        return QStringLiteral("levelUpFloat");
    case Slot::sleepZFloat:
        return QStringLiteral("sleepZFloat");
    }
    return {};
}

QString hits(OverlayLayerHits hits)
{
    switch (hits) {
    case OverlayLayerHits::off:
        return QStringLiteral("off");
    case OverlayLayerHits::on:
        return QStringLiteral("on");
    case OverlayLayerHits::own:
        break;
    }
    return QStringLiteral("own");
}

} // namespace plumora::DesktopStageLayerNames
