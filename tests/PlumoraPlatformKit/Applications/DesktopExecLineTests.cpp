#include "PlumoraPlatformKit/Applications/DesktopExecLine.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct ExecCase
{
    const char* what;
    QString exec;
    QStringList addresses;
    std::optional<QStringList> expected;
};

class DesktopExecLineTest : public ::testing::TestWithParam<ExecCase>
{
};

TEST_P(DesktopExecLineTest, SplitsAndFillsTheFieldCodes)
{
    const ExecCase& row = GetParam();
    EXPECT_EQ(desktopExecArguments(row.exec, row.addresses, QStringLiteral("Web Browser")), row.expected);
}

const QString page = QStringLiteral("https://example.com/a b");

INSTANTIATE_TEST_SUITE_P(
    Rows, DesktopExecLineTest,
    ::testing::Values(
        ExecCase{"APlainProgram", "gnome-terminal", {}, QStringList{"gnome-terminal"}},
        ExecCase{"AnAddressCodeWithoutAddressesIsDropped", "firefox %u", {}, QStringList{"firefox"}},
        ExecCase{"AnAddressCodeTakesTheFirstAddressAsOneArgument",
                 "firefox --new-window %u",
                 {page},
                 QStringList{"firefox", "--new-window", page}},
        ExecCase{"TheListCodeTakesEveryAddress", "viewer %U", {"a", "b"}, QStringList{"viewer", "a", "b"}},
        ExecCase{"QuotesKeepSpacesAndTheirEscapes",
                 R"("/opt/My App/run" --title "say \"hi\"")",
                 {},
                 QStringList{"/opt/My App/run", "--title", R"(say "hi")"}},
        ExecCase{"ShellCharactersAreOnlyText",
                 "tool ;rm -rf ~ $(id) %u",
                 {"x"},
                 QStringList{"tool", ";rm", "-rf", "~", "$(id)", "x"}},
        ExecCase{"TheNameCodeAndAPercentSign",
                 "app --name=%c 100%%",
                 {},
                 QStringList{"app", "--name=Web Browser", "100%"}},
        ExecCase{"IconAndLocationCodesAreDropped", "app %i %k", {}, QStringList{"app"}},
        ExecCase{"AnOpenQuoteIsNoLine", R"(app "unfinished)", {}, std::nullopt},
        ExecCase{"AnEmptyLineIsNoLine", "   ", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace plumora
