#include "PlumoraApp/Desktop/Placement/PlacementGiftDeliveriesRelay.h"

namespace plumora {

bool PlacementGiftDeliveriesRelay::friendGiftDeliveryPresented() const
{
    return target() && target()->friendGiftDeliveryPresented();
}

} // namespace plumora
