#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

QString errorDescription(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

FriendGiftQueue::FriendGiftQueue(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_pollingTask(parts.clock, this, QStringLiteral("friendGiftPolling")),
      m_refreshTask(parts.clock, this, QStringLiteral("friendGiftRefresh"))
{
}

FriendGiftQueue::~FriendGiftQueue() = default;

void FriendGiftQueue::sortIntoQueueOrder(std::vector<PlumoraFriendGift>& gifts)
{
    std::stable_sort(gifts.begin(), gifts.end(), [](const PlumoraFriendGift& a, const PlumoraFriendGift& b) {
        if (a.sentAt != b.sentAt)
            return a.sentAt < b.sentAt;
        return a.id.toString(QUuid::WithoutBraces).toUpper() < b.id.toString(QUuid::WithoutBraces).toUpper();
    });
}

void FriendGiftQueue::setPendingFriendGifts(std::vector<PlumoraFriendGift> gifts)
{
    sortIntoQueueOrder(gifts);
    m_gifts = std::move(gifts);
    Q_EMIT pendingFriendGiftsChanged();
}

void FriendGiftQueue::replacePendingFriendGift(const PlumoraFriendGift& gift)
{
    const auto found = std::find_if(m_gifts.begin(), m_gifts.end(),
                                    [&](const PlumoraFriendGift& queued) { return queued.id == gift.id; });
    if (found != m_gifts.end())
        *found = gift;
    else
        m_gifts.push_back(gift);
    sortIntoQueueOrder(m_gifts);
    Q_EMIT pendingFriendGiftsChanged();
}

void FriendGiftQueue::removePendingFriendGift(const QUuid& giftID)
{
    const auto before = m_gifts.size();
    std::erase_if(m_gifts, [&](const PlumoraFriendGift& gift) { return gift.id == giftID; });
    if (m_gifts.size() != before)
        Q_EMIT pendingFriendGiftsChanged();
}

bool FriendGiftQueue::hasUnrevealedGift() const
{
    return std::any_of(m_gifts.begin(), m_gifts.end(),
                       [](const PlumoraFriendGift& gift) { return !gift.revealedAt; });
}

void FriendGiftQueue::restartFriendGiftPolling()
{
    m_pollingTask.start([this](TaskContext context) { return poll(context); });
}

QCoro::Task<> FriendGiftQueue::poll(TaskContext context)
{
    QPointer<FriendGiftQueue> alive(this);
    // The first poll comes one interval after the start: the caller fetches at once itself.
    while (!context.isCancelled()) {
        co_await context.sleep(seconds(friendGiftPollingIntervalSeconds));
        if (!alive || context.isCancelled())
            co_return;
        if (!m_parts.access.isAuthenticated())
            co_return;
        fetchPendingFriendGiftsSnapshot();
    }
}

void FriendGiftQueue::fetchPendingFriendGiftsSnapshot()
{
    const quint64 user = m_parts.generation.counter.current();
    m_refreshTask.start([this, user](TaskContext context) { return fetch(context, user); });
}

QCoro::Task<> FriendGiftQueue::fetch(TaskContext context, quint64 user)
{
    QPointer<FriendGiftQueue> alive(this);
    std::vector<PlumoraFriendGift> gifts;
    std::exception_ptr failure;
    try {
        gifts = co_await m_parts.service.listPendingFriendGifts(context);
    } catch (const TaskCancelled&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        // An unreachable backend is expected now and then; the next poll tries again.
        const bool unreachable =
            plumoraFriendRequestError(failure) == PlumoraFriendRequestError::networkUnavailable;
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(
                unreachable ? PlumoraDiagnosticsLogLevel::info : PlumoraDiagnosticsLogLevel::warning,
                QStringLiteral("gifts"), QStringLiteral("pending_gifts_refresh_failed"),
                DiagnosticsMetadata{{QStringLiteral("error"), errorDescription(failure)}});
        co_return;
    }
    Q_EMIT snapshotFetched(gifts);
}

void FriendGiftQueue::stop()
{
    m_refreshTask.cancel();
    m_pollingTask.cancel();
    if (!m_gifts.empty()) {
        m_gifts.clear();
        Q_EMIT pendingFriendGiftsChanged();
    }
}

} // namespace plumora
