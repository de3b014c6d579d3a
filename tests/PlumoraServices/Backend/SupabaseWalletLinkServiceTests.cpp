#include "BackendTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

using WalletError = SupabaseWalletLinkService::ServiceError;

const QUuid requestId(QStringLiteral("5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a11"));

class WalletLink : public BackendTest
{
protected:
    // The wallet bridge writes these rows; callers only read them.
    void addWallets(std::vector<Json> rows)
    {
        for (Json& row : rows)
            backend.local().rest().putRow(QStringLiteral("user_wallets"), std::move(row));
    }

    SupabaseWalletLinkService& service()
    {
        if (!m_service)
            m_service = std::make_unique<SupabaseWalletLinkService>(
                signedIn ? signedInClient() : makeClient(), clock);
        return *m_service;
    }

    ServiceCall<std::optional<PlumoraLinkedWallet>> loadWallet()
    {
        return ServiceCall<std::optional<PlumoraLinkedWallet>>(
            clock, [this](TaskContext context) { return service().currentThirdwebWallet(context); });
    }
    ServiceCall<PlumoraWeb3LinkRequestResolution> loadRequest()
    {
        return ServiceCall<PlumoraWeb3LinkRequestResolution>(clock, [this](TaskContext context) {
            return service().thirdwebLinkRequestStatus(context, requestId);
        });
    }

    Json walletRow(const char* type, const char* address, const char* linkedAt) const
    {
        Json row = Json::object();
        row["user_id"] = adaId.toStdString();
        row["wallet_type"] = type;
        row["wallet_address"] = address;
        row["linked_at"] = linkedAt ? Json(linkedAt) : Json();
        row["provider_strategy"] = "google";
        return row;
    }

    bool signedIn = true;

private:
    std::unique_ptr<SupabaseWalletLinkService> m_service;
};

TEST_F(WalletLink, TheNewestThirdwebWalletOfTheCallerIsReturnedAsStored)
{
    Json stranger = walletRow("thirdweb", "0xSTRANGER", "2026-09-01T00:00:00+00:00");
    stranger["user_id"] =
        backend.addUser(QStringLiteral("bo@example.com"), QStringLiteral("bo-password")).toStdString();
    addWallets({walletRow("thirdweb", "0xOlder", "2026-01-01T00:00:00+00:00"),
                walletRow("thirdweb", "0xUndated", nullptr),
                walletRow("metamask", "0xOtherKind", "2026-08-01T00:00:00+00:00"),
                walletRow("thirdweb", "0xNewer", "2026-03-01T10:00:00.5+00:00"), stranger});

    const auto wallet = loadWallet().result();
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->walletAddress, QStringLiteral("0xNewer")) << "letter case as stored";
    EXPECT_EQ(wallet->walletType, QStringLiteral("thirdweb"));
    EXPECT_EQ(wallet->linkedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0, 500), Qt::UTC));
    EXPECT_FALSE(wallet->updatedAt);
    EXPECT_EQ(wallet->providerStrategy, QStringLiteral("google"));

    const QUrlQuery sent = backend.requestsTo(QStringLiteral("/rest/v1/user_wallets")).at(0).query;
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("order")), QStringLiteral("linked_at.desc.nullslast"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));
}

TEST_F(WalletLink, AnUndatedWalletComesOnlyWhenNoneHasADate)
{
    EXPECT_FALSE(loadWallet().result());
    addWallets({walletRow("thirdweb", "0xUndated", nullptr)});
    EXPECT_EQ(loadWallet().result()->walletAddress, QStringLiteral("0xUndated"));
}

TEST_F(WalletLink, ARowWithoutItsAddressFailsTheDecoding)
{
    Json row = walletRow("thirdweb", "0x1", nullptr);
    row.erase("wallet_address");
    addWallets({row});
    EXPECT_TRUE(loadWallet().failure<DecodeError>());
}

TEST_F(WalletLink, SignedOutOrUnconfiguredSendsNothing)
{
    signedIn = false;
    const auto signedOut = loadWallet().failure<WalletError>();
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->description(), QStringLiteral("Sign in before linking a wallet."));
    EXPECT_TRUE(backend.server().requests().empty());

    SupabaseWalletLinkService unconfigured(nullptr, clock);
    ServiceCall<PlumoraWeb3LinkRequestResolution> call(clock, [&](TaskContext context) {
        return unconfigured.thirdwebLinkRequestStatus(context, requestId);
    });
    const auto error = call.failure<WalletError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), WalletError::Kind::missingConfiguration);
}

