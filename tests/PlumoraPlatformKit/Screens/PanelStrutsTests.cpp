#include "PlumoraPlatformKit/Screens/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/Screens/PanelStruts.h"

#include <gmock/gmock.h>

#include <vector>

namespace plumora {

void PrintTo(const EdgeInsets& insets, std::ostream* out)
{
    *out << "{left " << insets.left << ", right " << insets.right << ", top " << insets.top << ", bottom "
         << insets.bottom << "}";
}

namespace {

PanelStrut bottomPanel(int height, int startX, int endX)
{
    PanelStrut strut;
    strut.bottom = height;
    strut.bottomStartX = startX;
    strut.bottomEndX = endX;
    return strut;
}

PanelStrut topPanel(int height, int startX, int endX)
{
    PanelStrut strut;
    strut.top = height;
    strut.topStartX = startX;
    strut.topEndX = endX;
    return strut;
}

PanelStrut leftPanel(int width, int startY, int endY)
{
    PanelStrut strut;
    strut.left = width;
    strut.leftStartY = startY;
    strut.leftEndY = endY;
    return strut;
}

PanelStrut rightPanel(int width, int startY, int endY)
{
    PanelStrut strut;
    strut.right = width;
    strut.rightStartY = startY;
    strut.rightEndY = endY;
    return strut;
}

struct StrutCase
{
    const char* what;
    QRect screen;
    QSize root;
    std::vector<PanelStrut> struts;
    std::optional<QRect> workArea;
    EdgeInsets expected;
};

// Two monitors side by side: a 1920x1080 one at the left and a 2560x1440 one at the right, so
// the root window is 4480x1440 and the left monitor's bottom edge is 360 above the root's.
const QRect leftMonitor(0, 0, 1920, 1080);
const QRect rightMonitor(1920, 0, 2560, 1440);
const QSize twoMonitors(4480, 1440);
const QRect single(0, 0, 1280, 800);
const QSize singleRoot(1280, 800);

TEST(PanelStruts, ReservedEdgesOfAScreen)
{
    // clang-format off
    const StrutCase cases[] = {
        {"no panels", single, singleRoot, {}, std::nullopt, {}},
        {"bottom panel", single, singleRoot, {bottomPanel(48, 0, 1279)}, std::nullopt, {.bottom = 48}},
        {"top and left panels", single, singleRoot, {topPanel(28, 0, 1279), leftPanel(64, 28, 799)}, std::nullopt,
         {.left = 64, .top = 28}},
        {"the widest of two panels on one edge counts", single, singleRoot,
         {topPanel(28, 0, 1279), topPanel(40, 100, 300)}, std::nullopt, {.top = 40}},
        {"full-edge strut", single, singleRoot, {PanelStrut::fullEdges(0, 32, 0, 0, singleRoot)}, std::nullopt,
         {.right = 32}},
        {"top panel on the right monitor only: left monitor", leftMonitor, twoMonitors,
         {topPanel(30, 1920, 4479)}, std::nullopt, {}},
        {"top panel on the right monitor only: right monitor", rightMonitor, twoMonitors,
         {topPanel(30, 1920, 4479)}, std::nullopt, {.top = 30}},
        {"bottom strut of the shorter left monitor counts from the root's bottom", leftMonitor, twoMonitors,
         {bottomPanel(360 + 48, 0, 1919)}, std::nullopt, {.bottom = 48}},
        {"that strut stops short of the right monitor", rightMonitor, twoMonitors, {bottomPanel(408, 0, 1919)},
         std::nullopt, {}},
        {"right panel on the right monitor", rightMonitor, twoMonitors, {rightPanel(72, 0, 1439)}, std::nullopt,
         {.right = 72}},
        {"right panel stretch below the left monitor", leftMonitor, twoMonitors, {rightPanel(72, 1100, 1439)},
         std::nullopt, {}},
        {"work area alone", single, singleRoot, {}, QRect(0, 27, 1280, 773), {.top = 27}},
        {"struts are preferred to the work area", single, singleRoot, {bottomPanel(48, 0, 1279)},
         QRect(0, 27, 1280, 725), {.bottom = 48}},
        {"a shorter monitor's panel does not cut the taller one through the work area", rightMonitor,
         twoMonitors, {bottomPanel(408, 0, 1919)}, QRect(0, 0, 4480, 1032), {}},
        {"work area alone, cut by a panel on a shorter monitor", leftMonitor, twoMonitors, {},
         QRect(0, 0, 4480, 1032), {.bottom = 48}},
        {"work area of another monitor is ignored", leftMonitor, twoMonitors, {}, QRect(1920, 30, 2560, 1410), {}},
        {"strut wider than the screen is clamped", single, singleRoot, {leftPanel(5000, 0, 799)}, std::nullopt,
         {.left = 1280}},
        {"inverted stretch is ignored", single, singleRoot, {bottomPanel(48, 1279, 0)}, std::nullopt, {}},
        {"negative strut is ignored", single, singleRoot, {bottomPanel(-48, 0, 1279)}, std::nullopt, {}},
        {"a bar whose stretch ends one past the screen, as i3bar's does", single, singleRoot,
         {bottomPanel(21, 0, 1280)}, std::nullopt, {.bottom = 21}},
    };
    // clang-format on
    for (const StrutCase& c : cases)
        EXPECT_EQ(reservedEdges(c.screen, c.root, c.struts, c.workArea), c.expected) << c.what;
}

TEST(PanelStruts, BottomPanelSpanOnAScreen)
{
    using Span = std::optional<std::pair<int, int>>;
    struct SpanCase
    {
        const char* what;
        QRect screen;
        QSize root;
        std::vector<PanelStrut> struts;
        Span expected;
    };
    // clang-format off
    const SpanCase cases[] = {
        {"no panels", single, singleRoot, {}, std::nullopt},
        {"a top panel is not a bottom panel", single, singleRoot, {topPanel(28, 0, 1279)}, std::nullopt},
        {"a centred dock", single, singleRoot, {bottomPanel(64, 340, 939)}, Span({340, 940})},
        {"the panel reserving most of the edge wins", single, singleRoot,
         {bottomPanel(30, 0, 1279), bottomPanel(64, 340, 939)}, Span({340, 940})},
        {"measured from the screen's own left edge", rightMonitor, twoMonitors, {bottomPanel(64, 2920, 3479)},
         Span({1000, 1560})},
        {"clipped to the screen", rightMonitor, twoMonitors, {bottomPanel(64, 1800, 2119)}, Span({0, 200})},
        {"a panel on another screen", leftMonitor, twoMonitors, {bottomPanel(64, 2920, 3479)}, std::nullopt},
        {"a stretch ending one past the screen stops at its edge", single, singleRoot,
         {bottomPanel(21, 0, 1280)}, Span({0, 1280})},
    };
    // clang-format on
    for (const SpanCase& c : cases)
        EXPECT_EQ(bottomPanelSpan(c.screen, c.root, c.struts), c.expected) << c.what;
}

TEST(PanelStruts, InsetRectNeverTurnsNegative)
{
    EXPECT_EQ(insetRect(QRectF(0, 0, 1280, 800), EdgeInsets{.top = 28, .bottom = 48}),
              QRectF(0, 28, 1280, 724));
    EXPECT_EQ(insetRect(QRectF(100, 0, 100, 100), EdgeInsets{.left = 80, .right = 80}),
              QRectF(180, 0, 0, 100));
}

TEST(DesktopScreenProvider, TellsBuiltInPanelsByTheirConnectorName)
{
    const struct
    {
        const char* name;
        bool builtIn;
    } cases[] = {
        {"eDP-1", true},   {"eDP1", true},  {"LVDS-1", true}, {"lvds1", true},      {"DSI-1", true},
        {"HDMI-1", false}, {"DP-2", false}, {"", false},      {"Virtual-1", false}, {"xeDP", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScreenProvider::isBuiltInConnectorName(c.name), c.builtIn) << c.name;
}

} // namespace
} // namespace plumora
