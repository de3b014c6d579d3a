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

// The form a backend table keeps dates in: UTC text to the millisecond, no zone.
struct WireTextCase
{
    const char* name;
    const char* text;
    QDateTime instant;
};

class ReferenceDateWireText : public ::testing::TestWithParam<WireTextCase>
{
};

TEST_P(ReferenceDateWireText, ReadsWithOrWithoutTheFraction)
{
    const ReferenceDate date = ReferenceDate::fromJson(GetParam().text, JsonDateStrategy::utcMillisecondText);
    EXPECT_EQ(date.toDateTime(), GetParam().instant);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceDateWireText,
    ::testing::Values(WireTextCase{"toTheMillisecond", "2026-05-03T12:00:00.250",
                                   QDateTime(QDate(2026, 5, 3), QTime(12, 0, 0, 250), Qt::UTC)},
                      WireTextCase{"wholeSecond", "2026-05-03T12:00:07",
                                   QDateTime(QDate(2026, 5, 3), QTime(12, 0, 7), Qt::UTC)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceDate, WritesWireTextToTheMillisecondInUtc)
{
    const ReferenceDate date(QDateTime(QDate(2026, 5, 3), QTime(14, 0, 7), Qt::OffsetFromUTC, 7200));
    EXPECT_EQ(date.toJson(JsonDateStrategy::utcMillisecondText), Json("2026-05-03T12:00:07.000"));
}

TEST(ReferenceDate, RefusesWireTextInAnyOtherForm)
{
    for (const char* text :
         {R"("2026-05-03T12:00:00Z")", R"("2026-05-03T12:00:00.25")", R"("2026-05-03 12:00:00")",
          R"("2026-02-30T12:00:00")", R"("2026-05-03T25:00:00")", "799502400"}) {
        EXPECT_THROW(
            ReferenceDate::fromJson(parseJson(std::string_view(text)), JsonDateStrategy::utcMillisecondText),
            JsonDecodeError)
            << text;
    }
}

struct DailyRecord
{
    std::vector<CareStamp> stamps;
    std::map<QString, ReferenceDate> byDay;
    bool operator==(const DailyRecord&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("stamps", &DailyRecord::stamps),
                          record::field("byDay", &DailyRecord::byDay)};
    }
};

// The strategy reaches dates nested in records, lists and maps; the default stays seconds.
TEST(ReferenceDate, TheRecordCoderPassesTheStrategyToNestedDates)
{
    const DailyRecord daily{{{ReferenceDate::fromSecondsSinceReference(0.5), std::nullopt}},
                            {{QStringLiteral("mon"), ReferenceDate::fromSecondsSinceReference(60)}}};
    const Json wire = record::encode(daily, JsonDateStrategy::utcMillisecondText);
    EXPECT_EQ(wire, Json::parse(R"({"stamps":[{"at":"2001-01-01T00:00:00.500"}],
                                    "byDay":{"mon":"2001-01-01T00:01:00.000"}})"));
    EXPECT_EQ(record::decode<DailyRecord>(wire, JsonDateStrategy::utcMillisecondText), daily);
    EXPECT_EQ(record::encode(daily), Json::parse(R"({"stamps":[{"at":0.5}],"byDay":{"mon":60.0}})"));
    EXPECT_THROW(record::decode<DailyRecord>(wire), JsonDecodeError);
}

} // namespace
} // namespace plumora
