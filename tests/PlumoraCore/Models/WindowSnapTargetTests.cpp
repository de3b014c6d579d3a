#include "PlumoraCore/Models/WindowSnapTarget.h"

#include "PlumoraAppSupport/Json.h"

#include <QSet>

#include <gtest/gtest.h>

namespace plumora {
namespace {

WindowSnapTarget target(WindowSnapTarget::Kind kind = WindowSnapTarget::Kind::windowTopEdge)
{
    return {.id = "window-42-top",
            .screenRect = {100, 200, 400, 300},
            .kind = kind,
            .windowID = 42,
            .ownerProcessID = 1234,
            .ownerApplicationName = "Editor",
            .relevance = 0.75,
            .isFrontmost = true,
            .capturedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
}

TEST(WindowSnapTarget, CaptureTimeAloneIsNoEffectiveChange)
{
    auto later = target();
    later.capturedAt = later.capturedAt.addSecs(5);
    EXPECT_TRUE(target().isEffectivelyEqual(later));
    EXPECT_NE(target(), later);
}

struct Difference
{
    const char* name;
    std::function<void(WindowSnapTarget&)> change;
};

class WindowSnapTargetDifference : public ::testing::TestWithParam<Difference>
{
};

TEST_P(WindowSnapTargetDifference, MakesTargetsEffectivelyDifferent)
{
    auto changed = target();
    GetParam().change(changed);
    EXPECT_FALSE(target().isEffectivelyEqual(changed));
    EXPECT_FALSE(changed.isEffectivelyEqual(target()));
    EXPECT_NE(changed, target());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WindowSnapTargetDifference,
    ::testing::Values(Difference{"id", [](auto& t) { t.id = "window-42-center"; }},
                      Difference{"tinyRectShift",
                                 [](auto& t) { t.screenRect.y = std::nextafter(200.0, 300.0); }},
                      Difference{"kind", [](auto& t) { t.kind = WindowSnapTarget::Kind::windowCenter; }},
                      Difference{"windowID", [](auto& t) { t.windowID = 43; }},
                      Difference{"processIDAbsent", [](auto& t) { t.ownerProcessID.reset(); }},
                      Difference{"bundleIdentifierPresent",
                                 [](auto& t) { t.ownerBundleIdentifier = "org.gnome.TextEditor"; }},
                      Difference{"applicationName", [](auto& t) { t.ownerApplicationName = "editor"; }},
                      Difference{"applicationNameAbsent", [](auto& t) { t.ownerApplicationName.reset(); }},
                      Difference{"emptyTitleVersusAbsent", [](auto& t) { t.ownerWindowTitle = QString(); }},
                      Difference{"elementRole", [](auto& t) { t.elementRole = "button"; }},
                      Difference{"elementTitle", [](auto& t) { t.elementTitle = "Save"; }},
                      Difference{"relevance", [](auto& t) { t.relevance = 0.7500001; }},
                      Difference{"frontmost", [](auto& t) { t.isFrontmost = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSnapTarget, PerchAnchorsByKind)
{
    EXPECT_EQ(target().perchAnchorX(), 300);
    EXPECT_EQ(target(WindowSnapTarget::Kind::windowTopEdge).perchAnchorY(), 200);
    EXPECT_EQ(target(WindowSnapTarget::Kind::windowCenter).perchAnchorY(), 350);
    EXPECT_EQ(target(WindowSnapTarget::Kind::uiElementRect).perchAnchorY(), 350);
}

TEST(WindowSnapTarget, EncodesOptionalKeysOnlyWhenPresentAndRoundTrips)
{
    const Json encoded = target();
    EXPECT_TRUE(encoded.contains("ownerProcessID"));
    EXPECT_FALSE(encoded.contains("ownerWindowTitle"));
    EXPECT_FALSE(encoded.contains("elementRole"));
    EXPECT_EQ(encoded["kind"], "windowTopEdge");
    EXPECT_EQ(parseJson(encoded.dump()).get<WindowSnapTarget>(), target());
}

struct BrokenTarget
{
    const char* name;
    std::function<void(Json&)> breakIt;
};

class WindowSnapTargetDecodingFailure : public ::testing::TestWithParam<BrokenTarget>
{
};

TEST_P(WindowSnapTargetDecodingFailure, FailsTheWholeRecord)
{
    Json json = target();
    GetParam().breakIt(json);
    EXPECT_THROW((void)json.get<WindowSnapTarget>(), JsonDecodeError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSnapTargetDecodingFailure,
    ::testing::Values(BrokenTarget{"unknownKind", [](Json& j) { j["kind"] = "windowBottomEdge"; }},
                      BrokenTarget{"missingRelevance", [](Json& j) { j.erase("relevance"); }},
                      BrokenTarget{"missingScreenRect", [](Json& j) { j.erase("screenRect"); }},
                      BrokenTarget{"negativeWindowID", [](Json& j) { j["windowID"] = -1; }},
                      BrokenTarget{"fractionalWindowID", [](Json& j) { j["windowID"] = 4.5; }},
                      BrokenTarget{"windowIDTooLarge", [](Json& j) { j["windowID"] = 4294967296ULL; }},
                      BrokenTarget{"processIDIsText", [](Json& j) { j["ownerProcessID"] = "1234"; }},
                      BrokenTarget{"frontmostIsNumber", [](Json& j) { j["isFrontmost"] = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSnapTarget, MissingOrNullOptionalKeysDecodeAsAbsent)
{
    Json json = target();
    json["ownerProcessID"] = nullptr;
    const auto decoded = json.get<WindowSnapTarget>();
    EXPECT_EQ(decoded.ownerProcessID, std::nullopt);
    EXPECT_EQ(decoded.ownerWindowTitle, std::nullopt);
}

TEST(WindowSnapTargetChange, ComparesCaseThenPayload)
{
    const auto added = WindowSnapTargetChange::added(target());
    const auto updated = WindowSnapTargetChange::updated(target());
    EXPECT_NE(added, updated);
    EXPECT_EQ(added, WindowSnapTargetChange::added(target()));
    EXPECT_EQ(WindowSnapTargetChange::removed("a"), WindowSnapTargetChange::removed("a"));
    EXPECT_NE(WindowSnapTargetChange::removed("a"), WindowSnapTargetChange::removed("b"));
    EXPECT_EQ(added.caseIndex(), 0u);
    EXPECT_EQ(updated.caseIndex(), 1u);
    EXPECT_EQ(QSet<WindowSnapTargetChange>({added, updated, WindowSnapTargetChange::added(target())}).size(),
              2);
}

} // namespace
} // namespace plumora
