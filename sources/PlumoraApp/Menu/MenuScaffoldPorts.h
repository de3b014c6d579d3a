#pragma once

#include <QObject>

namespace plumora {

// What the panel's scaffold asks of the friends feature about gift deliveries, which cover the
// panel while they play. Until that feature exists the port is unset and no gift is presented.
class MenuFriendGiftPresentation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~MenuFriendGiftPresentation() override;

    // A developer preview of a gift delivery is set.
    virtual bool hasDeveloperGiftDeliveryPreview() const = 0;
    // A friend's gift delivery is presented (the preview or a real one).
    virtual bool presentsFriendGiftDelivery() const = 0;
    // A pending friend gift has not been revealed yet.
    virtual bool hasUnrevealedPendingGift() const = 0;

Q_SIGNALS:
    // Any of the three answers may have changed.
    void giftPresentationChanged();
};

} // namespace plumora
