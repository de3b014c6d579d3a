#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct WmClassCase
{
    const char* name;
    QByteArray value;
    const char* instance;
    const char* className;
};

class WmClassParsing : public ::testing::TestWithParam<WmClassCase>
{
};

// What clients really set, and what careless ones do: neither string may be read past the value.
TEST_P(WmClassParsing, ReadsBothStringsWithinTheValue)
{
    const X11WmClass parts = parseWmClass(GetParam().value);
    EXPECT_EQ(parts.instance, QString::fromLatin1(GetParam().instance));
    EXPECT_EQ(parts.className, QString::fromLatin1(GetParam().className));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WmClassParsing,
    ::testing::Values(WmClassCase{"bothTerminated", QByteArray("fablewisp\0Fablewisp\0", 20), "fablewisp",
                                  "Fablewisp"},
                      WmClassCase{"lastTerminatorMissing", QByteArray("xterm\0XTerm", 11), "xterm", "XTerm"},
                      WmClassCase{"instanceOnly", QByteArray("lonely\0", 7), "lonely", ""},
                      WmClassCase{"noTerminatorAtAll", QByteArray("bare"), "bare", ""},
                      WmClassCase{"empty", QByteArray(), "", ""},
                      WmClassCase{"twoEmptyStrings", QByteArray("\0\0", 2), "", ""},
                      WmClassCase{"trailingExtras", QByteArray("a\0B\0junk", 8), "a", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
