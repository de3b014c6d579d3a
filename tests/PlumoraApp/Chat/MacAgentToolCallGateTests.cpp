// The gate between the model's tool calls and the registry: what reaches a tool's parameters,
// and which ids are answered once the round is used up.

#include "ChatStreamTestSupport.h"
#include "PlumoraApp/Chat/MacAgentToolCallGate.h"
#include "TestSupport/TaskWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class ToolCallGate : public ::testing::Test
{
protected:
    FakeToolCatalog catalog;
    MacAgentToolCallGate gate{catalog.makeRegistry(std::nullopt), {FakeToolCatalog::tool("ask")}, {}};

    std::optional<MacAgentToolResult> call(const QString& id, const QByteArray& arguments = "{}")
    {
        return waitForTaskResult(gate.run(QStringLiteral("ask"), arguments, id));
    }
};

struct ArgumentsMapCase
{
    const char* name;
    const char* arguments;
};

class ArgumentsWithoutMembers : public ToolCallGate, public ::testing::WithParamInterface<ArgumentsMapCase>
{
};

TEST_P(ArgumentsWithoutMembers, ReachTheToolAsAnEmptyObject)
{
    const auto result = call(QStringLiteral("call_1"), GetParam().arguments);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok);
    ASSERT_EQ(catalog.runs.size(), 1u);
    EXPECT_EQ(catalog.runs[0].parameters, Json::object());
}

INSTANTIATE_TEST_SUITE_P(Rows, ArgumentsWithoutMembers,
                         ::testing::Values(ArgumentsMapCase{"AnEmptyObject", "{}"},
                                           ArgumentsMapCase{"NothingAtAll", ""},
                                           ArgumentsMapCase{"OnlySpaces", "  \n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolCallGate, ARepeatedIdIsNeverAnsweredAgainBeforeOrAfterTheCap)
{
    for (int id = 1; id <= MacAgentToolCallGate::roundCap; ++id)
        ASSERT_TRUE(call(QStringLiteral("call_%1").arg(id)));
    EXPECT_EQ(call(QStringLiteral("call_3")), std::nullopt) << "a repeat within the round";

    const auto capped = call(QStringLiteral("call_26"));
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->status, "tool_round_cap");
    EXPECT_EQ(capped->data.at(QStringLiteral("limit")), "25");
    EXPECT_EQ(call(QStringLiteral("call_26")), std::nullopt) << "a refused id repeated";
    EXPECT_EQ(call(QStringLiteral("call_1")), std::nullopt) << "a run id repeated after the cap";
    EXPECT_EQ(catalog.runs.size(), std::size_t(MacAgentToolCallGate::roundCap));
}

TEST_F(ToolCallGate, RefusedCallsUseNoneOfTheRound)
{
    EXPECT_EQ(call(QStringLiteral("bad_json"), "{ask")->status, "invalid_parameters");
    EXPECT_EQ(waitForTaskResult(gate.run(QStringLiteral("other"), "{}", QStringLiteral("other_1")))->status,
              "tool_not_declared");
    EXPECT_EQ(gate.roundsUsed(), 0);
    EXPECT_TRUE(catalog.runs.empty());
}

} // namespace
} // namespace plumora::testing
