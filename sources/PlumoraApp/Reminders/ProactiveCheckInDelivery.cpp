#include "PlumoraApp/Reminders/ProactiveCheckInDelivery.h"

#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

namespace plumora {

ProactiveCheckInDelivery::ProactiveCheckInDelivery(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    QPointer<ProactiveCheckInDelivery> self(this);
    connect(&m_parts.session, &ProactivityCheckInSession::checkInStarted, this, [self](Source source) {
        if (!self)
            return;
        self->m_preparation = startTask(self->m_parts.clock, self, QStringLiteral("check-in preparation"),
                                        [self, source](TaskContext) -> QCoro::Task<> {
                                            if (self)
                                                co_await self->performCheckIn(source);
                                        });
    });
}

ProactiveCheckInDelivery::~ProactiveCheckInDelivery() = default;

QString ProactiveCheckInDelivery::triggerMessage(Source source, const std::optional<QString>& summary)
{
    static const QString fromChats =
        QStringLiteral("Based on our recent conversations, send me one quick check-in line.");
    if (source == Source::screenshot)
        return QStringLiteral("Look at what's on my screen right now and send me one quick check-in line.");
    if (!summary || summary->isEmpty())
        return fromChats;
    return QStringLiteral("Here's a summary of our recent chats: ") + *summary + QStringLiteral("\n\n") +
           fromChats;
}

QCoro::Task<> ProactiveCheckInDelivery::performCheckIn(Source source)
{
    QPointer<ProactiveCheckInDelivery> self(this);
    UnpromptedCompanionTurn& turn = m_parts.turn;
    const std::optional<UnpromptedTurnRequest> request = turn.prepare();
    if (!request) {
        m_parts.session.finishCheckIn();
        co_return;
    }
    turn.takeInterlock(*request);

    std::optional<ScreenContextPayload> screenContext;
    if (source == Source::screenshot) {
        if (m_parts.screen && m_parts.modelSeesScreen) {
            const ScreenContextResult captured = co_await m_parts.screen->capture();
            if (!self)
                co_return;
            screenContext = captured.payload;
        }
        if (!screenContext)
            source = Source::memory;
        if (!turn.ownsInterlock(*request)) {
            // The conversation that took over keeps the interlock.
            m_parts.session.finishCheckIn();
            co_return;
        }
    }
    std::optional<QString> summary;
    if (source == Source::memory && m_parts.shortTermMemory)
        summary = m_parts.shortTermMemory->currentSummary(request->userKey, request->companionID);

    CompanionChatTurnRequest turnRequest = UnpromptedCompanionTurn::checkInRequest(
        *request, triggerMessage(source, summary),
        source == Source::memory ? turn.recentHistory() : std::vector<CompanionChatTurn>());
    turnRequest.screenContext = std::move(screenContext);
    m_requestTask = startTask(m_parts.clock, this, QStringLiteral("check-in request"),
                              [self, request = *request, source, turnRequest = std::move(turnRequest)](
                                  TaskContext requestContext) -> QCoro::Task<> {
                                  if (self)
                                      co_await self->runRequest(requestContext, request, source, turnRequest);
                              });
    turn.setActiveTask(*request, m_requestTask);
}

QCoro::Task<> ProactiveCheckInDelivery::runRequest(TaskContext context, UnpromptedTurnRequest request,
                                                   Source source, CompanionChatTurnRequest turnRequest)
{
    QPointer<ProactiveCheckInDelivery> self(this);
    UnpromptedCompanionTurn& turn = m_parts.turn;
    const UnpromptedTurnReply reply = co_await turn.streamReply(context, request, std::move(turnRequest));
    if (!self)
        co_return;
    if (reply.superseded) {
        m_parts.session.finishCheckIn();
        co_return;
    }
    if (reply.error) {
        skipSilently(source, QStringLiteral("proactive_checkin_skipped_error"),
                     UnpromptedCompanionTurn::errorKind(reply.error),
                     UnpromptedCompanionTurn::errorDescription(reply.error));
        co_return;
    }
    if (reply.shown.isEmpty()) {
        skipSilently(source, QStringLiteral("proactive_checkin_skipped_empty"));
        co_return;
    }
    // Only whether the companion may still speak up; the timing is not asked again.
    const ProactivityConditionState state = m_parts.session.conditions(m_parts.clock.now());
    if (!state.deliveryGuardsHold() || !turn.voiceIdle()) {
        skipSilently(source, QStringLiteral("proactive_checkin_skipped_guard"));
        co_return;
    }
    co_await deliver(request, source, reply.shown, reply.spoken);
}

QCoro::Task<> ProactiveCheckInDelivery::deliver(UnpromptedTurnRequest request, Source source, QString shown,
                                                QString spoken)
{
    QPointer<ProactiveCheckInDelivery> self(this);
    co_await m_parts.turn.deliver(request, shown, spoken);
    if (!self)
        co_return;
    // The bubble goes into the transcript even when the speech never says it has ended.
    singleShot(m_parts.clock, seconds(previewFallbackSeconds), this, [self, shown] {
        if (self)
            self->m_parts.turn.archivePreviewIfShowing(shown);
    });
    // A user who signed out or changed meanwhile keeps the count as it was.
    if (m_parts.turn.sameUser(request))
        m_parts.session.recordSuccessfulSend(request.userKey, m_parts.clock.now());
    record(source, QStringLiteral("proactive_checkin_sent"));
    m_parts.session.finishCheckIn();
}

void ProactiveCheckInDelivery::skipSilently(Source source, const QString& code,
                                            const std::optional<QString>& errorKind,
                                            const std::optional<QString>& error)
{
    m_parts.turn.releaseInterlock();
    m_parts.session.finishCheckIn();
    record(source, code, errorKind, error);
}

void ProactiveCheckInDelivery::record(Source source, const QString& code,
                                      const std::optional<QString>& errorKind,
                                      const std::optional<QString>& error)
{
    if (!m_parts.diagnostics)
        return;
    const CompanionTalkativenessLevel level = m_parts.session.level();
    DiagnosticsMetadata metadata{
        {QStringLiteral("level"), rawValue(level)},
        {QStringLiteral("source"), rawValue(source)},
        {QStringLiteral("count_today"), QString::number(m_parts.session.sentToday(m_parts.clock.now()))},
        {QStringLiteral("cap"), QString::number(ProactivityConditions::dailyCap(level))}};
    if (errorKind)
        metadata[QStringLiteral("error_kind")] = *errorKind;
    if (error)
        metadata[QStringLiteral("error")] = *error;
    m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QLatin1String(diagnosticsCategory), code,
                                metadata);
}

} // namespace plumora
