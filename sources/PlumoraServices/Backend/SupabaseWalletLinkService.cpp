#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"

#include <QUrlQuery>

namespace plumora {

namespace {

using WalletError = SupabaseWalletLinkService::ServiceError;

const QString loadWalletAction = QStringLiteral("Load linked wallet");
const QString loadLinkStatusAction = QStringLiteral("Load wallet link status");

template <typename T>
QCoro::Task<T> walletStep(TaskContext context, QString action,
                          std::function<QCoro::Task<T>(TaskContext)> operation)
{
    const std::function<std::exception_ptr(std::exception_ptr)> mapError =
        [action](std::exception_ptr error) {
            return SupabaseWalletLinkService::mapNetworkError(error, action);
        };
    const std::function<WalletError()> timeoutError = [action] {
        return WalletError::requestTimedOut(action);
    };
    co_return co_await runBackendStep<T>(context, SupabaseWalletLinkService::operationTimeout, timeoutError,
                                         std::move(operation), mapError);
}

QString requiredWalletText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        throw JsonDecodeError(key, "missing or not text");
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QString> optionalWalletText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw JsonDecodeError(key, "not text");
    return QString::fromStdString(found->get<std::string>());
}

// Database timestamps: ISO 8601 with or without a fraction and a zone ("+00:00").
std::optional<QDateTime> optionalTimestamp(const Json& row, const char* key)
{
    const auto text = optionalWalletText(row, key);
    if (!text)
        return std::nullopt;
    QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!time.isValid())
        throw JsonDecodeError(key, "not a timestamp");
    return time.toUTC();
}

QDateTime requiredTimestamp(const Json& row, const char* key)
{
    const auto time = optionalTimestamp(row, key);
    if (!time)
        throw JsonDecodeError(key, "missing");
    return *time;
}

std::vector<PlumoraLinkedWallet> walletRows(const Json& reply)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, "the wallet reply is not a list");
    std::vector<PlumoraLinkedWallet> wallets;
    for (const Json& row : reply) {
        requireObject(row);
        PlumoraLinkedWallet wallet;
        wallet.walletType = requiredWalletText(row, "wallet_type");
        wallet.walletAddress = requiredWalletText(row, "wallet_address");
        wallet.linkedAt = optionalTimestamp(row, "linked_at");
        wallet.updatedAt = optionalTimestamp(row, "updated_at");
        wallet.providerUserID = optionalWalletText(row, "provider_user_id");
        wallet.providerStrategy = optionalWalletText(row, "provider_strategy");
        wallets.push_back(std::move(wallet));
    }
    return wallets;
}

std::vector<PlumoraWeb3LinkRequestResolution> linkRequestRows(const Json& reply)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, "the link request reply is not a list");
    std::vector<PlumoraWeb3LinkRequestResolution> requests;
    for (const Json& row : reply) {
        requireObject(row);
        PlumoraWeb3LinkRequestResolution request;
        const QUuid id(requiredWalletText(row, "request_id"));
        if (id.isNull())
            throw JsonDecodeError("request_id", "not a UUID");
        request.requestID = id;
        request.status = PlumoraWeb3LinkRequestResolution::statusFromRaw(requiredWalletText(row, "status"));
        request.walletAddress = PlumoraWalletAddress::normalized(optionalWalletText(row, "wallet_address"));
        request.bridgeError = optionalWalletText(row, "bridge_error");
        request.expiresAt = requiredTimestamp(row, "expires_at");
        request.completedAt = optionalTimestamp(row, "completed_at");
        requests.push_back(std::move(request));
    }
    return requests;
}

} // namespace

WalletError WalletError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase wallet linking."));
}

WalletError WalletError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("Supabase is not configured. Add the publishable key and project URL to "
                       "Fablewisp runtime config."));
}

WalletError WalletError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        QStringLiteral("Sign in before linking a wallet."));
}

WalletError WalletError::walletLinkingUnavailable()
{
    return ServiceError(Kind::walletLinkingUnavailable, {},
                        QStringLiteral("Wallet linking is not provisioned on Supabase yet. Run "
                                       "./scripts/setup-wallet-linking.sh for the linked project."));
}

