#pragma once

#include "PlumoraServices/Voice/RealtimeVoiceStartDescriptor.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class BackendClient;
class PlumoraDiagnosticsStore;

// Mints start descriptors; the broker and a conversation's own start ask it.
class RealtimeVoiceAuthProvider
{
public:
    virtual ~RealtimeVoiceAuthProvider();
    // One descriptor for the companion and onboarding flag; throws RealtimeVoiceAuthError only.
    virtual QCoro::Task<RealtimeVoiceStartDescriptor> makeStartDescriptor(QString companionID,
                                                                          bool isOnboarding) = 0;
};

// Asks the backend's "realtime-voice" function for a descriptor, on the one signed-in session
// through the voice adapter's client. Holds no state between calls. Main thread.
class SupabaseRealtimeVoiceAuthProvider final : public RealtimeVoiceAuthProvider
{
public:
    static constexpr auto functionName = "realtime-voice";

    // `client` is null when no backend is configured: every call is then refused unsent.
    // `diagnostics` may be null.
    SupabaseRealtimeVoiceAuthProvider(std::shared_ptr<BackendClient> client,
                                      PlumoraDiagnosticsStore* diagnostics);

    QCoro::Task<RealtimeVoiceStartDescriptor> makeStartDescriptor(QString companionID,
                                                                  bool isOnboarding) override;

private:
    std::shared_ptr<BackendClient> m_client;
    PlumoraDiagnosticsStore* m_diagnostics;
};

} // namespace plumora
