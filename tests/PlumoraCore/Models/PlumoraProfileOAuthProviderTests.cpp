#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(PlumoraProfileOAuthProviderRawValues, AreExactAndListedInOrder)
{
    EXPECT_EQ(allCases<PlumoraProfileOAuthProvider>,
              (std::array{PlumoraProfileOAuthProvider::discord, PlumoraProfileOAuthProvider::google,
                          PlumoraProfileOAuthProvider::x}));
    EXPECT_EQ(fromRawValue<PlumoraProfileOAuthProvider>(QStringLiteral("x")), PlumoraProfileOAuthProvider::x);
    for (const char* text : {"Google", "DISCORD", "X", "twitter", ""})
        EXPECT_FALSE(fromRawValue<PlumoraProfileOAuthProvider>(QString::fromLatin1(text))) << text;
}

} // namespace
} // namespace plumora
