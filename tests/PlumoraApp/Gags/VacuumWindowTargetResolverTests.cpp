#include "PlumoraApp/Gags/VacuumWindowTargetResolver.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

#include <functional>

namespace plumora {
namespace {

namespace Resolver = VacuumWindowTargetResolver;

constexpr std::int32_t kOwnProcess = 500;
const QRectF kScreen(0, 0, 1920, 1080);
const QRectF kSideScreen(1920, 0, 1280, 1024);

WindowListEntry window(std::uint32_t id, QRectF frame, std::int32_t pid = 4242)
{
    WindowListEntry entry;
    entry.windowID = id;
    entry.ownerProcessID = pid;
    entry.frame = frame;
    return entry;
}

std::optional<std::uint32_t> chosen(const std::vector<WindowListEntry>& windows,
                                    std::vector<QRectF> screens = {kScreen, kSideScreen})
{
    const auto candidate = Resolver::frontmostCandidate(windows, kScreen, screens, kOwnProcess);
    return candidate ? std::optional(candidate->windowID) : std::nullopt;
}

const QRectF kBehind(600, 300, 640, 480);

struct ChoiceCase
{
    const char* name;
    std::vector<WindowListEntry> windows;
    std::optional<std::uint32_t> expected;
};

WindowListEntry with(WindowListEntry entry, const std::function<void(WindowListEntry&)>& change)
{
    change(entry);
    return entry;
}

class TargetChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(TargetChoice, TakesTheFrontmostWindowThatPassesEveryTest)
{
    EXPECT_EQ(chosen(GetParam().windows), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TargetChoice,
    ::testing::Values(
        ChoiceCase{"our own window in front is skipped",
                   {window(1, {100, 100, 800, 600}, kOwnProcess), window(2, kBehind)},
                   2},
        ChoiceCase{"239 wide is too narrow", {window(1, {100, 100, 239, 500}), window(2, kBehind)}, 2},
        ChoiceCase{"240 by 160 passes", {window(1, {100, 100, 240, 160}), window(2, kBehind)}, 1},
        ChoiceCase{"159 high is too low", {window(1, {100, 100, 500, 159}), window(2, kBehind)}, 2},
        ChoiceCase{"over three quarters of the screen is skipped, the smaller one behind is taken",
                   {window(1, {0, 0, 1800, 1000}), window(2, kBehind)},
                   2},
        ChoiceCase{"exactly three quarters passes", {window(1, {0, 0, 1440, 1080}), window(2, kBehind)}, 1},
        ChoiceCase{"the centre on another screen is skipped",
                   {window(1, {1700, 100, 800, 600}), window(2, kBehind)},
                   2},
        ChoiceCase{"without a process", {window(1, {100, 100, 800, 600}, 0), window(2, kBehind)}, 2},
        ChoiceCase{"a dock",
                   {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.isNormalType = false; }),
                    window(2, kBehind)},
                   2},
        ChoiceCase{
            "kept above",
            {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.isAbove = true; }), window(2, kBehind)},
            2},
        ChoiceCase{"hidden or not on this desktop",
                   {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.isOrdinary = false; }),
                    window(2, kBehind)},
                   2},
        ChoiceCase{
            "a full-screen window in front means no target at all",
            {with(window(1, {0, 0, 1920, 1080}), [](auto& w) { w.isFullscreen = true; }), window(2, kBehind)},
            std::nullopt},
        ChoiceCase{"a modal one",
                   {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.isModal = true; })},
                   std::nullopt},
        ChoiceCase{"one transient for another",
                   {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.isTransient = true; })},
                   std::nullopt},
        ChoiceCase{"one kept off the taskbar",
                   {with(window(1, {100, 100, 800, 600}), [](auto& w) { w.skipsTaskbar = true; })},
                   std::nullopt},
        ChoiceCase{"one partly off the screens", {window(1, {-200, 100, 800, 600})}, std::nullopt},
        ChoiceCase{"one across two screens is wholly on them", {window(1, {1500, 100, 800, 600})}, 1},
        ChoiceCase{"nothing open", {}, std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(VacuumTarget, AWindowOverTheGapBetweenScreensIsNotWhollyOnThem)
{
    // The side screen is shorter: the lower part of a window across the edge has no screen.
    const QRectF side(1920, 0, 1280, 600);
    EXPECT_EQ(chosen({window(1, {1500, 300, 800, 600})}, {kScreen, side}), std::nullopt);
}

TEST(VacuumTarget, TheCandidateCarriesTheWindowAndWhetherItMayBeMinimised)
{
    WindowListEntry entry = window(7, {100, 120, 800, 600}, 31);
    auto candidate =
        Resolver::frontmostCandidate(std::vector{entry}, kScreen, std::vector{kScreen}, kOwnProcess);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(*candidate, (Resolver::Candidate{7, 31, QRectF(100, 120, 800, 600), true}));

    // A desktop that cannot give it back: still the target, but nothing is minimised.
    entry.canComeBackFromMinimized = false;
    candidate = Resolver::frontmostCandidate(std::vector{entry}, kScreen, std::vector{kScreen}, kOwnProcess);
    ASSERT_TRUE(candidate);
    EXPECT_FALSE(candidate->mayMinimize);
}

TEST(VacuumTarget, AnEmptyScreenGivesNoTarget)
{
    const auto candidate = Resolver::frontmostCandidate(std::vector{window(1, {0, 0, 800, 600})}, QRectF(),
                                                        std::vector{kScreen}, kOwnProcess);
    EXPECT_FALSE(candidate);
}

} // namespace
} // namespace plumora
