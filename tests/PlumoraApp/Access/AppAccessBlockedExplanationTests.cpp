#include "PlumoraApp/Access/AppAccessBlockedExplanation.h"
#include "PlumoraApp/Access/PlumoraAppAccessGate.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Explain = AppAccessBlockedExplanation;

PlumoraAppAccessGateRequirements ages(std::optional<int> minimum, std::optional<int> consent,
                                      std::optional<int> civil)
{
    return {.jurisdiction = QStringLiteral("GB"),
            .shouldDisplay = true,
            .minimumAge = minimum,
            .digitalConsentAge = consent,
            .civilAge = civil};
}

PlumoraAppAccessGateRecord blockedRecord(std::optional<QString> ageStatus)
{
    return {.allowedToUseApp = false,
            .jurisdiction = QStringLiteral("GB"),
            .evaluatedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC),
            .ageStatus = std::move(ageStatus)};
}

const QString kAdult18 = QStringLiteral("under 18 requires adult setup that Fablewisp does not support yet.");
const QString kGeneral = QStringLiteral(
    "Fablewisp access is locked for this account by K-ID. Some regions block under-13 access; others require "
    "adult setup under 18 that Fablewisp does not support yet.");

struct SummaryCase
{
    const char* name;
    PlumoraAppAccessGateRequirements requirements;
    std::optional<QString> summary;
};

class AgeRuleSummary : public ::testing::TestWithParam<SummaryCase>
{
};

