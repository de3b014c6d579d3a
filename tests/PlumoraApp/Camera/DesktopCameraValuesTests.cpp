#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"
#include "PlumoraApp/Camera/DesktopCameraValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora {
namespace {

TEST(DesktopCameraValues, EachStopReasonHasItsSentence)
{
    using Reason = DesktopCameraRecordingStopReason;
    const struct
    {
        Reason reason;
        const char* sentence;
    } rows[] = {
        {Reason::userStop, "Video ready"},
        {Reason::durationLimit, "Video reached the 12-second limit"},
        {Reason::companionLeftDesktop, "Video stopped when the companion left the desktop"},
        {Reason::captureBlocked, "Video stopped because capture is blocked here"},
        {Reason::companionChangedDisplays, "Video stopped when the companion changed displays"},
        {Reason::appInactive, "Video stopped while Fablewisp was inactive"},
        {Reason::macInactive, "Video stopped when the computer went inactive"},
        {Reason::fullscreenTakeover, "Video stopped when a fullscreen window took over"},
        {Reason::macSleep, "Video stopped when the computer went to sleep"},
        {Reason::meeting, "Video stopped for the meeting"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(statusMessage(row.reason), QString::fromUtf8(row.sentence));
}

TEST(DesktopCameraValues, TrackIsForVideoOnlyAndAreasReadBackFromTheirRawValues)
{
    using Area = DesktopCameraCaptureArea;
    using Mode = DesktopCameraCaptureMode;
    EXPECT_FALSE(DesktopCameraValues::isAvailable(Area::trackCompanion, Mode::photo));
    EXPECT_TRUE(DesktopCameraValues::isAvailable(Area::trackCompanion, Mode::video));
    for (const Area area : {Area::fullScreen, Area::smartCrop}) {
        EXPECT_TRUE(DesktopCameraValues::isAvailable(area, Mode::photo));
        EXPECT_TRUE(DesktopCameraValues::isAvailable(area, Mode::video));
    }
    for (const Area area : {Area::fullScreen, Area::smartCrop, Area::trackCompanion})
        EXPECT_EQ(DesktopCameraValues::captureArea(DesktopCameraValues::rawValue(area)), area);
    EXPECT_EQ(DesktopCameraValues::captureArea(QStringLiteral("track")), std::nullopt);
}

TEST(DesktopCameraTrim, HandlesStayInsideTheClipAndKeepTheMinimumSpan)
{
    const struct
    {
        const char* name;
        double duration;
        double start, end;
        std::optional<double> newStart, newEnd;
        double wantStart, wantEnd;
    } rows[] = {
        {"a 12 s clip keeps at least 0.75 s", 12, 0, 1, std::nullopt, 0.01, 0, 0.0625},
        {"the end dragged to 0 keeps the minimum span from the start", 12, 0, 1, std::nullopt, 0.0, 0,
         0.0625},
        {"the start dragged past the end stops the minimum span before it", 12, 0.2, 0.4, 0.99, std::nullopt,
         0.3375, 0.4},
        {"the start dragged to the end of the clip stays the span before 1", 12, 0.2, 1, 1.0, std::nullopt,
         0.9375, 1},
        {"a 0.5 s clip is always the whole clip", 0.5, 0, 1, 0.3, std::nullopt, 0, 1},
        {"values outside 0...1 are clamped first", 10, 0.2, 0.8, -3.0, 7.0, 0, 1},
        {"an absent handle keeps its value", 10, 0.2, 0.8, std::nullopt, 0.5, 0.2, 0.5},
    };
    for (const auto& row : rows) {
        const DesktopCameraVideoTrimState state{row.start, row.end, row.duration};
        const DesktopCameraVideoTrimState moved = state.moved(row.newStart, row.newEnd);
        EXPECT_NEAR(moved.startFraction, row.wantStart, 1e-9) << row.name;
        EXPECT_NEAR(moved.endFraction, row.wantEnd, 1e-9) << row.name;
        EXPECT_EQ(moved.durationSeconds, row.duration) << row.name;
    }
    EXPECT_DOUBLE_EQ(DesktopCameraVideoTrimState::minimumSpan(12), 0.0625);
    EXPECT_TRUE((DesktopCameraVideoTrimState{0.0004, 1, 12}.coversWholeClip()));
    EXPECT_FALSE((DesktopCameraVideoTrimState{0.001, 1, 12}.coversWholeClip()));
}

TEST(DesktopCameraCropGeometry, ClampMovesWithoutResizing)
{
    using DesktopCameraCropGeometry::clampedRect;
    const QRectF bounds(0, 0, 1000, 800);
    const struct
    {
        const char* name;
        QRectF rect;
        QRectF want;
    } rows[] = {
        {"inside stays", {100, 100, 200, 200}, {100, 100, 200, 200}},
        {"40 past the left edge moves right by 40", {-40, 100, 200, 200}, {0, 100, 200, 200}},
        {"past the bottom right moves back", {900, 700, 200, 200}, {800, 600, 200, 200}},
        {"wider than the bounds sits flush right", {-100, 0, 1200, 100}, {-200, 0, 1200, 100}},
        {"a negative width is standardised first", {100, 0, -50, 20}, {50, 0, 50, 20}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(clampedRect(row.rect, bounds), row.want) << row.name;
}

TEST(DesktopCameraCropGeometry, CornerResizeKeepsTheMinimumSideUntilTheStageEdge)
{
    using Corner = DesktopCameraCropCorner;
    using DesktopCameraCropGeometry::resizedFrame;
    const QRectF stage(0, 0, 1000, 800);
    const QRectF start(300, 300, 360, 360);
    const struct
    {
        const char* name;
        Corner corner;
        QPointF drag;
        QRectF want;
    } rows[] = {
        {"top-left dragged right past the width leaves 160, right edge kept",
         Corner::topLeft,
         {400, 0},
         {500, 300, 160, 360}},
        {"bottom-right far past the stage stops at both edges",
         Corner::bottomRight,
         {5000, 5000},
         {300, 300, 700, 500}},
        {"top-right moves only the top and right edges", Corner::topRight, {20, -30}, {300, 270, 380, 390}},
        {"bottom-left up past the top edge leaves 160",
         Corner::bottomLeft,
         {-10, -400},
         {290, 300, 370, 160}},
        {"top-left past the stage corner stops at 0", Corner::topLeft, {-900, -900}, {0, 0, 660, 660}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(resizedFrame(start, row.corner, row.drag, stage), row.want) << row.name;
    // The stage edge wins over the minimum side.
    EXPECT_EQ(resizedFrame(QRectF(900, 0, 100, 100), Corner::bottomRight, {50, 0}, stage),
              QRectF(900, 0, 100, 160));
}

TEST(DesktopCameraCropGeometry, TheStoredFrameFollowsTheCompanionAndStaysOnStage)
{
    const QSizeF stage(1000, 800);
    const QRectF companion(450, 500, 100, 200);
    EXPECT_EQ(DesktopCameraCropGeometry::cropFrame(companion, {0, 0}, {360, 360}, stage),
              QRectF(320, 420, 360, 360));
    // Near the bottom edge the square is pushed up, not cut.
    EXPECT_EQ(DesktopCameraCropGeometry::cropFrame(QRectF(0, 700, 100, 100), {0, 0}, {360, 360}, stage),
              QRectF(0, 440, 360, 360));
    EXPECT_EQ(
        DesktopCameraCropGeometry::movedFrame(QRectF(320, 420, 360, 360), {5000, 0}, QRectF({0, 0}, stage)),
        QRectF(640, 420, 360, 360));
    EXPECT_EQ(DesktopCameraCropGeometry::storedOffset(QRectF(320, 420, 360, 360), companion.center()),
              QSizeF(0, 0));
    EXPECT_EQ(DesktopCameraCropGeometry::trackingSquare(companion, stage), QRectF(320, 420, 360, 360));
}

} // namespace
} // namespace plumora
