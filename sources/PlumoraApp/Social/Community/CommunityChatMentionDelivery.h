#pragma once

#include "PlumoraApp/Social/Community/CommunityChatRelays.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessModel;
class AppStatusModel;
class CommunityChatController;

// The companion mentioning other users' new community messages while the page is closed: the
// newest arrival waits out the cooldown after the last mention and for the companion to be free,
// then is said on the desktop or in the notch (which returns to its crown 6 s later). A message
// is mentioned once, and one that grew stale while waiting is dropped. Main thread.
class CommunityChatMentionDelivery : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        // The user's own messages are never mentioned.
        const AccessModel& access;
        AppStatusModel& status;
        // Whether the page is open.
        const CommunityChatController& chat;
        // Who says a mention, and the notch it is said in; while no companion is joined, a
        // mention is taken and said nowhere.
        CommunityChatCompanionRelay& companion;
        CommunityChatNotch& notch;
    };

    explicit CommunityChatMentionDelivery(Parts parts, QObject* parent = nullptr);

    // Keeps `message` to mention, when it is another user's and the page is closed.
    void stageIfNeeded(const PlumoraCommunityChatMessage& message);
    void deliverPendingIfPossible();
    // The page is open or the companion is busy.
    bool shouldDeferDelivery() const;
    // Forgets what waits and what was said (a sign-out, a switch of user).
    void reset();

    const std::optional<PlumoraCommunityChatMessage>& pending() const { return m_pending; }
    const std::optional<QDateTime>& lastMentionAt() const { return m_lastMentionAt; }

private:
    void scheduleDelivery(double afterSeconds);
    void presentInNotch(const QString& phrase, const QString& status);

    Parts m_parts;
    std::optional<PlumoraCommunityChatMessage> m_pending;
    std::optional<QDateTime> m_lastMentionAt;
    std::optional<QUuid> m_lastMentionedMessageID;
    std::uint64_t m_taskToken = 0;
    // Declared last: their routines use the state above, so they are cancelled first.
    TaskHandle m_deliveryTask;
    TaskHandle m_notchResetTask;
};

} // namespace plumora
