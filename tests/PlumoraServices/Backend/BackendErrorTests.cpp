#include "PlumoraServices/Backend/BackendError.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct ErrorCase
{
    const char* name;
    int status;
    QByteArray body;
    BackendErrorKind kind;
    const char* code;
};

void PrintTo(const ErrorCase& row, std::ostream* out)
{
    *out << row.name;
}

class BackendErrorClassification : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(BackendErrorClassification, FollowsStatusAndServiceCode)
{
    const ErrorCase& row = GetParam();
    const BackendError error = BackendError::fromAnswer("POST", QStringLiteral("/x"), row.status, row.body);
    EXPECT_EQ(error.kind(), row.kind) << error.what();
    EXPECT_EQ(error.code(), QString::fromLatin1(row.code));
    EXPECT_EQ(error.status(), row.status);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BackendErrorClassification,
    ::testing::Values(
        ErrorCase{"refusedRefresh", 400,
                  R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})",
                  BackendErrorKind::invalidGrant, "invalid_grant"},
        ErrorCase{"refreshTokenNotFound", 400,
                  R"({"code":400,"error_code":"refresh_token_not_found","msg":"x"})",
                  BackendErrorKind::invalidGrant, "refresh_token_not_found"},
        ErrorCase{"wrongPassword", 400,
                  R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
                  BackendErrorKind::invalidRequest, "invalid_credentials"},
        ErrorCase{"existingUser", 422, R"({"code":422,"error_code":"user_already_exists","msg":"x"})",
                  BackendErrorKind::invalidRequest, "user_already_exists"},
        ErrorCase{"expiredToken", 401, R"({"code":"PGRST301","message":"JWT expired"})",
                  BackendErrorKind::unauthorized, "PGRST301"},
        ErrorCase{"rowLevelSecurity", 403,
                  R"({"code":"42501","message":"new row violates row-level security policy"})",
                  BackendErrorKind::forbidden, "42501"},
        ErrorCase{"missingTable", 404, R"({"code":"PGRST205","message":"Could not find the table"})",
                  BackendErrorKind::notFound, "PGRST205"},
        ErrorCase{"missingBucket", 400,
                  R"({"statusCode":"404","error":"Bucket not found","message":"Bucket not found"})",
                  BackendErrorKind::notFound, "Bucket not found"},
        ErrorCase{"duplicateObject", 400, R"({"statusCode":"409","error":"Duplicate","message":"exists"})",
                  BackendErrorKind::conflict, "Duplicate"},
        ErrorCase{"rateLimited", 429,
                  R"({"code":429,"error_code":"over_request_rate_limit","msg":"slow down"})",
                  BackendErrorKind::rateLimited, "over_request_rate_limit"},
        ErrorCase{"gatewayTimeout", 504, "<html>504 Gateway Time-out</html>", BackendErrorKind::timedOut, ""},
        // A number in a message does not make the status.
        ErrorCase{"numberInMessage", 500, R"({"message":"upstream 504 after 429 retries"})",
                  BackendErrorKind::serverFailure, ""},
        ErrorCase{"emptyBody", 503, "", BackendErrorKind::serverFailure, ""},
        // invalid_grant outside a 400 or 401 is not a refused refresh.
        ErrorCase{"grantCodeOnServerError", 500, R"({"error":"invalid_grant"})",
                  BackendErrorKind::serverFailure, "invalid_grant"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackendErrorText, NamesMethodPathStatusAndMessageOnly)
{
    const BackendError error = BackendError::fromAnswer(
        "POST", QStringLiteral("/auth/v1/token"), 400,
        R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login\ncredentials"})");
    EXPECT_EQ(
        error.description(),
        QStringLiteral("POST /auth/v1/token: HTTP 400 (invalid_credentials): Invalid login credentials"));
}

TEST(BackendErrorText, KeepsLongServerMessagesShort)
{
    const QByteArray body = R"({"message":")" + QByteArray(5000, 'x') + R"("})";
    const BackendError error = BackendError::fromAnswer("GET", QStringLiteral("/rest/v1/items"), 500, body);
    EXPECT_LT(error.description().size(), 400);
}

} // namespace
} // namespace plumora