WalletError WalletError::invalidLinkRequest()
{
    return ServiceError(
        Kind::invalidLinkRequest, {},
        QStringLiteral("That wallet-link request is no longer valid. Start the wallet flow again "
                       "from Fablewisp."));
}

SupabaseWalletLinkService::SupabaseWalletLinkService(std::shared_ptr<BackendClient> client, Clock& clock,
                                                     QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_clock(clock)
{
}

SupabaseWalletLinkService::~SupabaseWalletLinkService() = default;

bool SupabaseWalletLinkService::walletLinkingProvisioningMissing(const QString& text)
{
    const bool namesTable =
        text.contains(QLatin1String("user_wallets")) || text.contains(QLatin1String("wallet_link_requests"));
    const bool relationMissing =
        text.contains(QLatin1String("relation")) && text.contains(QLatin1String("does not exist"));
    const bool tableNotCached = text.contains(QLatin1String("schema cache")) &&
                                text.contains(QLatin1String("could not find the table"));
    return namesTable && (relationMissing || tableNotCached);
}

bool SupabaseWalletLinkService::walletLinkingFunctionsMissing(const QString& text)
{
    return text.contains(QLatin1String("function")) && text.contains(QLatin1String("plumora_")) &&
           text.contains(QLatin1String("wallet")) && text.contains(QLatin1String("does not exist"));
}

std::exception_ptr SupabaseWalletLinkService::mapNetworkError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (const BackendError& backend) {
        // The server's own words name what is missing; the status and code say it is missing.
        const QString text = (backend.code() + u' ' + backend.serverMessage()).toLower();
        const bool missing = backend.kind() == BackendErrorKind::notFound ||
                             backend.kind() == BackendErrorKind::invalidRequest ||
                             backend.kind() == BackendErrorKind::serverFailure;
        if (missing && (walletLinkingProvisioningMissing(text) || walletLinkingFunctionsMissing(text)))
            return std::make_exception_ptr(ServiceError::walletLinkingUnavailable());
        if (backend.kind() == BackendErrorKind::timedOut)
            return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    } catch (...) {
    }
    return error;
}

void SupabaseWalletLinkService::requireSignedIn() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    if (!m_client->session().isSignedIn())
        throw ServiceError::missingAuthenticatedUser();
}

QCoro::Task<std::optional<PlumoraLinkedWallet>>
SupabaseWalletLinkService::currentThirdwebWallet(TaskContext context)
{
    requireSignedIn();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client](TaskContext) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("select"),
                           QStringLiteral("wallet_type,wallet_address,linked_at,updated_at,provider_user_id,"
                                          "provider_strategy"));
        query.addQueryItem(QStringLiteral("wallet_type"), QStringLiteral("eq.thirdweb"));
        query.addQueryItem(QStringLiteral("order"), QStringLiteral("linked_at.desc.nullslast"));
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
        return client->select(QStringLiteral("user_wallets"), query);
    };
    const Json reply = co_await walletStep<Json>(context, loadWalletAction, std::move(operation));
    std::vector<PlumoraLinkedWallet> wallets = walletRows(reply);
    if (wallets.empty())
        co_return std::nullopt;
    co_return std::move(wallets.front());
}

QCoro::Task<PlumoraWeb3LinkRequestResolution>
SupabaseWalletLinkService::thirdwebLinkRequestStatus(TaskContext context, QUuid requestID)
{
    requireSignedIn();
    const std::shared_ptr<BackendClient> client = m_client;
    Json arguments = Json::object();
    arguments["p_request_id"] = requestID.toString(QUuid::WithoutBraces).toStdString();
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, arguments](TaskContext) {
        return client->rpc(QStringLiteral("plumora_get_wallet_link_request"), arguments);
    };
    const Json reply = co_await walletStep<Json>(context, loadLinkStatusAction, std::move(operation));
    std::vector<PlumoraWeb3LinkRequestResolution> requests = linkRequestRows(reply);
    if (requests.empty())
        throw ServiceError::invalidLinkRequest();
    co_return std::move(requests.front());
}

} // namespace plumora
