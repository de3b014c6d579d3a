#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class BackendClient;
class PlumoraDiagnosticsStore;

// The backend's route to the voice vendor: its "ai-tts" function, called in the signed-in
// user's session, or with the install's key alone where the backend serves that. Main thread.
class ElevenLabsBackendExchange
{
public:
    // `client` none: there is no backend and every call fails as not signed in; `diagnostics`
    // may be null.
    struct Parts
    {
        std::shared_ptr<BackendClient> client;
        // The function serves a caller without a session: requireSession() asks for none.
        bool speaksSignedOut = false;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ElevenLabsBackendExchange(Parts parts);

    bool hasClient() const { return m_client != nullptr; }
    // Fails with missingAuthenticatedSession unless the client holds a usable session or the
    // backend speaks without one; the onboarding's `surface` journals that at info level, every
    // other at warning.
    QCoro::Task<> requireSession(QString surface);
    // One "ai-tts" exchange: the reply bytes, or its failure as an ElevenLabsSpeechServiceError
    // (a transport failure unchanged).
    QCoro::Task<QByteArray> invoke(Json body);

private:
    std::shared_ptr<BackendClient> m_client;
    bool m_speaksSignedOut;
    PlumoraDiagnosticsStore* m_diagnostics;
};

} // namespace plumora
