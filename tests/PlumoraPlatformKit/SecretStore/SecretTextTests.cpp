#include "PlumoraPlatformKit/SecretStore/SecretText.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct StoredBytesCase
{
    const char* name;
    QByteArray bytes;
    std::optional<QString> expected;
};

class SecretTextFromStoredBytes : public ::testing::TestWithParam<StoredBytesCase>
{
};

TEST_P(SecretTextFromStoredBytes, ReadsTrimmedUtf8OrNone)
{
    EXPECT_EQ(SecretText::fromStoredBytes(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretTextFromStoredBytes,
    ::testing::Values(StoredBytesCase{"plain", "sk-1", QStringLiteral("sk-1")},
                      StoredBytesCase{"paddedWithLineBreaks", " \r\nsk-1\t\n", QStringLiteral("sk-1")},
                      StoredBytesCase{"nonAscii", "cl\xc3\xa9", QStringLiteral("cl\u00e9")},
                      StoredBytesCase{"empty", "", std::nullopt},
                      StoredBytesCase{"blank", " \n\t", std::nullopt},
                      StoredBytesCase{"notUtf8", "sk-\xff\xfe", std::nullopt},
                      StoredBytesCase{"truncatedSequence", "sk-\xc3", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
