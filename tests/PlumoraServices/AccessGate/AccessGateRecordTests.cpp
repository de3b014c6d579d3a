#include "PlumoraServices/AccessGate/PlumoraAppAccessGateWire.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Wire = PlumoraAppAccessGateWire;

PlumoraAppAccessGateRecord record(QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC))
{
    return {.allowedToUseApp = true,
            .jurisdiction = QStringLiteral("US-CA"),
            .evaluatedAt = at,
            .ageStatus = QStringLiteral("LEGAL_ADULT"),
            .sessionID = QStringLiteral("s-1"),
            .kuid = std::nullopt};
}

// --- Decoding

TEST(AccessGateRequirementsDecoding, AbsentKeysTakeTheirDefaults)
{
    const auto requirements = Wire::decodeRequirements(Json{{"jurisdiction", "DE"}});
    EXPECT_EQ(requirements, (PlumoraAppAccessGateRequirements{.jurisdiction = QStringLiteral("DE")}));
}

TEST(AccessGateRequirementsDecoding, ShouldDisplayFollowsTheBirthdayQuestionUnlessGiven)
{
    EXPECT_TRUE(Wire::decodeRequirements(Json{{"jurisdiction", "DE"}, {"shouldCollectDateOfBirth", true}})
                    .shouldDisplay);
    EXPECT_TRUE(
        Wire::decodeRequirements(
            Json{{"jurisdiction", "DE"}, {"shouldCollectDateOfBirth", true}, {"shouldDisplay", nullptr}})
            .shouldDisplay);
    EXPECT_FALSE(
        Wire::decodeRequirements(
            Json{{"jurisdiction", "DE"}, {"shouldCollectDateOfBirth", true}, {"shouldDisplay", false}})
            .shouldDisplay);
}

TEST(AccessGateRequirementsDecoding, ReadsEveryField)
{
    const auto requirements = Wire::decodeRequirements(Json::parse(R"({
        "jurisdiction": "US-CA", "shouldDisplay": true, "shouldCollectDateOfBirth": true,
        "minimumAge": 13, "digitalConsentAge": 16, "civilAge": 18,
        "approvedAgeCollectionMethods": ["age-slider", "date-of-birth"], "extra": {"ignored": 1}})"));
    EXPECT_EQ(requirements.minimumAge, 13);
    EXPECT_EQ(requirements.digitalConsentAge, 16);
    EXPECT_EQ(requirements.civilAge, 18);
    EXPECT_EQ(requirements.approvedAgeCollectionMethods,
              (std::vector<QString>{QStringLiteral("age-slider"), QStringLiteral("date-of-birth")}));
}

struct BrokenReply
{
    const char* name;
    const char* body;
};

class AccessGateBrokenRequirements : public ::testing::TestWithParam<BrokenReply>
{
};

