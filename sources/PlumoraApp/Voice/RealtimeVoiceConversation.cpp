#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include <QPointer>

namespace plumora {

RealtimeVoiceConversation::RealtimeVoiceConversation(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs)),
      m_startTask(m_needs.session.clock, this, QStringLiteral("realtime voice start"))
{
    // A conversation belongs to the account and the companion that started it.
    connect(&m_needs.access, &AccessModel::userProfileChanged, this, [this] {
        if (m_active && !m_needs.access.isAuthenticated())
            end();
    });
    connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, this, [this] {
        if (m_active && m_needs.prewarm.companionID() != m_companionID)
            end();
    });
}

RealtimeVoiceConversation::~RealtimeVoiceConversation()
{
    if (m_service)
        m_service->end(QStringLiteral("session_ended"));
}

void RealtimeVoiceConversation::toggle()
{
    if (m_active)
        end();
    else
        start();
}

void RealtimeVoiceConversation::start()
{
    if (m_active || !m_needs.access.isAuthenticated())
        return;
    setStatusMessage(QString());
    setActive(true);
    const GenerationCounter::Value generation = m_starts.advance();
    const QString companionID = m_needs.prewarm.companionID();
    m_companionID = companionID;
    m_startTask.start([this, generation, companionID](TaskContext) -> QCoro::Task<> {
        QCoro::Task<> starting = startConversation(generation, companionID);
        co_await std::move(starting);
    });
}

QCoro::Task<> RealtimeVoiceConversation::startConversation(GenerationCounter::Value generation,
                                                           QString companionID)
{
    Clock& clock = m_needs.session.clock;
    const QDateTime tapAt = clock.now();
    QPointer<RealtimeVoiceConversation> self(this);
    std::shared_ptr<RealtimeVoiceAuthProvider> provider = m_needs.provider;

    QCoro::Task<RealtimeVoiceDescriptorBroker::ConsumeResult> consuming =
        m_needs.broker.consume(companionID, false);
    RealtimeVoiceDescriptorBroker::ConsumeResult held = co_await std::move(consuming);
    QString source = QStringLiteral("prewarmed");
    std::optional<RealtimeVoiceStartDescriptor> descriptor = std::move(held.descriptor);
    QString failure;
    if (!descriptor) {
        source = QStringLiteral("serial_fetch_") + RealtimeVoiceDescriptorBroker::missName(held.miss);
        try {
            QCoro::Task<RealtimeVoiceStartDescriptor> minting =
                provider->makeStartDescriptor(companionID, false);
            descriptor = co_await std::move(minting);
        } catch (const RealtimeVoiceAuthError& error) {
            failure = error.errorDescription();
        } catch (const std::exception&) {
            failure = QString::fromLatin1(genericStartFailure);
        }
    }
    if (!self || !m_starts.isCurrent(generation))
        co_return;
    if (!descriptor) {
        setStatusMessage(failure);
        setActive(false);
        co_return;
    }
    const ElevenLabsAgentVoiceSession::ConnectTiming timing{
        .tapAt = tapAt, .descriptorMs = tapAt.msecsTo(clock.now()), .descriptorSource = source};
    launch(std::move(*descriptor), companionID, timing);
}

void RealtimeVoiceConversation::launch(RealtimeVoiceStartDescriptor descriptor, const QString& companionID,
                                       ElevenLabsAgentVoiceSession::ConnectTiming timing)
{
    CompanionAgentProfile profile;
    if (const CompanionPack* pack = m_needs.companionScene.selectedPack();
        pack && pack->id() == companionID && pack->service())
        profile.voiceID = pack->service()->realtimeVoiceID();
    profile.systemPrompt = descriptor.basePrompt;
    MacAgentToolExecutionContext context{.companionID = companionID,
                                         .systemPrompt = profile.systemPrompt.value_or(QString()),
                                         .history = {},
                                         .memoryEnabled = false};
    m_service = std::make_unique<RealtimeVoiceSessionService>(std::move(descriptor), std::move(profile),
                                                              std::move(context), timing, m_needs.session);
    QPointer<RealtimeVoiceConversation> self(this);
    m_service->setEventHandler([self](const RealtimeVoiceSessionEvent& event) {
        if (self)
            self->handleEvent(event);
    });
    m_service->start();
}

void RealtimeVoiceConversation::handleEvent(const RealtimeVoiceSessionEvent& event)
{
    Q_EMIT sessionEvent(event);
    const auto* status = std::get_if<RealtimeVoiceSessionEvent::Status>(&event.value);
    if (!status)
        return;
    using Kind = ElevenLabsAgentVoiceSession::Status::Kind;
    if (status->status.kind == Kind::ended || status->status.kind == Kind::failed)
        finish();
}

void RealtimeVoiceConversation::end()
{
    if (!m_active)
        return;
    m_starts.advance();
    m_startTask.cancel();
    if (m_service)
        m_service->end(QStringLiteral("session_ended"));
    finish();
}

void RealtimeVoiceConversation::finish()
{
    // The service may be the one reporting: it goes once the report has returned.
    if (m_service) {
        m_service->end(std::nullopt);
        m_service.release()->deleteLater();
    }
    setActive(false);
    m_needs.prewarm.prewarmIfSignedIn();
}

void RealtimeVoiceConversation::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void RealtimeVoiceConversation::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    Q_EMIT statusMessageChanged();
}

} // namespace plumora
