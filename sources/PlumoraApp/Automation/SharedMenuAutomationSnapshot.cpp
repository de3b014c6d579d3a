#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"

#include <QStringList>

namespace plumora {

namespace {
const QString kNil = QStringLiteral("nil");

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const std::optional<QString>& value)
{
    return cleanedSnapshotText(value.value_or(kNil));
}

QString coordinate(double value)
{
    return QString::asprintf("%.1f", value);
}

// The runner compares these with the forms the original tooling printed for the enumeration.
QString transitionText(const std::optional<CompanionPlacementTransitionDirection>& direction)
{
    if (!direction)
        return kNil;
    switch (*direction) {
    case CompanionPlacementTransitionDirection::toNotch:
        return QStringLiteral("Optional(PlumoraApp.CompanionPlacementTransitionDirection.toNotch)");
    case CompanionPlacementTransitionDirection::fromNotch:
        return QStringLiteral("Optional(PlumoraApp.CompanionPlacementTransitionDirection.fromNotch)");
    }
    return kNil;
}

QString routeText(const SharedMenuAutomationSnapshot& snapshot)
{
    if (!snapshot.routeIsTab)
        return cleanedSnapshotText(snapshot.routePage);
    return cleanedSnapshotText(QStringLiteral("tab(PlumoraApp.PlumoraMenuTab.") + snapshot.tab +
                               QLatin1Char(')'));
}
} // namespace

QString cleanedSnapshotText(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QPointF menuBottomLeftYUp(const QRectF& frame, const QRectF& primaryScreenFrame)
{
    return {frame.x(), (primaryScreenFrame.y() + primaryScreenFrame.height()) - (frame.y() + frame.height())};
}

QString SharedMenuAutomationSnapshot::format() const
{
    const QStringList fields{
        QStringLiteral("active=") + boolean(active),
        QStringLiteral("menuPresented=") + boolean(menuPresented),
        QStringLiteral("placement=") + cleanedSnapshotText(placement),
        QStringLiteral("transition=") + cleanedSnapshotText(transitionText(transition)),
        QStringLiteral("route=") + routeText(*this),
        QStringLiteral("tab=") + cleanedSnapshotText(tab),
        QStringLiteral("friends=") + QString::number(friends),
        QStringLiteral("addPanel=") + boolean(addPanel),
        QStringLiteral("selectedFriend=") + text(selectedFriend),
        QStringLiteral("friendUnreadTotal=") + QString::number(friendUnreadTotal),
        QStringLiteral("selectedFriendUnread=") + QString::number(selectedFriendUnread),
        QStringLiteral("transcriptCount=") + QString::number(transcriptCount),
        QStringLiteral("pendingGifts=") + QString::number(pendingGifts),
        QStringLiteral("giftPhase=") + text(giftPhase),
        QStringLiteral("giftSender=") + text(giftSender),
        QStringLiteral("giftDefer=") + text(giftDefer),
        QStringLiteral("emojiMotion=") + text(emojiMotion),
        QStringLiteral("emojiMotionQueue=") + QString::number(emojiMotionQueue),
        QStringLiteral("emojiMotionDefer=") + text(emojiMotionDefer),
        QStringLiteral("emojiReceive=") + text(emojiReceive),
        QStringLiteral("emojiReceiveQueue=") + QString::number(emojiReceiveQueue),
        QStringLiteral("emojiReceiveDefer=") + text(emojiReceiveDefer),
        QStringLiteral("frontApp=") + text(frontApp),
        QStringLiteral("frontBundle=") + text(frontBundle),
        QStringLiteral("frontTitle=") + text(frontTitle),
        QStringLiteral("giftHitPassthrough=") + boolean(giftHitPassthrough),
        QStringLiteral("giftOverlayReady=") + boolean(giftOverlayReady),
        QStringLiteral("menuMinX=") + (menuBottomLeft ? coordinate(menuBottomLeft->x()) : kNil),
        QStringLiteral("menuMinY=") + (menuBottomLeft ? coordinate(menuBottomLeft->y()) : kNil),
        QStringLiteral("menuCustom=") + boolean(menuCustom),
        QStringLiteral("plumoraID=") + text(plumoraID),
        QStringLiteral("status=") + cleanedSnapshotText(status.isEmpty() ? kNil : status),
    };
    return fields.join(QLatin1Char(' '));
}

} // namespace plumora