TEST_F(WalletLink, TheLinkRequestRowIsReadLeniently)
{
    Json arguments;
    backend.addRpc(QStringLiteral("plumora_get_wallet_link_request"), [&](const QString&, const Json& sent) {
        arguments = sent;
        return Json::parse(R"([{"request_id":"5F0C8C1E-2B7D-4C55-9A57-6B1F1D0E0A11","status":" Succeeded ",
            "wallet_address":"0xABCDEF0123456789ABCDEF0123456789ABCDEF01","bridge_error":null,
            "expires_at":"2026-04-01T12:00:00+00:00","completed_at":"2026-04-01T11:59:00.25+00:00"}])");
    });
    const PlumoraWeb3LinkRequestResolution resolution = loadRequest().result();
    EXPECT_EQ(arguments, Json::parse(R"({"p_request_id":"5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a11"})"));
    EXPECT_EQ(resolution.requestID, requestId);
    EXPECT_EQ(resolution.status, PlumoraWeb3LinkRequestResolution::Status::completed);
    EXPECT_EQ(resolution.walletAddress, QStringLiteral("0xabcdef0123456789abcdef0123456789abcdef01"));
    EXPECT_EQ(resolution.expiresAt, QDateTime(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(resolution.completedAt, QDateTime(QDate(2026, 4, 1), QTime(11, 59, 0, 250), Qt::UTC));
}

TEST_F(WalletLink, AMalformedAddressIsAbsentAndAnUnknownWordPending)
{
    backend.addRpc(QStringLiteral("plumora_get_wallet_link_request"), [](const QString&, const Json&) {
        return Json::parse(R"([{"request_id":"5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a11","status":"queued",
            "wallet_address":"0xabc","expires_at":"2026-04-01T12:00:00Z"}])");
    });
    const PlumoraWeb3LinkRequestResolution resolution = loadRequest().result();
    EXPECT_EQ(resolution.status, PlumoraWeb3LinkRequestResolution::Status::pending);
    EXPECT_FALSE(resolution.walletAddress);
}

TEST_F(WalletLink, NoRowIsAnInvalidRequestAndAnIncompleteRowAnyRowFails)
{
    Json reply = Json::array();
    backend.addRpc(QStringLiteral("plumora_get_wallet_link_request"),
                   [&](const QString&, const Json&) { return reply; });
    const auto none = loadRequest().failure<WalletError>();
    ASSERT_TRUE(none);
    EXPECT_EQ(
        none->description(),
        QStringLiteral(
            "That wallet-link request is no longer valid. Start the wallet flow again from Fablewisp."));

    reply = Json::parse(R"([{"request_id":"5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a11","status":"pending",
        "expires_at":"2026-04-01T12:00:00Z"},{"request_id":"5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a12","status":"x"}])");
    EXPECT_TRUE(loadRequest().failure<DecodeError>());
}

TEST_F(WalletLink, ABackendWithoutTheWalletTablesOrFunctionIsUnprovisioned)
{
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/user_wallets"),
                           ScriptedReply::json(Json::parse(R"({"code":"PGRST205",
        "message":"Could not find the table 'public.user_wallets' in the schema cache"})"),
                                               404));
    const auto table = loadWallet().failure<WalletError>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind(), WalletError::Kind::walletLinkingUnavailable);

    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/plumora_get_wallet_link_request"),
                           ScriptedReply::json(Json::parse(R"({"code":"42883",
        "message":"function PLUMORA_get_wallet_link_request(uuid) does not exist"})"),
                                               404));
    const auto function = loadRequest().failure<WalletError>();
    ASSERT_TRUE(function);
    EXPECT_EQ(function->kind(), WalletError::Kind::walletLinkingUnavailable);

    // Missing without "does not exist", naming no wallet table: passed on as it is.
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/plumora_get_wallet_link_request"),
                           ScriptedReply::json(Json::parse(R"({"code":"PGRST202",
        "message":"Could not find the function public.plumora_get_wallet_link_request in the schema cache"})"),
                                               404));
    const auto other = loadRequest().failure<BackendError>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->code(), QStringLiteral("PGRST202"));
}

TEST(WalletLinkingTexts, MatchOnlyTheWalletSchema)
{
    EXPECT_TRUE(SupabaseWalletLinkService::walletLinkingProvisioningMissing(
        QStringLiteral("relation \"public.wallet_link_requests\" does not exist")));
    EXPECT_FALSE(SupabaseWalletLinkService::walletLinkingProvisioningMissing(
        QStringLiteral("relation \"public.wallet_link_request\" does not exist")));
    EXPECT_FALSE(SupabaseWalletLinkService::walletLinkingProvisioningMissing(
        QStringLiteral("relation \"public.friends\" does not exist")));
    EXPECT_FALSE(SupabaseWalletLinkService::walletLinkingFunctionsMissing(
        QStringLiteral("function plumora_get_wallet_link_request is missing")));
}

TEST_F(WalletLink, AStalledReplyTimesOutWithTheActionLabel)
{
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/user_wallets"), ScriptedReply::noAnswer());
    auto call = loadWallet();
    ASSERT_TRUE(
        waitUntil([&] { return !backend.requestsTo(QStringLiteral("/rest/v1/user_wallets")).empty(); }));
    advanceSeconds(15);
    const auto error = call.failure<WalletError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(),
              QStringLiteral("Load linked wallet timed out while waiting for Supabase wallet linking."));
}

} // namespace
} // namespace plumora::testing
