// A database function runs in one transaction unless it only reads; either way a failure leaves
// no row half-written.
#include "LocalRestFixture.h"

#include <functional>

namespace plumora::testing {
namespace {

struct RpcKindCase
{
    const char* name;
    LocalRpcKind kind;
    // The function's body, given the service it runs against.
    std::function<Json(LocalRestService&)> body;
    int status;
};

void PrintTo(const RpcKindCase& row, std::ostream* out)
{
    *out << row.name;
}

Json storeAProfile(LocalRestService& rest)
{
    return rest.putRow(QStringLiteral("profiles"),
                       Json{{"id", restUserA.toStdString()}, {"display_name", "Ada"}});
}

const RpcKindCase rpcKindCases[] = {
    {"aWritingFunctionThatFailsIsRolledBack", LocalRpcKind::writes,
     [](LocalRestService& rest) -> Json {
         storeAProfile(rest);
         throw LocalRestError::raised(QStringLiteral("refused after writing"));
     },
     400},
    {"aReadingFunctionThatWritesFailsWhole", LocalRpcKind::readsOnly, &storeAProfile, 500},
    {"aReadingFunctionsRefusalPassesThrough", LocalRpcKind::readsOnly,
     [](LocalRestService& rest) -> Json {
         rest.rows(QStringLiteral("profiles"));
         throw LocalRestError::raised(QStringLiteral("refused after reading"));
     },
     400},
};

class RestRpcKind : public LocalRestTest, public ::testing::WithParamInterface<RpcKindCase>
{
};

TEST_P(RestRpcKind, AFailureLeavesNothingWritten)
{
    LocalRestService& rest = backend.rest();
    rest.addRpc(
        QStringLiteral("test_function"),
        [&rest](const LocalCaller&, const Json&) { return GetParam().body(rest); }, GetParam().kind);
    const LocalReply reply = rpc(QStringLiteral("test_function"), Json::object());
    EXPECT_EQ(reply.status, GetParam().status) << reply.body.toStdString();
    EXPECT_TRUE(rest.rows(QStringLiteral("profiles")).empty());
    // The store is left fit for the next function, which writes.
    rest.addRpc(QStringLiteral("test_function"),
                [&rest](const LocalCaller&, const Json&) { return storeAProfile(rest); });
    EXPECT_EQ(rpc(QStringLiteral("test_function"), Json::object()).status, 200);
    EXPECT_EQ(rest.rows(QStringLiteral("profiles")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestRpcKind, ::testing::ValuesIn(rpcKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
