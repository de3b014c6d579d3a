#include "PlumoraServices/ErrorReporting/TelemetryScrubber.h"

#include "TestSupport/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace plumora {
namespace {

const TelemetryScrubber kScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"});

struct ScrubCase
{
    const char* name;
    QString text;
    QString expected;
};

class TelemetryScrubbing : public ::testing::TestWithParam<ScrubCase>
{
};

TEST_P(TelemetryScrubbing, RemovesWhatMustNotLeaveTheMachine)
{
    EXPECT_EQ(kScrubber.scrub(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelemetryScrubbing,
    ::testing::Values(
        ScrubCase{"eventCodeUntouched", "audio_player_init_failed", "audio_player_init_failed"},
        ScrubCase{"secretNamedCodeWithoutValueUntouched", "password_reset_failed", "password_reset_failed"},
        ScrubCase{"uuidUntouched", "7d4e1c1e-2b8a-4b8e-9f5e-0c1d2e3f4a5b",
                  "7d4e1c1e-2b8a-4b8e-9f5e-0c1d2e3f4a5b"},
        ScrubCase{"bearerCredential", "sent Bearer abc.DEF-123_x= twice", "sent Bearer [redacted] twice"},
        ScrubCase{"authorizationHeader", "Authorization: Basic dXNlcjpwYXNz", "Authorization: [redacted]"},
        ScrubCase{"passwordAssignment", "login password=hunter2 failed", "login password=[redacted] failed"},
        ScrubCase{"jsonRefreshToken", R"({"refresh_token":"rt-1","kind":"x"})",
                  R"({"refresh_token":"[redacted]","kind":"x"})"},
        ScrubCase{"apiKeyHeader", "x-api-key: k-123", "x-api-key: [redacted]"},
        ScrubCase{"jwt", "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl expired",
                  "token [redacted] expired"},
        ScrubCase{"emailAddress", "no account for ada.l+test@mail.example.co.uk.", "no account for [email]."},
        ScrubCase{"urlPathAndQuery", "GET https://api.example.com/v1/users/9?select=*&limit=1 -> 500",
                  "GET https://api.example.com/[redacted] -> 500"},
        ScrubCase{"urlUserInformation", "https://bob:pw@host.example:8443/x",
                  "https://host.example:8443/[redacted]"},
        ScrubCase{"bareHostStays", "cannot reach https://api.example.com",
                  "cannot reach https://api.example.com"},
        ScrubCase{"homeFolder", "cannot open /home/wren/Notes/diary.txt", "cannot open ~/Notes/diary.txt"},
        ScrubCase{"loginNameAsWord", "Wren's session for wren", "[user]'s session for [user]"},
        ScrubCase{"loginNameInsideWordStays", "wrench and swren", "wrench and swren"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TelemetryScrubber, SecretNamedKeysWithholdTheWholeValue)
{
    for (const char* key : {"password", "refresh_token", "Authorization", "apiKey", "X-Api-Key", "cookie",
                            "client_secret", "accessToken"}) {
        EXPECT_TRUE(TelemetryScrubber::isSecretKey(key)) << key;
        EXPECT_EQ(kScrubber.scrubValue(key, "plain words"), "[redacted]") << key;
    }
    for (const char* key : {"code", "category", "status", "companion_id"}) {
        EXPECT_FALSE(TelemetryScrubber::isSecretKey(key)) << key;
        EXPECT_EQ(kScrubber.scrubValue(key, "mail me at a@b.example"), "mail me at [email]") << key;
    }
}

TEST(TelemetryScrubber, RootHomeAndOneLetterLoginAreNotMarked)
{
    const TelemetryScrubber scrubber(TelemetryScrubber::Identity{"/", "a"});
    EXPECT_EQ(scrubber.scrub("a file at /tmp/x"), "a file at /tmp/x");
}

TEST(TelemetryScrubber, KnowsTheAccountRunningTheProcess)
{
    const TelemetryScrubber scrubber = TelemetryScrubber::forCurrentUser();
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const QString login = QString::fromLocal8Bit(entry->pw_name);
    if (login.size() >= 2) {
        EXPECT_EQ(scrubber.identity().loginName, login);
    }
    if (QDir::homePath() != "/") {
        EXPECT_EQ(scrubber.identity().homePath, QDir::homePath());
    }
}

} // namespace
} // namespace plumora
