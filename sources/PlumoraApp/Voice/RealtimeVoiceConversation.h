#pragma once

#include "PlumoraApp/Voice/RealtimeVoiceSessionService.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <memory>

namespace plumora {

class AccessModel;
class CompanionSceneModel;
class RealtimeVoiceAuthProvider;
class RealtimeVoiceDescriptorBroker;
class RealtimeVoicePrewarm;

// The one realtime voice conversation a signed-in person starts and ends with the voice chord:
// the held start descriptor (or one minted on the spot), the selected companion's voice and the
// backend's prompt, a session service for the conversation, and after it the next descriptor
// kept warm. A start still minting when the person ends it is dropped; signing out or choosing
// another companion ends it. Main thread.
class RealtimeVoiceConversation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    // Shown when a start fails for a reason the backend did not name.
    static constexpr auto genericStartFailure = "Couldn't start a voice session. Try again.";

    struct Needs
    {
        RealtimeVoiceDescriptorBroker& broker;
        std::shared_ptr<RealtimeVoiceAuthProvider> provider;
        RealtimeVoicePrewarm& prewarm;
        AccessModel& access;
        CompanionSceneModel& companionScene;
        // The conversation's audio, tools and recorder (see RealtimeVoiceSessionService).
        RealtimeVoiceSessionService::Needs session;
    };

    explicit RealtimeVoiceConversation(Needs needs, QObject* parent = nullptr);
    ~RealtimeVoiceConversation() override;

    // The chord: ends the conversation that is on, starts one otherwise.
    void toggle();
    void start();
    // Ends the conversation or the start under way; nothing when neither.
    void end();

    // From the start until the conversation ends or the start fails.
    bool isActive() const { return m_active; }
    // Why the last start failed, as a person reads it; empty once another starts.
    const QString& statusMessage() const { return m_statusMessage; }
    RealtimeVoiceSessionService* service() const { return m_service.get(); }

Q_SIGNALS:
    void activeChanged();
    void statusMessageChanged();
    // Everything the running conversation reports.
    void sessionEvent(const RealtimeVoiceSessionEvent& event);

private:
    QCoro::Task<> startConversation(GenerationCounter::Value generation, QString companionID);
    void launch(RealtimeVoiceStartDescriptor descriptor, const QString& companionID,
                ElevenLabsAgentVoiceSession::ConnectTiming timing);
    void handleEvent(const RealtimeVoiceSessionEvent& event);
    void finish();
    void setActive(bool active);
    void setStatusMessage(const QString& message);

    Needs m_needs;
    bool m_active = false;
    // Whom the conversation is with; another companion selected ends it.
    QString m_companionID;
    QString m_statusMessage;
    GenerationCounter m_starts;
    std::unique_ptr<RealtimeVoiceSessionService> m_service;
    SerialTask m_startTask;
};

} // namespace plumora
