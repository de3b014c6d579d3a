#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServicing.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

class PlumoraDiagnosticsStore;

// The gate's client: JSON POSTs to `baseURL` + "requirements", "evaluate" or "session". No
// credentials ride along; a 2xx reply is an answer, any other status a refusal. Nothing is
// retried. A base that is not https (loopback aside) counts as no base: birthdays and ages are
// not sent in the clear.
class PlumoraAppAccessGateService final : public PlumoraAppAccessGateServicing
{
public:
    static constexpr Duration requestTimeout = std::chrono::seconds(60);
    // A gate answer is a small object.
    static constexpr std::int64_t maxReplyBytes = 256 * 1024;

    // `session` sends every request; without one the service keeps its own. Failures are
    // journalled (and reported) to `diagnostics` when given.
    struct Parts
    {
        std::optional<QUrl> baseURL;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        QNetworkAccessManager* session = nullptr;
    };

    explicit PlumoraAppAccessGateService(Parts parts);
    ~PlumoraAppAccessGateService() override;

    // The address requests go to; none when the base is missing or not a safe scheme.
    const std::optional<QUrl>& baseURL() const { return m_baseURL; }
    // `path` appended to `base` as one more segment.
    static QUrl endpoint(const QUrl& base, const QString& path);
    // https anywhere, http only to this machine.
    static bool isAllowedBase(const QUrl& base);

    QCoro::Task<PlumoraAppAccessGateRequirements> fetchRequirements(QString jurisdiction) override;
    QCoro::Task<PlumoraAppAccessGateEvaluation>
    evaluate(QString jurisdiction, std::optional<QDate> dateOfBirth, std::optional<int> age) override;
    QCoro::Task<PlumoraAppAccessGateEvaluation> refreshSession(QString jurisdiction,
                                                               std::optional<QString> sessionID,
                                                               std::optional<QString> kuid) override;

private:
    // Sends `body` to `path` and hands back the 2xx reply's parsed body.
    QCoro::Task<Json> performRequest(QString path, Json body);
    // Decodes `reply` with `decode`; a reply that does not decode is reported and refused.
    template <typename Reply>
    Reply decodeReply(const QString& path, const Json& reply,
                      const std::function<Reply(const Json&)>& decode);
    void reportFailure(const QString& message, const DiagnosticsMetadata& metadata);

    std::optional<QUrl> m_baseURL;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::unique_ptr<QNetworkAccessManager> m_ownSession;
    QNetworkAccessManager* m_session;
};

} // namespace plumora
