#pragma once

#include "PlumoraCore/Models/CompanionPlacementTransition.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace plumora {

// The live values behind one shared-menu status snapshot, read at one moment on the main thread.
// Absent values print "nil"; the formatter decides every text form, so it is tested without the
// program.
struct SharedMenuAutomationSnapshot
{
    bool active = false;
    bool menuPresented = false;
    // "desktop" or "notch".
    QString placement;
    std::optional<CompanionPlacementTransitionDirection> transition;
    // A tab route shows `tab`; another route is named by `routePage` ("communityChat").
    bool routeIsTab = true;
    QString routePage;
    // The active tab's raw value ("friends").
    QString tab;
    qint64 friends = 0;
    bool addPanel = false;
    std::optional<QString> selectedFriend;
    qint64 friendUnreadTotal = 0;
    qint64 selectedFriendUnread = 0;
    qint64 transcriptCount = 0;
    qint64 pendingGifts = 0;
    std::optional<QString> giftPhase;
    std::optional<QString> giftSender;
    std::optional<QString> giftDefer;
    std::optional<QString> emojiMotion;
    qint64 emojiMotionQueue = 0;
    std::optional<QString> emojiMotionDefer;
    std::optional<QString> emojiReceive;
    qint64 emojiReceiveQueue = 0;
    std::optional<QString> emojiReceiveDefer;
    std::optional<QString> frontApp;
    std::optional<QString> frontBundle;
    std::optional<QString> frontTitle;
    bool giftHitPassthrough = true;
    bool giftOverlayReady = false;
    // The open panel's bottom-left corner, y growing upwards from the primary screen's bottom
    // (menuBottomLeftYUp); absent without a status-bar controller or with the panel hidden.
    std::optional<QPointF> menuBottomLeft;
    bool menuCustom = false;
    std::optional<QString> plumoraID;
    // Empty prints "nil".
    QString status;

    // The one line: exactly 32 blank-separated key=value fields, in their fixed order.
    QString format() const;
};

// The bottom-left corner of `frame` (Qt's global coordinates, y down) in the y-up space whose
// origin is the bottom-left of the primary screen's frame, as the runner reads the snapshot.
QPointF menuBottomLeftYUp(const QRectF& frame, const QRectF& primaryScreenFrame);

// Line feeds, then carriage returns, then tabs become blanks; nothing else changes.
QString cleanedSnapshotText(QString text);

} // namespace plumora
