#pragma once

#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraApp/Reminders/ProactivityConditions.h"
#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class Clock;
class PlumoraDiagnosticsStore;
class PlumoraShortTermMemoryServicing;
class ProactivityCheckInSession;
class ScreenContextCapture;

// Produces and delivers each check-in the session starts: asks the chat model for one quick line
// about the screen (when its picture reaches the model) or the recent chats, as an unprompted
// companion turn, and says it. Every way it ends without a line is journalled only. Main thread.
class ProactiveCheckInDelivery : public QObject
{
    Q_OBJECT

public:
    using Source = ProactivityCheckInSource;

    static constexpr auto diagnosticsCategory = "proactivity";
    static constexpr double previewFallbackSeconds = 30;

    // All outlive it.
    struct Parts
    {
        Clock& clock;
        ProactivityCheckInSession& session;
        UnpromptedCompanionTurn& turn;
        // None: no screen picture, the chats serve.
        ScreenContextCapture* screen = nullptr;
        // None: the chats' summary is left out.
        const PlumoraShortTermMemoryServicing* shortTermMemory = nullptr;
        // The model behind the backend sees pictures: the local backend's does not, so the
        // screen is never captured for it.
        bool modelSeesScreen = true;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ProactiveCheckInDelivery(Parts parts, QObject* parent = nullptr);
    ~ProactiveCheckInDelivery() override;

    // The user-role text the model is asked with.
    static QString triggerMessage(Source source, const std::optional<QString>& summary);

private:
    QCoro::Task<> performCheckIn(Source source);
    QCoro::Task<> runRequest(TaskContext context, UnpromptedTurnRequest request, Source source,
                             CompanionChatTurnRequest turnRequest);
    QCoro::Task<> deliver(UnpromptedTurnRequest request, Source source, QString shown, QString spoken);
    void skipSilently(Source source, const QString& code,
                      const std::optional<QString>& errorKind = std::nullopt,
                      const std::optional<QString>& error = std::nullopt);
    void record(Source source, const QString& code, const std::optional<QString>& errorKind = std::nullopt,
                const std::optional<QString>& error = std::nullopt);

    Parts m_parts;
    TaskHandle m_preparation;
    TaskHandle m_requestTask;
};

} // namespace plumora
