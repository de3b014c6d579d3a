#pragma once

namespace plumora {

// What the panel's entrance asks of the friends feature: opening the panel over a friend's gift
// delivery hands the keyboard to the desktop overlay, where the delivery plays. Until that
// feature exists the port is unset and no delivery is presented.
class MenuFriendGiftPresentation
{
public:
    virtual ~MenuFriendGiftPresentation();

    // A developer preview of a gift delivery is set.
    virtual bool hasDeveloperGiftDeliveryPreview() const = 0;
    // A friend's gift delivery is presented (the preview or a real one).
    virtual bool presentsFriendGiftDelivery() const = 0;
};

} // namespace plumora
