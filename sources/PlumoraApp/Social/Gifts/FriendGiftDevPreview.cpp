#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"

#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryCommentary.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

using PreviewPhase = PlumoraFriendGiftDeliveryPhase;
using PreviewPreset = PlumoraDevFriendGiftPreviewPreset;

QDateTime previewTime(const QDateTime& now, double seconds)
{
    return now.addMSecs(qint64(seconds * 1000.0));
}

QString presetStatus(PreviewPreset preset)
{
    switch (preset) {
    case PreviewPreset::notification:
        return QStringLiteral("Previewing receiver gift notification");
    case PreviewPreset::delivering:
        return QStringLiteral("Previewing receiver delivery animation");
    case PreviewPreset::boxReady:
        return QStringLiteral("Previewing unopened gift box");
    case PreviewPreset::reveal:
        return QStringLiteral("Previewing reward reveal");
    case PreviewPreset::queue:
        return QStringLiteral("Previewing queued gift handoff");
    }
    return {};
}

} // namespace

FriendGiftDevPreview::FriendGiftDevPreview(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_task(parts.clock, this, QStringLiteral("friendGiftPreview"))
{
}

FriendGiftDevPreview::~FriendGiftDevPreview() = default;

void FriendGiftDevPreview::setPreview(std::optional<PlumoraFriendGiftDeliveryState> state)
{
    m_preview = std::move(state);
    Q_EMIT previewChanged();
}

PlumoraFriendGift FriendGiftDevPreview::makeGift(bool primary, std::optional<QDateTime> acceptedAt,
                                                 std::optional<QDateTime> grantedAt) const
{
    const QDateTime now = m_parts.clock.now();
    PlumoraFriendGift gift;
    gift.id = QUuid::createUuid();
    gift.senderID = QUuid::createUuid();
    gift.receiverID = QUuid::createUuid();
    // Made-up senders; the couriers are installed companions.
    gift.senderDisplayName = primary ? QStringLiteral("Juniper") : QStringLiteral("Rowan");
    if (primary) {
        if (const CompanionPack* courier = m_parts.wardrobe.devGiftPreviewSelectedPack()) {
            gift.senderCompanionID = courier->id();
            gift.senderCompanionName = courier->displayName();
        } else {
            std::tie(gift.senderCompanionID, gift.senderCompanionName) =
                m_parts.wardrobe.devPreviewCompanionIdentity(0);
        }
    } else {
        std::tie(gift.senderCompanionID, gift.senderCompanionName) =
            m_parts.wardrobe.devPreviewCompanionIdentity(1);
    }
    gift.consumableTier = primary ? PlumoraGiftConsumableTier::lightMeal : PlumoraGiftConsumableTier::snack;
    gift.rewardFood = primary ? PlumoraInventoryFood::apple : PlumoraInventoryFood::cookie;
    gift.sentAt = previewTime(now, primary ? -45 : -10);
    gift.acceptedAt = std::move(acceptedAt);
    gift.inventoryGrantedAt = std::move(grantedAt);
    return gift;
}

PlumoraFriendGiftDeliveryState FriendGiftDevPreview::stateFor(const PlumoraFriendGift& gift,
                                                              PreviewPhase phase) const
{
    PlumoraFriendGiftDeliveryState state = m_parts.flow.makeFriendGiftDeliveryState(gift, phase);
    m_parts.wardrobe.applyTo(state);
    return state;
}

bool FriendGiftDevPreview::isQueued(const QUuid& giftID) const
{
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [&](const PlumoraFriendGift& gift) { return gift.id == giftID; });
}

void FriendGiftDevPreview::previewFriendGiftDelivery(PreviewPreset preset)
{
    m_task.cancel();
    m_queue.clear();
    m_preview.reset();

    const QDateTime now = m_parts.clock.now();
    const bool accepted = preset == PreviewPreset::delivering || preset == PreviewPreset::boxReady ||
                          preset == PreviewPreset::reveal;
    const PlumoraFriendGift primary =
        makeGift(true, accepted ? std::optional(previewTime(now, 0.2)) : std::nullopt,
                 preset == PreviewPreset::reveal ? std::optional(previewTime(now, 0.4)) : std::nullopt);
    m_queue.push_back(primary);
    if (preset == PreviewPreset::queue)
        m_queue.push_back(makeGift(false, std::nullopt, std::nullopt));

    if (preset == PreviewPreset::delivering) {
        Q_EMIT previewChanged();
        m_task.start(
            [this, primary](TaskContext context) { return deliverPreset(std::move(context), primary); });
    } else {
        const PreviewPhase phase = preset == PreviewPreset::boxReady ? PreviewPhase::boxReady
                                   : preset == PreviewPreset::reveal ? PreviewPhase::revealing
                                                                     : PreviewPhase::notification;
        // A revealed preview carries its accessory: the gift's food was granted.
        setPreview(stateFor(primary, phase));
    }
    QString status = presetStatus(preset);
    if (m_parts.flow.activeFriendGiftDelivery())
        status += QStringLiteral(" Live gift delivery stays staged behind the preview.");
    m_parts.status.setStatusMessage(status);
}

