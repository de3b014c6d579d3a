#pragma once

#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

namespace plumora {

class AccessibilitySettings;
class Clock;
class CompanionConversationBeats;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopStageModel;
class FriendGiftDeliveryFlow;
struct FriendsUserGeneration;
class RandomSource;

// After a gift's reveal closes, the companion says one excited line about the accessory it won
// in its desktop bubble, with a silent talking beat (none with reduce motion). It stays quiet
// when the next gift is already on screen, in the notch, or for duplicate tokens. Main thread.
class FriendGiftAccessoryCommentary : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        const FriendGiftDeliveryFlow& delivery;
        const CompanionSceneModel& companionScene;
        DesktopStageModel& stage;
        DesktopFigureSettling& figure;
        CompanionConversationBeats& conversation;
        const FriendsUserGeneration& generation;
        // Absent: motion is not reduced.
        const AccessibilitySettings* accessibility = nullptr;
    };
    static constexpr double commentaryDelaySeconds = 0.25;
    static constexpr double interactionHoldSeconds = 6;

    explicit FriendGiftAccessoryCommentary(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftAccessoryCommentary() override;

    // A newer completion replaces a comment still waiting.
    void playFriendGiftAccessoryCommentary(const PlumoraFriendGiftDeliveryState& completed);

private:
    QCoro::Task<> comment(TaskContext context, PlumoraFriendGiftAccessoryReward reward, quint64 user);

    Parts m_parts;
    // Last: its task reads the members above.
    SerialTask m_commentaryTask;
};

} // namespace plumora
