#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QList>
#include <QObject>
#include <QUuid>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopChatModel;
class FriendChatSelection;
class FriendDirectChat;
class FriendEmojiSendMotion;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class ProgressionModel;
class SentryService;
class UserStateModel;
struct PlumoraFriendEmojiSendRequest;

// Sending a companion emoji to the friend of the open chat: whether it can go now and why not,
// the 120 s cooldown, the picker, and the send itself. The line shows at once and the cooldown
// starts locally; the sender's companion acts the send out only once the backend recorded it
// (a sample friend gets it at once, and a reply). Main thread.
class FriendEmojiSending : public QObject, public DesktopChatComposerFriendEmoji
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        AccountModel& account;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        FriendTranscripts& transcripts;
        const FriendChatSelection& selection;
        FriendDirectChat& directChat;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        const UserStateModel& userState;
        const DesktopChatModel& desktopChat;
        ProgressionModel& missions;
        FriendEmojiSendMotion& sendMotion;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        SentryService* errorReporting = nullptr;
    };
    explicit FriendEmojiSending(const Parts& parts, QObject* parent = nullptr);
    ~FriendEmojiSending() override;

    // The status line of an accepted send: "<companion> delivered <symbol> to <name>".
    static QString emojiDeliveredStatusMessage(const QString& companionName, const PlumoraFriendEmoji& emoji,
                                               const QString& displayName);
    // The status line of a send refused while the friend's cooldown runs.
    static QString emojiCoolingDownStatusMessage(const QString& displayName);

    double friendEmojiCooldownRemaining(const QString& friendID, const QDateTime& now) const;
    bool isFriendEmojiCoolingDown(const QString& friendID, const QDateTime& now) const override;
    double friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const override;
    std::optional<QString> friendEmojiCooldownLabel(const QString& friendID, const QDateTime& now) const;
    bool isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const override;
    std::optional<QString> friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                 const QDateTime& now) const override;

    bool friendEmojiPickerPresented() const override { return m_pickerPresented; }
    void toggleFriendEmojiPicker(const QDateTime& now) override;
    // Closes a shown picker whose friend can no longer be sent to.
    void reconcileSelectedFriendEmojiPickerAvailability(const QDateTime& now);
    void dismissFriendEmojiPicker();
    std::optional<QString> selectedCompanionID() const override;

    void sendFriendEmoji(const PlumoraFriendEmoji& emoji) override;
    // The latest send's record at the backend; empty before the first one.
    const TaskHandle& friendMutationTask() const { return m_latestSend; }
    // The backend send still under way that began last, to wait for; empty when none runs.
    TaskHandle latestSendTask() const { return m_tasks.isEmpty() ? TaskHandle() : m_tasks.last(); }

    // A new user: the picker closes and backend sends still under way apply nothing.
    void reset();

Q_SIGNALS:
    void friendEmojiPickerPresentedChanged();

private:
    QCoro::Task<> send(TaskContext context, QString friendID, QUuid friendship,
                       PlumoraFriendEmojiSendRequest request, QUuid optimisticID, quint64 user);
    void setPickerPresented(bool presented);
    void keep(TaskHandle task);

    Parts m_parts;
    bool m_pickerPresented = false;
    QList<TaskHandle> m_tasks;
    TaskHandle m_latestSend;
};

} // namespace plumora