QCoro::Task<> FriendGiftDevPreview::deliverPreset(TaskContext context, PlumoraFriendGift gift)
{
    QPointer<FriendGiftDevPreview> alive(this);
    PlumoraFriendGiftDeliveryState state = stateFor(gift, PreviewPhase::delivering);
    std::shared_ptr<NativeSpineScene> scene =
        co_await m_parts.flow.prepareCourierAndReceiver(context, gift.senderCompanionID);
    if (!alive || context.isCancelled() || !isQueued(gift.id))
        co_return;
    m_parts.flow.applyCourierScene(state, std::move(scene));
    state.phaseStartedAt = m_parts.clock.now();
    setPreview(std::move(state));
    beginPreviewDeliveryAnimation(gift.id);
}

void FriendGiftDevPreview::acceptDevFriendGiftPreview()
{
    if (!m_preview || m_preview->phase != PreviewPhase::notification || m_preview->acceptPending)
        return;
    PlumoraFriendGiftDeliveryState state = *m_preview;
    if (!state.gift.acceptedAt)
        state.gift.acceptedAt = m_parts.clock.now();
    state.acceptPending = true;
    const PlumoraFriendGift accepted = state.gift;
    setPreview(std::move(state));
    replaceDevFriendGiftPreview(accepted);
    m_task.start([this, accepted](TaskContext context) { return accept(std::move(context), accepted); });
}

QCoro::Task<> FriendGiftDevPreview::accept(TaskContext context, PlumoraFriendGift gift)
{
    QPointer<FriendGiftDevPreview> alive(this);
    std::shared_ptr<NativeSpineScene> scene =
        co_await m_parts.flow.prepareCourierAndReceiver(context, gift.senderCompanionID);
    if (!alive || context.isCancelled())
        co_return;
    if (!m_preview || m_preview->gift.id != gift.id || m_preview->phase != PreviewPhase::notification)
        co_return;
    PlumoraFriendGiftDeliveryState state = *m_preview;
    if (!state.companionScene)
        m_parts.flow.applyCourierScene(state, std::move(scene));
    state.phase = PreviewPhase::delivering;
    state.phaseStartedAt = m_parts.clock.now();
    state.acceptPending = false;
    setPreview(std::move(state));
    m_parts.status.setStatusMessage(QStringLiteral("Previewing ") + gift.senderDisplayName +
                                    QStringLiteral("'s gift delivery"));
    beginPreviewDeliveryAnimation(gift.id);
}

void FriendGiftDevPreview::beginPreviewDeliveryAnimation(const QUuid& giftID)
{
    if (!m_preview)
        return;
    const double elapsed =
        std::max(0.0, double(m_preview->phaseStartedAt.msecsTo(m_parts.clock.now())) / 1000.0);
    const double wait = std::max(0.0, m_preview->enterDuration + m_preview->dropDuration - elapsed);
    m_task.start(
        [this, giftID, wait](TaskContext context) { return deliveringTimer(context, giftID, wait); });
}

QCoro::Task<> FriendGiftDevPreview::deliveringTimer(TaskContext context, QUuid giftID, double wait)
{
    QPointer<FriendGiftDevPreview> alive(this);
    co_await context.sleep(seconds(wait));
    if (!alive || !m_preview || m_preview->gift.id != giftID || m_preview->phase != PreviewPhase::delivering)
        co_return;
    if (m_parts.settings.featureFlags().rewardRevealV2 != PlumoraFeatureAvailability::enabled) {
        openDevFriendGiftPreviewBox();
        co_return;
    }
    PlumoraFriendGiftDeliveryState state = *m_preview;
    state.phase = PreviewPhase::boxReady;
    state.phaseStartedAt = m_parts.clock.now();
    // Handed over: the courier walks off now, as it does for a friend's gift.
    state.senderExitStartedAt = state.phaseStartedAt;
    state.senderExitDuration = state.exitDuration;
    setPreview(std::move(state));
}

void FriendGiftDevPreview::updatePreviewTravelDurations(const QUuid& giftID, double enterDuration,
                                                        double exitDuration)
{
    if (!m_preview || m_preview->gift.id != giftID || m_preview->phase != PreviewPhase::delivering)
        return;
    std::optional<PlumoraFriendGiftDeliveryState> timed =
        withMeasuredTravel(*m_preview, enterDuration, exitDuration);
    if (!timed)
        return;
    setPreview(std::move(*timed));
    beginPreviewDeliveryAnimation(giftID);
}

