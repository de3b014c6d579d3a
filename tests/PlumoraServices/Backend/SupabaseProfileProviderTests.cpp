#include "ProfileServiceTestSupport.h"

namespace plumora::testing {
namespace {

const QString settingsPath = QStringLiteral("/auth/v1/settings");

using Providers = std::vector<PlumoraProfileOAuthProvider>;

class ProfileOfferedProviders : public ProfileServiceTest
{
protected:
    Providers offeredProviders()
    {
        return call<Providers>(
                   [this](TaskContext context) { return service().offeredOAuthProviders(context); })
            .result();
    }
};

// The backend on this machine reports its providers off, over a real socket, and on once a test
// gives it a user to sign in; the key alone asks.
TEST_F(ProfileOfferedProviders, TheLocalBackendOffersNoneUntilAProviderCanSignSomeoneIn)
{
    EXPECT_EQ(offeredProviders(), Providers{});
    const RecordedRequest& asked = backend.server().requests().back();
    EXPECT_EQ(asked.method, QByteArray("GET"));
    EXPECT_EQ(asked.path, settingsPath);
    EXPECT_EQ(asked.header("Authorization"), QByteArray("Bearer ") + TestBackend::publishableKey);

    backend.setProviderUser(adaId);
    EXPECT_EQ(offeredProviders(),
              (Providers{PlumoraProfileOAuthProvider::discord, PlumoraProfileOAuthProvider::google,
                         PlumoraProfileOAuthProvider::x}));
    EXPECT_TRUE(backend.violations().empty());
}

struct HostedSettingsCase
{
    const char* name;
    const char* body;
    Providers offered;
};

// A hosted project's answer: only a provider switched on by a true flag is offered.
TEST_F(ProfileOfferedProviders, AHostedAnswerOffersOnlyTheProvidersItSwitchesOn)
{
    const HostedSettingsCase cases[] = {
        {"google alone",
         R"({"external":{"google":true,"discord":false,"x":false,"email":true}})",
         {PlumoraProfileOAuthProvider::google}},
        {"a provider left out is off",
         R"({"external":{"discord":true}})",
         {PlumoraProfileOAuthProvider::discord}},
        {"a flag that is not true is off", R"({"external":{"google":"true","x":1}})", {}},
        {"no provider list", R"({"disable_signup":false})", {}},
    };
    for (const HostedSettingsCase& row : cases) {
        SCOPED_TRACE(row.name);
        backend.answerNextWith("GET", settingsPath, ScriptedReply::json(Json::parse(row.body)));
        EXPECT_EQ(offeredProviders(), row.offered);
    }
}

} // namespace
} // namespace plumora::testing