TEST_P(AgeRuleSummary, NamesTheRulesThatApply)
{
    EXPECT_EQ(Explain::kIDAgeRuleSummary(GetParam().requirements), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgeRuleSummary,
    ::testing::Values(
        SummaryCase{"minimumOnly", ages(13, {}, {}), QStringLiteral("under 13 is blocked.")},
        SummaryCase{"consentOnly", ages(13, 16, {}), QStringLiteral("under 16 is blocked.")},
        SummaryCase{
            "consentBelowCivil", ages({}, 13, 18),
            QStringLiteral("under 13 is blocked; under 18 requires adult setup that Fablewisp does not "
                           "support yet.")},
        SummaryCase{"consentEqualsCivil", ages({}, 18, 18), kAdult18},
        SummaryCase{"consentAboveCivil", ages({}, 21, 18), kAdult18},
        SummaryCase{"civilOnlyWinsOverMinimum", ages(13, {}, 18), kAdult18},
        SummaryCase{"zeroConsentIsNotUsable", ages(13, 0, {}), QStringLiteral("under 13 is blocked.")},
        SummaryCase{"nothingUsable", ages(0, -1, {}), std::nullopt},
        SummaryCase{"nothingAtAll", ages({}, {}, {}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockingAgeStatus, OnlyTheTwoBlockingWordsCount)
{
    EXPECT_TRUE(Explain::isExplicitKIDBlockingAgeStatus(QStringLiteral(" prohibited\n")));
    EXPECT_TRUE(Explain::isExplicitKIDBlockingAgeStatus(QStringLiteral("CHALLENGE")));
    EXPECT_FALSE(Explain::isExplicitKIDBlockingAgeStatus(QStringLiteral("LEGAL_ADULT")));
    EXPECT_FALSE(Explain::isExplicitKIDBlockingAgeStatus(QStringLiteral("  ")));
    EXPECT_FALSE(Explain::isExplicitKIDBlockingAgeStatus(std::nullopt));
}

TEST(ReasonExplainsTheLock, AnyAgeWordCountsEvenInsideLongerWords)
{
    EXPECT_TRUE(Explain::serverReasonAlreadyExplainsKIDAgeLock(QStringLiteral("See the message.")));
    EXPECT_TRUE(Explain::serverReasonAlreadyExplainsKIDAgeLock(QStringLiteral("K-ID said no")));
    EXPECT_TRUE(Explain::serverReasonAlreadyExplainsKIDAgeLock(QStringLiteral("Needs a PARENT")));
    EXPECT_FALSE(Explain::serverReasonAlreadyExplainsKIDAgeLock(QStringLiteral("Region not served")));
    EXPECT_FALSE(Explain::serverReasonAlreadyExplainsKIDAgeLock(QString()));
    EXPECT_FALSE(Explain::serverReasonAlreadyExplainsKIDAgeLock(std::nullopt));
}

struct RecordCase
{
    const char* name;
    std::optional<QString> ageStatus;
    bool hasRecord;
    std::optional<PlumoraAppAccessGateRequirements> requirements;
    QString explanation;
};

class RecordExplanation : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordExplanation, WordsTheStatusAndTheRule)
{
    const auto& param = GetParam();
    const std::optional<PlumoraAppAccessGateRecord> record =
        param.hasRecord ? std::optional(blockedRecord(param.ageStatus)) : std::nullopt;
    EXPECT_EQ(Explain::resolvedAppAccessBlockedMessage(record, param.requirements), param.explanation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordExplanation,
    ::testing::Values(
        RecordCase{
            "prohibitedWithRule", QStringLiteral("prohibited\n"), true, ages(13, {}, {}),
            QStringLiteral("Fablewisp is locked for this age check because K-ID marked it below the minimum "
                           "age for this region: under 13 is blocked.")},
        RecordCase{
            "prohibitedWithoutRule", QStringLiteral("PROHIBITED"), true, std::nullopt,
            QStringLiteral("Fablewisp is locked for this account because K-ID marked the age check below the "
                           "minimum age for its region. Some regions block under-13 access; others require "
                           "adult setup under 18 that Fablewisp does not support yet.")},
        RecordCase{
            "challengeWithRule", QStringLiteral("CHALLENGE"), true, ages({}, {}, 18),
            QStringLiteral("Fablewisp is locked for this age check because K-ID requires adult or parent "
                           "setup in this region: ") +
                kAdult18},
        RecordCase{
            "challengeWithoutRule", QStringLiteral("CHALLENGE"), true, std::nullopt,
            QStringLiteral("Fablewisp is locked for this account because K-ID requires adult or parent setup "
                           "for the age check. Fablewisp does not support that handoff yet.")},
        RecordCase{
            "otherStatusWithRule", QStringLiteral("UNKNOWN"), true, ages(13, {}, {}),
            QStringLiteral("Fablewisp is locked for this account by K-ID under this region's age rule: under "
                           "13 is blocked.")},
        RecordCase{"requirementsWithoutUsableAge", std::nullopt, true, ages(0, {}, {}), kGeneral},
        RecordCase{"noRecord", std::nullopt, false, std::nullopt, kGeneral}),
    [](const auto& info) { return std::string(info.param.name); });

struct EvaluationCase
{
    const char* name;
    std::optional<QString> ageStatus;
    std::optional<QString> reason;
    std::optional<PlumoraAppAccessGateRequirements> requirements;
    QString explanation;
};

class EvaluationExplanation : public ::testing::TestWithParam<EvaluationCase>
{
};

TEST_P(EvaluationExplanation, PrefersTheRuleUnlessTheReasonAlreadyExplains)
{
    const auto& param = GetParam();
    const PlumoraAppAccessGateEvaluation evaluation{.record = blockedRecord(param.ageStatus),
                                                    .blockingReason = param.reason};
    EXPECT_EQ(Explain::resolvedAppAccessBlockedMessage(evaluation, param.requirements), param.explanation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluationExplanation,
    ::testing::Values(
        EvaluationCase{
            "explicitStatusBeatsAnAgeReason", QStringLiteral("PROHIBITED"),
            QStringLiteral("Too young: age 9"), ages(13, {}, {}),
            QStringLiteral("Fablewisp is locked for this age check because K-ID marked it below the minimum "
                           "age for this region: under 13 is blocked.")},
        EvaluationCase{"reasonMentioningAgeIsKept", std::nullopt, QStringLiteral("  See the message.\n"),
                       ages(13, {}, {}), QStringLiteral("See the message.")},
        EvaluationCase{
            "reasonNotAboutAgeLosesToTheRule", std::nullopt, QStringLiteral("Region closed"),
            ages(13, {}, {}),
            QStringLiteral("Fablewisp is locked for this account by K-ID under this region's age rule: under "
                           "13 is blocked.")},
        EvaluationCase{"withoutRuleTheReasonWins", QStringLiteral("PROHIBITED"),
                       QStringLiteral("Region closed"), std::nullopt, QStringLiteral("Region closed")},
        EvaluationCase{"blankReasonWithoutRule", std::nullopt, QStringLiteral("  \n "), std::nullopt,
                       kGeneral},
        EvaluationCase{
            "noReasonNoRule", QStringLiteral("CHALLENGE"), std::nullopt, std::nullopt,
            QStringLiteral("Fablewisp is locked for this account because K-ID requires adult or parent "
                           "setup for the age check. Fablewisp does not support that handoff yet.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessStateEquality, CasesAndRecords)
{
    const auto record = blockedRecord(std::nullopt);
    auto later = record;
    later.evaluatedAt = record.evaluatedAt.addSecs(1);
    EXPECT_EQ(PlumoraAppAccessState::allowed(), PlumoraAppAccessState::allowed());
    EXPECT_NE(PlumoraAppAccessState::allowed(), PlumoraAppAccessState::allowed(record));
    EXPECT_NE(PlumoraAppAccessState::allowed(record), PlumoraAppAccessState::allowed(later));
    EXPECT_EQ(PlumoraAppAccessState::disabled(), PlumoraAppAccessState::disabled());
    EXPECT_EQ(PlumoraAppAccessState::guest(), PlumoraAppAccessState::guest());
    EXPECT_NE(PlumoraAppAccessState::guest(), PlumoraAppAccessState::disabled());
    EXPECT_NE(PlumoraAppAccessState::blocked(record), PlumoraAppAccessState::allowed(record));
}

} // namespace
} // namespace plumora
