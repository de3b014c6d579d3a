#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// What the docked chat nook reads of the parts around it: the current target's bubbles and
// title (the chat routing, the friends and the community chat), the voice input and the reply's
// running tool (the interaction controller), and the friend emoji picker it closes. The hub
// implements it; without one the nook shows the companion's bubbles under the companion's name.
class DesktopChatNookNeighbour : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopChatNookNeighbour() override;

    // The bubbles of the current chat target, oldest first.
    virtual QList<DesktopChatBubble> visibleBubbles() const = 0;
    // The current target's name for the title bar.
    virtual QString title() const = 0;
    // Continuous listening, listening, or a speech capture held paused.
    virtual bool voiceInputActive() const = 0;
    // The note of the tool the companion's reply runs; none while none runs.
    virtual std::optional<QString> chatToolActivity() const = 0;
    // The targets the title chip offers, as pairs of target id and title, the current one first
    // among equals in the composer's order.
    virtual QList<std::pair<QString, QString>> targetChoices() const = 0;
    // Switches to the offered target of that id; an id no longer offered is ignored.
    virtual void chooseTarget(const QString& targetID) = 0;

Q_SIGNALS:
    // Any of the answers above may have changed.
    void changed();
};

} // namespace plumora