TEST_P(AccessGateBrokenRequirements, FailToDecode)
{
    EXPECT_THROW(Wire::decodeRequirements(Json::parse(GetParam().body)), JsonDecodeError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessGateBrokenRequirements,
    ::testing::Values(
        BrokenReply{"noJurisdiction", R"({"shouldDisplay": true})"},
        BrokenReply{"jurisdictionNotText", R"({"jurisdiction": 4})"},
        BrokenReply{"shouldDisplayNotBool", R"({"jurisdiction": "DE", "shouldDisplay": "yes"})"},
        BrokenReply{"ageNotInteger", R"({"jurisdiction": "DE", "minimumAge": 13.5})"},
        BrokenReply{"methodsNotList", R"({"jurisdiction": "DE", "approvedAgeCollectionMethods": "age"})"},
        BrokenReply{"methodNotText", R"({"jurisdiction": "DE", "approvedAgeCollectionMethods": [1]})"},
        BrokenReply{"notAnObject", R"([])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessGateRecordDecoding, OptionalKeysMayBeAbsentOrNull)
{
    const auto decoded = Wire::decodeRecord(Json::parse(
        R"({"allowedToUseApp": false, "jurisdiction": "GB", "evaluatedAt": "2026-03-01T09:30:00Z",
            "ageStatus": null, "kuid": "k-9"})"));
    EXPECT_FALSE(decoded.allowedToUseApp);
    EXPECT_EQ(decoded.ageStatus, std::nullopt);
    EXPECT_EQ(decoded.sessionID, std::nullopt);
    EXPECT_EQ(decoded.kuid, QStringLiteral("k-9"));
}

TEST(AccessGateRecordDecoding, TheSessionKeyEndsInALowerCaseD)
{
    const auto base = Json::parse(R"({"allowedToUseApp": true, "jurisdiction": "GB",
                                      "evaluatedAt": "2026-03-01T09:30:00Z"})");
    Json lower = base, upper = base;
    lower["sessionId"] = "s-1";
    upper["sessionID"] = "s-1";
    EXPECT_EQ(Wire::decodeRecord(lower).sessionID, QStringLiteral("s-1"));
    EXPECT_EQ(Wire::decodeRecord(upper).sessionID, std::nullopt);
}

struct TimestampCase
{
    const char* name;
    Json value;
    std::optional<QDateTime> expected; // none: fails
};

class AccessGateTimestamps : public ::testing::TestWithParam<TimestampCase>
{
};

TEST_P(AccessGateTimestamps, ReadOnlyInternetDateTimes)
{
    const auto& param = GetParam();
    if (param.expected) {
        EXPECT_EQ(Wire::decodeTimestamp(param.value), *param.expected);
        return;
    }
    try {
        Wire::decodeTimestamp(param.value);
        ADD_FAILURE() << "decoded";
    } catch (const JsonDecodeError& error) {
        if (param.value.is_string()) {
            EXPECT_EQ(error.reason(), "Invalid ISO 8601 date: " + param.value.get<std::string>());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessGateTimestamps,
                         ::testing::Values(TimestampCase{"fractionalSeconds", "2026-03-01T09:30:00.250Z",
                                                         QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0, 250),
                                                                   Qt::UTC)},
                                           TimestampCase{"wholeSeconds", "2026-03-01T09:30:00Z",
                                                         QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC)},
                                           TimestampCase{"offset", "2026-03-01T10:30:00+01:00",
                                                         QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC)},
                                           TimestampCase{"dateAlone", "2026-03-01", std::nullopt},
                                           TimestampCase{"noZone", "2026-03-01T09:30:00", std::nullopt},
                                           TimestampCase{"number", 1772357400, std::nullopt},
                                           TimestampCase{"nonsense", "yesterday", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AccessGateRecordDecoding, MissingEvaluationTimeFails)
{
    EXPECT_THROW(Wire::decodeRecord(Json{{"allowedToUseApp", true}, {"jurisdiction", "GB"}}),
                 JsonDecodeError);
    EXPECT_THROW(Wire::decodeEvaluation(Json{{"blockingReason", "x"}}), JsonDecodeError);
}

TEST(AccessGateEvaluationDecoding, ReadsTheRecordAndTheReason)
{
    const auto evaluation = Wire::decodeEvaluation(Json::parse(
        R"({"record": {"allowedToUseApp": false, "jurisdiction": "GB", "evaluatedAt": "2026-03-01T09:30:00Z"},
            "blockingReason": "Under the age of digital consent."})"));
    EXPECT_FALSE(evaluation.record.allowedToUseApp);
    EXPECT_EQ(evaluation.blockingReason, QStringLiteral("Under the age of digital consent."));
}

// --- Request bodies

TEST(AccessGateRequestBodies, LeaveAbsentValuesOut)
{
    EXPECT_EQ(Wire::evaluationRequest(QStringLiteral("GB"), std::nullopt, std::nullopt),
              (Json{{"jurisdiction", "GB"}}));
    EXPECT_EQ(Wire::sessionRefreshRequest(QStringLiteral("GB"), std::nullopt, std::nullopt),
              (Json{{"jurisdiction", "GB"}}));
    EXPECT_EQ(Wire::evaluationRequest(QStringLiteral("GB"), QDate(2009, 2, 3), std::nullopt),
              (Json{{"jurisdiction", "GB"}, {"dateOfBirth", "2009-02-03"}}));
    EXPECT_EQ(Wire::evaluationRequest(QStringLiteral("GB"), std::nullopt, 15),
              (Json{{"jurisdiction", "GB"}, {"age", 15}}));
    EXPECT_EQ(Wire::sessionRefreshRequest(QStringLiteral("GB"), QStringLiteral("s"), QStringLiteral("k")),
              (Json{{"jurisdiction", "GB"}, {"sessionId", "s"}, {"kuid", "k"}}));
}

// --- Equality

TEST(AccessGateRecordEquality, TheEvaluationTimeCountsOnlyForFullEquality)
{
    const auto first = record();
    const auto later = record(first.evaluatedAt.addSecs(1));
    EXPECT_TRUE(first.matchesPersistedState(later));
    EXPECT_NE(first, later);
}

TEST(AccessGateRecordEquality, AnyOtherFieldBreaksThePersistedMatch)
{
    const auto base = record();
    auto other = base;
    other.kuid = QStringLiteral("");
    EXPECT_FALSE(base.matchesPersistedState(other)) << "an absent kuid equals only an absent one";
    other = base;
    other.allowedToUseApp = false;
    EXPECT_FALSE(base.matchesPersistedState(other));
    other = base;
    other.ageStatus = QStringLiteral("PROHIBITED");
    EXPECT_FALSE(base.matchesPersistedState(other));
}

} // namespace
} // namespace plumora
