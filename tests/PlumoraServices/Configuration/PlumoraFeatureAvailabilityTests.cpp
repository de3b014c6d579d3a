#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using A = PlumoraFeatureAvailability;

struct AvailabilityWordCase
{
    const char* name;
    std::optional<QString> text;
    std::optional<A> expected;
};

class FeatureAvailabilityParse : public ::testing::TestWithParam<AvailabilityWordCase>
{
};

TEST_P(FeatureAvailabilityParse, ReadsTheWordWhateverItsSpelling)
{
    EXPECT_EQ(PlumoraFeatureAvailabilities::parse(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureAvailabilityParse,
    ::testing::Values(
        AvailabilityWordCase{"absent", std::nullopt, std::nullopt},
        AvailabilityWordCase{"empty", "", std::nullopt},
        AvailabilityWordCase{"capitalisedEnabled", "Enabled", A::enabled},
        AvailabilityWordCase{"enable", "enable", A::enabled},
        AvailabilityWordCase{"trueWord", "TRUE", A::enabled}, AvailabilityWordCase{"yes", "yes", A::enabled},
        AvailabilityWordCase{"on", " on ", A::enabled}, AvailabilityWordCase{"one", "1", A::enabled},
        AvailabilityWordCase{"rawVisibleDisabled", "visibleDisabled", A::visibleDisabled},
        AvailabilityWordCase{"visibleDisabledWithUnderscore", "visible_disabled", A::visibleDisabled},
        AvailabilityWordCase{"comingSoonWithUnderscore", "coming_soon", A::visibleDisabled},
        AvailabilityWordCase{"comingSoonWithDash", "coming-soon", A::visibleDisabled},
        AvailabilityWordCase{"comingSoonWithSpace", "coming soon", A::visibleDisabled},
        AvailabilityWordCase{"comingSoonUpperCasePadded", "  COMING SOON\n", A::visibleDisabled},
        AvailabilityWordCase{"soon", "soon", A::visibleDisabled},
        AvailabilityWordCase{"preview", "Preview", A::visibleDisabled},
        AvailabilityWordCase{"off", "off", A::off}, AvailabilityWordCase{"hidden", "hidden", A::off},
        AvailabilityWordCase{"disabled", "Disabled", A::off},
        AvailabilityWordCase{"disable", "disable", A::off},
        AvailabilityWordCase{"falseWord", "false", A::off}, AvailabilityWordCase{"no", "no", A::off},
        AvailabilityWordCase{"zero", "0", A::off}, AvailabilityWordCase{"unknownWord", "maybe", std::nullopt},
        AvailabilityWordCase{"number", "2", std::nullopt},
        AvailabilityWordCase{"separatorsInsideEnabled", "en_ab-led", A::enabled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeatureAvailabilityJson, BooleansAreEnabledAndOff)
{
    EXPECT_EQ(PlumoraFeatureAvailabilities::decode(Json(true)), A::enabled);
    EXPECT_EQ(PlumoraFeatureAvailabilities::decode(Json(false)), A::off);
}

TEST(FeatureAvailabilityJson, TextIsReadLikeTheParser)
{
    EXPECT_EQ(PlumoraFeatureAvailabilities::decode(Json("Coming Soon")), A::visibleDisabled);
}

TEST(FeatureAvailabilityJson, UnknownTextFailsNamingTheTextAsWritten)
{
    try {
        PlumoraFeatureAvailabilities::decode(Json(" Maybe "));
        FAIL() << "decoded an unknown word";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.reason(), "Unknown feature availability ' Maybe '");
    }
}

TEST(FeatureAvailabilityJson, NumbersAndObjectsFail)
{
    EXPECT_THROW(PlumoraFeatureAvailabilities::decode(Json(1)), JsonDecodeError);
    EXPECT_THROW(PlumoraFeatureAvailabilities::decode(Json::object()), JsonDecodeError);
}

TEST(FeatureAvailabilityJson, EncodesAsTheRawValue)
{
    EXPECT_EQ(Json(A::visibleDisabled), Json("visibleDisabled"));
    EXPECT_EQ(Json(A::enabled), Json("enabled"));
    EXPECT_EQ(Json(A::off), Json("off"));
}

} // namespace
} // namespace plumora
