#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

namespace plumora {

// The chat target the docked nook shows and the targets its title chip offers, as the desktop
// chat's router answers them over the companion, the friends and the community chat. Main thread.
class DesktopChatShownTarget : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopChatShownTarget() override;

    // The bubbles of the current chat target, oldest first.
    virtual QList<DesktopChatBubble> desktopChatVisibleBubbles() const = 0;
    // The current target's name for the title bar.
    virtual QString desktopChatCurrentTitle() const = 0;
    // The targets the title chip offers, as pairs of target id and title, in the composer's order.
    virtual QList<std::pair<QString, QString>> desktopChatTargetChoices() const = 0;
    // Switches to the offered target of that id; an id no longer offered is ignored.
    virtual void chooseDesktopChatTarget(const QString& targetID) = 0;

Q_SIGNALS:
    // The current target, its bubbles or its name may have changed.
    void shownTargetChanged();
};

} // namespace plumora
