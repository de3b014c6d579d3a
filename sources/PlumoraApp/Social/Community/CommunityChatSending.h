#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

class AccessModel;
class AppStatusModel;
class CommunityChatMessageLists;
class CommunityChatStateModel;
class PlumoraDiagnosticsStore;

// The shared chat profile last written to the backend.
struct CommunityChatPublicProfileSnapshot
{
    QString id;
    QString displayName;
    std::optional<QString> avatarURLString;

    bool operator==(const CommunityChatPublicProfileSnapshot&) const = default;
};

// Sending one message of the user to the community chat: the shared profile written first when
// it changed, a request id kept for a failed body so that sending it again is harmless, the
// draft given back when the message did not go, and the stored message put in the lists. A reset
// (sign-out, another account) drops an answer still on its way. Main thread.
class CommunityChatSending : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        CommunityChatStateModel& state;
        const AccessModel& access;
        AppStatusModel& status;
        CommunityChatMessageLists& lists;
        // None: every send fails as not configured.
        PlumoraCommunityChatServicing* service = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CommunityChatSending(Parts parts, QObject* parent = nullptr);

    // Sends `body` (the trimmed `keptDraft`) to the selected channel; never throws. True when
    // the backend stored it in Global Chat, which counts for the missions.
    QCoro::Task<bool> send(QString keptDraft, QString body);
    // Forgets the retry and drops the answers of sends still on their way.
    void reset();

    // Writes the shared chat profile when it changed since the last write; throws the service's
    // error.
    QCoro::Task<> syncProfileIfNeeded(PlumoraUserProfile profile);
    void clearProfileSnapshot() { m_synchronizedProfileSnapshot.reset(); }
    const std::optional<CommunityChatPublicProfileSnapshot>& profileSnapshot() const
    {
        return m_synchronizedProfileSnapshot;
    }

private:
    // True when the stored message counts for the missions.
    bool applySendOutcome(const CommunityChatSendResult& result, const QString& keptDraft,
                          const QUuid& requestID, const QString& body);

    Parts m_parts;
    // Raised only by the reset, so a send that was in flight for the previous user is dropped.
    GenerationCounter m_resetGeneration;
    std::optional<QUuid> m_retryRequestID;
    std::optional<QString> m_retryBody;
    std::optional<CommunityChatPublicProfileSnapshot> m_synchronizedProfileSnapshot;
};

} // namespace plumora
