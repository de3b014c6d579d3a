#pragma once

#include "PlumoraApp/Chat/DesktopChatTarget.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// What the round badge of a desktop chat target shows: the companion's picture (or its pack's
// symbol), a friend's initials with an online dot, or a channel's symbol.
struct DesktopChatTargetBadgeLook
{
    Q_GADGET
    QML_VALUE_TYPE(targetBadgeLook)
    // "companion", "friend" or "community".
    Q_PROPERTY(QString kind MEMBER kind)
    // The white fill's opacity under the content.
    Q_PROPERTY(double fillOpacity MEMBER fillOpacity)
    // The companion's picture shows (the part's `companionBadgePicture`).
    Q_PROPERTY(bool showsPicture MEMBER showsPicture)
    // A symbol to draw in the middle; empty for none.
    Q_PROPERTY(QString symbol MEMBER symbol)
    // A friend's initials; empty for none.
    Q_PROPERTY(QString initials MEMBER initials)
    Q_PROPERTY(bool showsPresenceDot MEMBER showsPresenceDot)

public:
    QString kind = QStringLiteral("companion");
    double fillOpacity = 0.56;
    bool showsPicture = false;
    QString symbol;
    QString initials;
    bool showsPresenceDot = false;

    bool operator==(const DesktopChatTargetBadgeLook&) const = default;
};

// The badge's rules. Pure.
namespace DesktopChatElementBadge {

// The roster row's initials, "?" for a friend the roster does not have.
QString friendInitials(const QList<PlumoraMenuFriend>& roster, const QString& friendID);

struct Inputs
{
    DesktopChatTarget target;
    QList<PlumoraMenuFriend> roster;
    bool hasCompanionPicture = false;
    // The selected pack's symbol; none without a selected pack.
    std::optional<QString> packSymbol;
};
DesktopChatTargetBadgeLook look(const Inputs& inputs);

} // namespace DesktopChatElementBadge

} // namespace plumora
