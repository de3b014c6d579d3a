#pragma once

#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatRelay.h"
#include "PlumoraLocalBackend/LocalCaller.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <QObject>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace plumora {

// The "ai-chat" function: a signed-in caller's conversation answered by the chat model on this
// machine (LocalChatModel), streamed back as server-sent events in the app's frames. With no
// model reachable the reply is an error frame whose message says so. Main thread.
class LocalChatFunction : public QObject
{
    Q_OBJECT

public:
    static constexpr auto name = "ai-chat";

    LocalChatFunction(LocalChatModelSettings settings, Clock& clock, QNetworkAccessManager& network,
                      QObject* parent = nullptr);
    ~LocalChatFunction() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller);

    LocalChatModel& model() { return m_model; }
    void setBounds(LocalChatRelayBounds bounds) { m_bounds = bounds; }

private:
    Clock& m_clock;
    QNetworkAccessManager& m_network;
    LocalChatModel m_model;
    LocalChatRelayBounds m_bounds;
};

} // namespace plumora
