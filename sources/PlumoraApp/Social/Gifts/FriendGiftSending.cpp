#include "PlumoraApp/Social/Gifts/FriendGiftSending.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryRules.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"

#include <QCryptographicHash>
#include <QPointer>

#include <cmath>

namespace plumora {

namespace {
constexpr double kReplyDelaySeconds = 1.2;
constexpr qint64 kLocalCooldownSeconds = 86400;
using Sender = PlumoraMenuDirectChatMessage::Sender;
} // namespace

FriendGiftSending::FriendGiftSending(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_analyticsSalt(QUuid::createUuid().toRfc4122())
{
}

FriendGiftSending::~FriendGiftSending()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
}

void FriendGiftSending::keep(TaskHandle task)
{
    m_tasks.removeIf([](const TaskHandle& held) { return held.isFinished(); });
    if (task.isRunning())
        m_tasks.append(std::move(task));
}

QString FriendGiftSending::analyticsFriendID(const QString& friendID) const
{
    // Analytics never learns who the friend is: a hash salted once per run.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_analyticsSalt);
    hash.addData(friendID.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

void FriendGiftSending::setInFlight(const QString& friendID, bool inFlight)
{
    const bool changed = inFlight ? !m_inFlight.contains(friendID) : m_inFlight.remove(friendID);
    if (inFlight)
        m_inFlight.insert(friendID);
    if (changed)
        Q_EMIT friendGiftInFlightIDsChanged();
}

double FriendGiftSending::friendGiftCooldownRemaining(const QString& friendID, const QDateTime& now) const
{
    const auto row = m_parts.roster.row(friendID);
    if (!row || !row->giftCooldownUntil)
        return 0;
    const double remaining = double(now.msecsTo(*row->giftCooldownUntil)) / 1000.0;
    return std::isfinite(remaining) && remaining > 0 ? remaining : 0;
}

QString FriendGiftSending::giftSentStatusMessage(const QString& displayName)
{
    return QStringLiteral("Sent a gift to ") + displayName;
}

QString FriendGiftSending::giftCooldownStatusPrefix(const QString& displayName)
{
    return QStringLiteral("Next gift to ") + displayName + QStringLiteral(" in ");
}

void FriendGiftSending::sendGiftToFriend(const QString& friendID)
{
    const bool unlocked = m_parts.access.companionFeaturesUnlocked();
    const auto row = unlocked ? m_parts.roster.row(friendID) : std::nullopt;
    const double remaining = row ? friendGiftCooldownRemaining(friendID, m_parts.clock.now()) : 0;
    const FriendGiftSendStep step = FriendGiftDeliveryRules::sendStep(
        {.companionFeaturesUnlocked = unlocked,
         .friendListed = row.has_value(),
         .friendPending = row && row->availability == PlumoraMenuFriendAvailability::pending,
         .sendInFlight = m_inFlight.contains(friendID),
         .cooldownRemaining = remaining,
         .hostedFriendship = row && row->hostedFriendshipID.has_value()});
    const QString name = row ? row->displayName : QString();
    switch (step) {
    case FriendGiftSendStep::signInGate:
        m_parts.account.presentRegistrationGate(QStringLiteral("Create an account to send gifts to friends."),
                                                true, false);
        return;
    case FriendGiftSendStep::unknownFriend:
        return;
    case FriendGiftSendStep::pending:
        m_parts.status.setStatusMessage(QStringLiteral("You can send gifts once ") + name +
                                        QStringLiteral(" accepts"));
        return;
    case FriendGiftSendStep::inFlight:
        m_parts.status.setStatusMessage(QStringLiteral("Already sending a gift to ") + name);
        return;
    case FriendGiftSendStep::coolingDown:
        m_parts.status.setStatusMessage(giftCooldownStatusPrefix(name) +
                                        FriendRoster::friendGiftCooldownLabel(remaining));
        return;
    case FriendGiftSendStep::sampleFriend:
    case FriendGiftSendStep::send:
        break;
    }
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    const QString companionID = pack ? pack->id() : QString();
    const QString companionName = pack ? pack->displayName() : QString();
    if (step == FriendGiftSendStep::sampleFriend) {
        applySuccessfulGiftSendLocally(friendID, name, std::nullopt, std::nullopt);
        scheduleReply(friendID);
        return;
    }
    setInFlight(friendID, true);
    m_parts.status.setStatusMessage(QStringLiteral("Sending a gift to ") + name + QStringLiteral("..."));
    const quint64 user = m_parts.generation.counter.current();
    keep(startTask(m_parts.clock, this, QStringLiteral("friendGiftSend"),
                   [this, friendID, friendship = *row->hostedFriendshipID, companionID, companionName, name,
                    user](TaskContext context) {
                       return send(context, friendID, friendship, companionID, companionName, name, user);
                   }));
}

QCoro::Task<> FriendGiftSending::send(TaskContext context, QString friendID, QUuid friendship,
                                      QString companionID, QString companionName, QString displayName,
                                      quint64 user)
{
    QPointer<FriendGiftSending> alive(this);
    PlumoraGiftSentResult result;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        result = co_await m_parts.service.recordGiftSent(context, friendship, companionID, companionName);
    } catch (const TaskCancelled&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // The mark goes on every path, so a later press is never refused for a send long gone.
    setInFlight(friendID, false);
    if (cancelled || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        if (m_parts.errorReporting)
            m_parts.errorReporting->report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("gifts"),
                                           QStringLiteral("friend_gift_send_failed"), std::nullopt);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("gifts"),
                                        QStringLiteral("friend_gift_send_failed"), DiagnosticsMetadata{});
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Send gift")));
        co_return;
    }
    auto row = m_parts.roster.row(friendID);
    if (!row)
        co_return;
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    for (PlumoraMenuFriend& candidate : rows)
        if (candidate.id == friendID) {
            candidate.giftStreak = result.giftStreak;
            candidate.giftSentToday = result.giftSentToday;
            candidate.giftCooldownUntil = result.giftCooldownUntil;
            break;
        }
    m_parts.roster.setMenuFriends(rows);
    if (result.giftRecorded) {
        applySuccessfulGiftSendLocally(friendID, displayName, result.giftStreak, result.giftCooldownUntil);
        if (m_parts.analytics)
            m_parts.analytics->captureGiftSent(companionID, analyticsFriendID(friendID));
        co_return;
    }
    const double remaining = friendGiftCooldownRemaining(friendID, m_parts.clock.now());
    m_parts.status.setStatusMessage(
        remaining > 0
            ? giftCooldownStatusPrefix(displayName) + FriendRoster::friendGiftCooldownLabel(remaining)
            : QStringLiteral("Gift to ") + displayName + QStringLiteral(" is cooling down"));
}

void FriendGiftSending::applySuccessfulGiftSendLocally(const QString& friendID, const QString& displayName,
                                                       std::optional<qint64> giftStreak,
                                                       std::optional<QDateTime> giftCooldownUntil)
{
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    const QDateTime now = m_parts.clock.now();
    bool found = false;
    for (PlumoraMenuFriend& row : rows)
        if (row.id == friendID) {
            row.giftCooldownUntil = giftCooldownUntil.value_or(now.addSecs(kLocalCooldownSeconds));
            row.giftSentToday = *row.giftCooldownUntil > now;
            row.giftStreak = giftStreak.value_or(row.giftStreak + 1);
            found = true;
            break;
        }
    if (!found)
        return;
    m_parts.roster.setMenuFriends(rows);
    m_parts.transcripts.appendFriendMessage({.id = QUuid::createUuid(),
                                             .payload = PlumoraMenuDirectChatPayload::GiftSent{displayName},
                                             .sentAt = now,
                                             .sender = Sender::currentUser},
                                            friendID);
    m_parts.status.setStatusMessage(giftSentStatusMessage(displayName));
    m_parts.progression.applyCareActionToActiveCompanion(PlumoraCareAction::sendGiftToFriend);
    m_parts.progression.recordMissionEvent(PlumoraMissionEvent::friendGift(1));
}

void FriendGiftSending::scheduleReply(const QString& friendID)
{
    const quint64 user = m_parts.generation.counter.current();
    keep(startTask(m_parts.clock, this, QStringLiteral("friendGiftReply"),
                   [this, friendID, user](TaskContext context) { return reply(context, friendID, user); }));
}

QCoro::Task<> FriendGiftSending::reply(TaskContext context, QString friendID, quint64 user)
{
    QPointer<FriendGiftSending> alive(this);
    co_await context.sleepTolerant(seconds(kReplyDelaySeconds));
    if (!alive || !m_parts.generation.counter.isCurrent(user) || !m_parts.roster.row(friendID))
        co_return;
    const QStringList& samples = PlumoraMenuSocialSeedData::giftReplySamples();
    const QString text = samples.at(qsizetype(m_parts.random.uniformInt(0, samples.size() - 1)));
    m_parts.transcripts.appendFriendMessage({.id = QUuid::createUuid(),
                                             .payload = PlumoraMenuDirectChatPayload::fromBody(text),
                                             .sentAt = m_parts.clock.now(),
                                             .sender = Sender::friendUser},
                                            friendID);
}

void FriendGiftSending::reset()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
    m_tasks.clear();
    if (!m_inFlight.isEmpty()) {
        m_inFlight.clear();
        Q_EMIT friendGiftInFlightIDsChanged();
    }
}

} // namespace plumora
