#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// A roster row's gift tile at one moment: its state, whether it takes a tap, what the status line
// counts down, and what accessibility reads.
struct FriendGiftTile
{
    Q_GADGET
    QML_VALUE_TYPE(friendGiftTile)
    // "available", "inFlight" or "coolingDown".
    Q_PROPERTY(QString state MEMBER state CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    // "23h 59m" while cooling down, else empty.
    Q_PROPERTY(QString cooldownLabel MEMBER cooldownLabel CONSTANT)
    Q_PROPERTY(QString accessibilityLabel MEMBER accessibilityLabel CONSTANT)
    Q_PROPERTY(QString accessibilityValue MEMBER accessibilityValue CONSTANT)

public:
    QString state = QStringLiteral("available");
    bool enabled = true;
    QString cooldownLabel;
    QString accessibilityLabel;
    QString accessibilityValue;
    bool operator==(const FriendGiftTile&) const = default;
};

} // namespace plumora
