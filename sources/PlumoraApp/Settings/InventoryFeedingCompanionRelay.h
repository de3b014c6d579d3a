#pragma once

#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The companion's name as feeding holds it from its construction on. The name is the speech
// controller's, which is built after the settings: the settings' composition makes the relay
// first and hands it to feeding, and the speech composition joins the controller for its
// lifetime (Joined). Until one joins, and after it leaves, the name is empty. Main thread.
class InventoryFeedingCompanionRelay final : public InventoryFeedingCompanion,
                                             public JoinedRelay<InventoryFeedingCompanion>
{
public:
    QString companionName() const override;
};

} // namespace plumora
