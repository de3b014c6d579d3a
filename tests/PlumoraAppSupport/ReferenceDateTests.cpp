#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct InstantCase
{
    const char* name;
    QDateTime instant;
    double seconds;
};

class ReferenceDateInstants : public ::testing::TestWithParam<InstantCase>
{
};

TEST_P(ReferenceDateInstants, CountsSecondsFromTheStartOf2001InUtc)
{
    const InstantCase& row = GetParam();
    EXPECT_EQ(ReferenceDate(row.instant).secondsSinceReference(), row.seconds);
    EXPECT_EQ(ReferenceDate::fromSecondsSinceReference(row.seconds).toDateTime(), row.instant.toUTC());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceDateInstants,
    ::testing::Values(InstantCase{"referenceInstant", QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), 0},
                      InstantCase{"unixEpochIsNegative", QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
                                  -978307200},
                      InstantCase{"millisecondsBecomeAFraction",
                                  QDateTime(QDate(2026, 5, 3), QTime(12, 0, 0, 250), Qt::UTC), 799502400.25},
                      // An offset is a different way of writing the same instant, not a different instant.
                      InstantCase{"offsetTimeIsTheSameInstant",
                                  QDateTime(QDate(2026, 5, 3), QTime(14, 0, 0, 250), Qt::OffsetFromUTC, 7200),
                                  799502400.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceDate, IsANumberInJsonAndKeepsItsFractionExactly)
{
    const Json written = parseJson(std::string_view("799502400.123456789"));
    const ReferenceDate date = ReferenceDate::fromJson(written);
    EXPECT_EQ(date.toJson(), written) << "what is read writes out unchanged";
    EXPECT_EQ(date.toDateTime(), QDateTime(QDate(2026, 5, 3), QTime(12, 0, 0, 123), Qt::UTC));
}

TEST(ReferenceDate, RefusesWhatIsNotAPlausibleNumber)
{
    for (const char* text : {R"("2026-05-03T12:00:00Z")", "true", "null", "{}", "1e300"}) {
        EXPECT_THROW(ReferenceDate::fromJson(parseJson(std::string_view(text))), JsonDecodeError) << text;
    }
}

struct CareStamp
{
    ReferenceDate at;
    std::optional<ReferenceDate> previous;
    bool operator==(const CareStamp&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("at", &CareStamp::at),
                          record::field("previous", &CareStamp::previous)};
    }
};

TEST(ReferenceDate, IsARecordMember)
{
    const CareStamp stamp{ReferenceDate::fromSecondsSinceReference(12.5), std::nullopt};
    const Json json = record::encode(stamp);
    EXPECT_EQ(json, (Json{{"at", 12.5}}));
    EXPECT_EQ(record::decode<CareStamp>(json), stamp);
    EXPECT_EQ(qHash(stamp), qHash(record::decode<CareStamp>(json)));
    EXPECT_THROW(record::decode<CareStamp>(Json{{"at", "yesterday"}}), JsonDecodeError);
}

} // namespace
} // namespace plumora
