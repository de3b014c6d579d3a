#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class FriendRoster;
class ProgressionModel;

// The steps of a friend's gift that the developer gift preview can stage.
enum class PlumoraDevFriendGiftPreviewPreset { notification, delivering, boxReady, reveal, queue };
PLUMORA_JSON_TEXT_ENUM(PlumoraDevFriendGiftPreviewPreset,
                       {PlumoraDevFriendGiftPreviewPreset::notification, "notification"},
                       {PlumoraDevFriendGiftPreviewPreset::delivering, "delivering"},
                       {PlumoraDevFriendGiftPreviewPreset::boxReady, "boxReady"},
                       {PlumoraDevFriendGiftPreviewPreset::reveal, "reveal"},
                       {PlumoraDevFriendGiftPreviewPreset::queue, "queue"})

// Developer actions for trying the friends features without a second account: an accepted test
// friend that lives only in memory until the next change of user. Main thread.
class FriendDevHooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")

public:
    struct Parts
    {
        Clock& clock;
        FriendRoster& roster;
        ProgressionModel& missions;
    };
    explicit FriendDevHooks(const Parts& parts, QObject* parent = nullptr);

    // Appends "Test Friend", online, under a fresh "dev.injected#<UUID>" ID; nothing reaches the
    // backend.
    Q_INVOKABLE void devInjectAcceptedFriend();

private:
    Parts m_parts;
};

} // namespace plumora
