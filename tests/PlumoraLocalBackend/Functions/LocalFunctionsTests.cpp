#include "LocalFunctionsTestSupport.h"

#include <stdexcept>

namespace plumora::testing {
namespace {

using LocalFunctionRoutes = LocalFunctionsTest;

TEST_F(LocalFunctionRoutes, AnUnknownNameIsNotFoundInTheFunctionsServicesForm)
{
    // "memory" is only the first half of "memory/store"; "" is the bare prefix.
    for (const char* name : {"absent", "memory", "memory/store/extra", ""}) {
        SCOPED_TRACE(name);
        const LocalReply reply = call(QString::fromLatin1(name), signedInCaller(adaId), QByteArray("{}"));
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(bodyOf(reply),
                  (Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}}));
    }
}

TEST_F(LocalFunctionRoutes, ANameWithASlashReachesItsHandlerWithTheRequestAndCaller)
{
    backend.functions().addFunction(
        QStringLiteral("tools/echo"),
        [](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
            co_return LocalReply::json({{"user", caller.userId}, {"body", request.body.toStdString()}});
        });
    const LocalReply reply = call(QStringLiteral("tools/echo"), signedInCaller(adaId), QByteArray("hello"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(bodyOf(reply), (Json{{"user", adaId}, {"body", "hello"}}));
}

TEST_F(LocalFunctionRoutes, AHandlerThatThrowsAnswersAServerErrorThatHidesWhy)
{
    backend.functions().addFunction(
        QStringLiteral("fails"), [](LocalRequest, LocalCaller) -> QCoro::Task<LocalReply> {
            throw std::runtime_error("table memory_entries at /home/ada/.local is locked");
            co_return LocalReply::empty();
        });
    const LocalReply reply = call(QStringLiteral("fails"), signedInCaller(adaId), QByteArray("{}"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(bodyOf(reply).at("code"), "WORKER_ERROR");
    EXPECT_FALSE(reply.body.contains("memory_entries")) << reply.body.toStdString();
    EXPECT_FALSE(reply.body.contains("/home")) << reply.body.toStdString();
}

TEST_F(LocalFunctionRoutes, TheInstalledFunctionsAreReachedThroughTheBackendWithTheKey)
{
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/memory/store");
    request.headers = {{"apikey", "local-install-key"}};
    request.body = R"({"messages":[{"role":"user","content":"hi"}]})";
    // The key alone names no user, and the memory belongs to one.
    const LocalReply reply = waitForTaskResult(backend.handle(std::move(request)));
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(bodyOf(reply).at("error"), "not_signed_in");
}

} // namespace
} // namespace plumora::testing
