#pragma once

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// A friend's gift delivery as the placement holds it from its construction on. The delivery is
// built over the placement: the placement's composition makes the relay first and hands it in,
// and the gifts' composition joins the delivery for its lifetime (Joined). Until it joins, and
// after it leaves, no delivery is shown and nothing holds the companion on the desktop. Main
// thread.
class PlacementGiftDeliveriesRelay final : public PlacementGiftDeliveries,
                                           public JoinedRelay<const PlacementGiftDeliveries>
{
public:
    bool friendGiftDeliveryPresented() const override;
};

} // namespace plumora
