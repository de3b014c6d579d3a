// Logic filters ("or=", "and=" and their nested and negated forms) over the real loopback
// server, as another client of the table protocol sends them.

#include "HostedFormFixture.h"

#include "PlumoraAppSupport/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumora::testing {
namespace {

const QString table = QStringLiteral("/rest/v1/companion_chat_messages");

class HostedLogicFilter : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
        bob = signUp(QStringLiteral("bob@example.com"));
        insert(ada, "user", "alpha", 1);
        insert(ada, "assistant", "beta, with comma", 2);
        insert(ada, "user", "gamma", 3);
        insert(ada, "system", "delta.dot", 4);
        insert(bob, "user", "bobs own", 1);
    }

    void insert(const Account& account, const char* role, const char* content, int n)
    {
        const Json row{
            {"user_id", account.userId.toStdString()}, {"role", role}, {"content", content}, {"n", n}};
        ASSERT_EQ(send("POST", table, QByteArray::fromStdString(row.dump()), {}, account.token).status, 201);
    }

    WireAnswer read(const QString& filters)
    {
        return send("GET", table + QStringLiteral("?select=content&order=n&") + filters, {}, {}, ada.token);
    }

    static std::vector<std::string> contents(const WireAnswer& answer)
    {
        std::vector<std::string> found;
        for (const Json& row : answer.json())
            found.push_back(row.value("content", ""));
        return found;
    }

    Account ada;
    Account bob;
};

struct LogicCase
{
    const char* name;
    const char* filters;
    std::vector<std::string> contents;
};

class HostedLogicFilterCases : public HostedLogicFilter, public ::testing::WithParamInterface<LogicCase>
{
};

TEST_P(HostedLogicFilterCases, TheRowsMatchingTheTreeComeBack)
{
    const LogicCase& c = GetParam();
    const WireAnswer answer = read(QString::fromUtf8(c.filters));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_TRUE(answer.header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(contents(answer), c.contents) << answer.body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedLogicFilterCases,
    ::testing::Values(
        LogicCase{"eitherOfTwo", "or=(n.eq.1,n.eq.3)", {"alpha", "gamma"}},
        LogicCase{"negatedOr", "not.or=(n.eq.1,n.eq.3)", {"beta, with comma", "delta.dot"}},
        LogicCase{"withAColumnFilter", "or=(n.eq.1,n.eq.3)&n=gt.1", {"gamma"}},
        LogicCase{"andHoldingAnOr", "and=(role.eq.user,or(n.eq.3,n.eq.4))", {"gamma"}},
        LogicCase{"orHoldingAnAnd", "or=(role.eq.system,and(role.eq.user,n.gte.3))", {"gamma", "delta.dot"}},
        LogicCase{"negatedNestedAnd",
                  "or=(n.eq.2,not.and(role.eq.user,n.lt.3))",
                  {"beta, with comma", "gamma", "delta.dot"}},
        LogicCase{"quotedValuesWithCommaAndDot",
                  R"(or=(content.eq."beta, with comma",content.eq."delta.dot"))",
                  {"beta, with comma", "delta.dot"}},
        LogicCase{"listAndPattern", "or=(n.in.(1,4),content.ilike.*AMM*)", {"alpha", "gamma", "delta.dot"}},
        LogicCase{"negatedOperatorsInside",
                  "or=(role.not.eq.user,n.not.in.(1,2,4))",
                  {"beta, with comma", "gamma", "delta.dot"}},
        LogicCase{"isNullInside",
                  "or=(missing.is.null,n.eq.1)",
                  {"alpha", "beta, with comma", "gamma", "delta.dot"}},
        LogicCase{"twoTreesBothHold", "or=(n.eq.1,n.eq.2)&and=(role.eq.user)", {"alpha"}},
        LogicCase{"aQuoteInAValueIsAValue", R"(or=(content.eq."x' OR '1'='1",content.eq.x"))", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedLogicFilter, AnotherUsersRowsStayOutOfATreeThatWouldMatchThem)
{
    const WireAnswer answer = read(QStringLiteral("or=(n.eq.1,content.eq.bobs own)"));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(contents(answer), std::vector<std::string>{"alpha"});
}

struct MalformedCase
{
    const char* name;
    std::string filters;
    const char* code;
};

class HostedLogicFilterRefusals : public HostedLogicFilter,
                                  public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(HostedLogicFilterRefusals, AMalformedTreeIsRefusedAndNothingIsTouched)
{
    const MalformedCase& c = GetParam();
    const WireAnswer answer = read(QString::fromStdString(c.filters));
    EXPECT_EQ(answer.status, 400) << answer.body.toStdString();
    EXPECT_TRUE(answer.header("Content-Type").startsWith("application/json"));
    const Json body = answer.json();
    EXPECT_EQ(body.value("code", ""), c.code) << body.dump();
    EXPECT_TRUE(body.contains("message") && body.contains("details") && body.contains("hint"));
    // The rows are all still there.
    EXPECT_EQ(contents(read(QString())).size(), 4u);
}

std::string nestedOrs(int depth)
{
    std::string tree = "n.eq.1";
    for (int level = 1; level < depth; ++level)
        tree = "or(" + tree + ")";
    return "or=(" + tree + ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedLogicFilterRefusals,
    ::testing::Values(MalformedCase{"unclosed", "or=(n.eq.1", "PGRST100"},
                      MalformedCase{"empty", "or=()", "PGRST100"},
                      MalformedCase{"trailingText", "or=(n.eq.1)x", "PGRST100"},
                      MalformedCase{"trailingComma", "or=(n.eq.1,)", "PGRST100"},
                      MalformedCase{"unknownOperator", "or=(n.zz.1)", "PGRST100"},
                      MalformedCase{"columnNotAnIdentifier", "or=(n;drop.eq.1)", "PGRST100"},
                      MalformedCase{"sqlAfterTheTree", "or=(n.eq.1') OR 1=1--)", "PGRST100"},
                      MalformedCase{"noParentheses", "or=n.eq.1", "PGRST100"},
                      MalformedCase{"unclosedQuote", R"(or=(content.eq."abc))", "PGRST100"},
                      MalformedCase{"tooDeep", nestedOrs(40), "PGRST100"},
                      MalformedCase{"notAUuid", "or=(id.eq.nope,n.eq.1)", "22P02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedLogicFilter, ATreeNestedAsDeepAsAPersonWritesIsRead)
{
    const WireAnswer answer = read(QString::fromStdString(nestedOrs(8)));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(contents(answer), std::vector<std::string>{"alpha"});
}

TEST_F(HostedLogicFilter, UpdatesAndDeletesTakeTheTreeToo)
{
    const WireAnswer updated = send("PATCH", table + QStringLiteral("?or=(n.eq.1,n.eq.4)"),
                                    R"({"role":"archived"})", {{"Prefer", "return=minimal"}}, ada.token);
    EXPECT_EQ(updated.status, 204) << updated.body.toStdString();
    EXPECT_EQ(contents(read(QStringLiteral("role=eq.archived"))),
              (std::vector<std::string>{"alpha", "delta.dot"}));

    const WireAnswer deleted =
        send("DELETE", table + QStringLiteral("?not.or=(role.eq.archived,n.eq.2)"), {}, {}, ada.token);
    EXPECT_EQ(deleted.status, 204) << deleted.body.toStdString();
    EXPECT_EQ(contents(read(QString())),
              (std::vector<std::string>{"alpha", "beta, with comma", "delta.dot"}));
}

} // namespace
} // namespace plumora::testing
