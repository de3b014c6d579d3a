#pragma once

#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class Clock;
class FriendChatSelection;
class FriendDirectChat;
class FriendGiftAccessoryCommentary;
class FriendGiftDeliveryFlow;
class FriendGiftPreviewWardrobe;
class FriendRoster;
class FriendTranscripts;
class ProgressionModel;

// The developer's staged gift: made-up gifts played on the desktop through the same accept,
// courier, box and reveal as a friend's, with no backend call and nothing stored. While a preview
// is set the overlay shows it instead of the live delivery, which waits behind it; clearing the
// preview lets the live one go on. Main thread.
class FriendGiftDevPreview : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        FriendGiftDeliveryFlow& flow;
        const FriendGiftPreviewWardrobe& wardrobe;
        AppStatusModel& status;
        ProgressionModel& progression;
        const AppSettingsModel& settings;
        // The sent-gift marker's chat.
        const FriendRoster& roster;
        FriendTranscripts& transcripts;
        const FriendChatSelection& chatSelection;
        FriendDirectChat* directChat = nullptr;
        // The companion's word on the revealed accessory; none stays silent.
        FriendGiftAccessoryCommentary* commentary = nullptr;
    };
    explicit FriendGiftDevPreview(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftDevPreview() override;

    const std::optional<PlumoraFriendGiftDeliveryState>& devFriendGiftDeliveryPreview() const
    {
        return m_preview;
    }
    const std::vector<PlumoraFriendGift>& devFriendGiftPreviewQueue() const { return m_queue; }

    void previewFriendGiftDelivery(PlumoraDevFriendGiftPreviewPreset preset);
    void clearDevFriendGiftPreview(const std::optional<QString>& status);
    void devAppendGiftSendMarker();

    // The overlay's card, box and reveal while a preview is set.
    void acceptDevFriendGiftPreview();
    void openDevFriendGiftPreviewBox();
    void dismissDevFriendGiftReveal();
    // The overlay measured the preview courier's route.
    void updatePreviewTravelDurations(const QUuid& giftID, double enterDuration, double exitDuration);

    // A new user: the preview goes, with no status.
    void reset();

Q_SIGNALS:
    void previewChanged();

private:
    PlumoraFriendGift makeGift(bool primary, std::optional<QDateTime> acceptedAt,
                               std::optional<QDateTime> grantedAt) const;
    PlumoraFriendGiftDeliveryState stateFor(const PlumoraFriendGift& gift,
                                            PlumoraFriendGiftDeliveryPhase phase) const;
    void setPreview(std::optional<PlumoraFriendGiftDeliveryState> state);
    void replaceDevFriendGiftPreview(const PlumoraFriendGift& gift);
    bool isQueued(const QUuid& giftID) const;
    void beginPreviewDeliveryAnimation(const QUuid& giftID);
    QCoro::Task<> deliverPreset(TaskContext context, PlumoraFriendGift gift);
    QCoro::Task<> accept(TaskContext context, PlumoraFriendGift gift);
    QCoro::Task<> deliveringTimer(TaskContext context, QUuid giftID, double wait);

    Parts m_parts;
    std::optional<PlumoraFriendGiftDeliveryState> m_preview;
    std::vector<PlumoraFriendGift> m_queue;
    // Last: its task reads the members above.
    SerialTask m_task;
};

} // namespace plumora