void FriendGiftDevPreview::openDevFriendGiftPreviewBox()
{
    if (!m_preview ||
        (m_preview->phase != PreviewPhase::boxReady && m_preview->phase != PreviewPhase::delivering))
        return;
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::friendGiftOpened));
    const double remainingExit = m_parts.flow.remainingFriendGiftSenderExitDuration(*m_preview);
    const QDateTime now = m_parts.clock.now();
    PlumoraFriendGiftDeliveryState state = *m_preview;
    if (!state.gift.acceptedAt)
        state.gift.acceptedAt = now;
    if (!state.gift.inventoryGrantedAt)
        state.gift.inventoryGrantedAt = now;
    state.phase = PreviewPhase::revealing;
    state.phaseStartedAt = now;
    state.boxOpenPending = false;
    if (!state.rewardAccessory)
        state.rewardAccessory = m_parts.flow.randomFriendGiftAccessoryReward(state.gift);
    state.senderExitStartedAt = now;
    state.senderExitDuration = remainingExit;
    const PlumoraFriendGift opened = state.gift;
    const QString name = state.rewardName();
    setPreview(std::move(state));
    replaceDevFriendGiftPreview(opened);
    m_parts.status.setStatusMessage(QStringLiteral("Previewing ") + name + QStringLiteral(" reward reveal"));
}

void FriendGiftDevPreview::dismissDevFriendGiftReveal()
{
    if (!m_preview || m_preview->phase != PreviewPhase::revealing)
        return;
    const PlumoraFriendGiftDeliveryState dismissed = *m_preview;
    std::erase_if(m_queue, [&](const PlumoraFriendGift& gift) { return gift.id == dismissed.gift.id; });
    if (!m_queue.empty()) {
        const PlumoraFriendGift& next = m_queue.front();
        const PreviewPhase phase = next.inventoryGrantedAt ? PreviewPhase::revealing
                                   : next.acceptedAt       ? PreviewPhase::delivering
                                                           : PreviewPhase::notification;
        setPreview(stateFor(next, phase));
        m_parts.status.setStatusMessage(QStringLiteral("Previewing queued gift handoff"));
        return;
    }
    m_parts.flow.settleFriendGiftReceiverOnDock();
    clearDevFriendGiftPreview(QStringLiteral("Closed gift preview"));
    if (m_parts.commentary)
        m_parts.commentary->playFriendGiftAccessoryCommentary(dismissed);
}

void FriendGiftDevPreview::replaceDevFriendGiftPreview(const PlumoraFriendGift& gift)
{
    const auto found = std::find_if(m_queue.begin(), m_queue.end(),
                                    [&](const PlumoraFriendGift& queued) { return queued.id == gift.id; });
    if (found != m_queue.end())
        *found = gift;
    else
        m_queue.push_back(gift);
}

void FriendGiftDevPreview::clearDevFriendGiftPreview(const std::optional<QString>& status)
{
    // A delivering preset still loading its courier counts as set: clearing stops it too.
    if (m_preview || !m_queue.empty()) {
        m_task.cancel();
        m_queue.clear();
        setPreview(std::nullopt);
        m_parts.flow.resumePendingFriendGiftDeliveryIfPossible();
    }
    if (status)
        m_parts.status.setStatusMessage(*status);
}

void FriendGiftDevPreview::reset()
{
    m_task.cancel();
    m_queue.clear();
    if (m_preview)
        setPreview(std::nullopt);
}

void FriendGiftDevPreview::devAppendGiftSendMarker()
{
    const QList<PlumoraMenuFriend>& friends = m_parts.roster.menuFriends();
    const auto eligible = [](const PlumoraMenuFriend& row) {
        return row.availability != PlumoraMenuFriendAvailability::pending;
    };
    std::optional<PlumoraMenuFriend> target;
    if (const std::optional<QString>& open = m_parts.chatSelection.selectedFriendChatID()) {
        const auto found = std::find_if(friends.begin(), friends.end(),
                                        [&](const PlumoraMenuFriend& row) { return row.id == *open; });
        if (found != friends.end() && eligible(*found))
            target = *found;
    }
    if (!target) {
        const auto first = std::find_if(friends.begin(), friends.end(), eligible);
        if (first == friends.end()) {
            m_parts.status.setStatusMessage(
                QStringLiteral("Add or preview a friend before staging sender-side gift copy."));
            return;
        }
        target = *first;
        if (m_parts.directChat)
            m_parts.directChat->openFriendChat(target->id);
    }
    // Opening the chat may have changed the roster: the friend must still be there.
    const QList<PlumoraMenuFriend>& now = m_parts.roster.menuFriends();
    const auto still = std::find_if(now.begin(), now.end(),
                                    [&](const PlumoraMenuFriend& row) { return row.id == target->id; });
    if (still == now.end())
        return;
    m_parts.transcripts.appendFriendMessage(
        {.id = QUuid::createUuid(),
         .payload = PlumoraMenuDirectChatPayload::GiftSent{still->displayName},
         .sentAt = m_parts.clock.now(),
         .sender = PlumoraMenuDirectChatMessage::Sender::currentUser},
        still->id);
    m_parts.status.setStatusMessage(QStringLiteral("Staged sender-side gift copy for ") + still->displayName);
}

} // namespace plumora
