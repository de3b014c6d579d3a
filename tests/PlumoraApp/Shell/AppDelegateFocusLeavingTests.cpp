#include "LifecycleFakes.h"
#include "ShellHarness.h"

#include "PlumoraApp/Shell/ProgramLeftWatch.h"

#include <QGuiApplication>
#include <QWindow>

#include <gmock/gmock.h>

#include <optional>

namespace plumora::testing {
namespace {

// Qt calls the program inactive whenever none of its windows has had the focus for a moment: as
// the window manager takes it from the overlay before it gives it to the recording bar's window,
// or falls back to no window at all after the program's own dialog closed. While the window
// manager still names one of the program's windows active, the program has not been left; once
// it names another program's window, or none, it has.
class FocusLeavingItsWindows : public ShellTest
{
protected:
    void SetUp() override
    {
        delegate().applicationDidFinishLaunching();
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        recordingBar.create();
        modelParts.calls.clear();
    }

    void qtLosesTheFocusWhileTheWindowManagerNames(std::optional<std::uint32_t> window)
    {
        platform.active = window;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    }
    std::uint32_t ownWindow() const { return std::uint32_t(recordingBar.winId()); }
    qsizetype recordingsStopped() const { return modelParts.calls.count(QStringLiteral("stopRecording")); }

    static constexpr std::uint32_t otherProgramsWindow = 0x4a00007;
    static constexpr Duration look = ProgramLeftWatch::lookAgainWait;
    QWindow recordingBar;
};

TEST_F(FocusLeavingItsWindows, ToOneOfItsOwnKeepsTheRecordingAndComesBackWithoutARefresh)
{
    qtLosesTheFocusWhileTheWindowManagerNames(ownWindow());
    clock.advance(look * 8);
    EXPECT_EQ(recordingsStopped(), 0) << "the focus passing to the program's own window ended the recording";
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    clock.advance(look * 2);
    EXPECT_TRUE(modelParts.calls.isEmpty())
        << "a program never left came back: " << modelParts.calls.join(", ").toStdString();
}

TEST_F(FocusLeavingItsWindows, ToAnotherProgramOrToNoneLeavesAtOnce)
{
    for (const std::optional<std::uint32_t> active :
         {std::optional<std::uint32_t>(otherProgramsWindow), std::optional<std::uint32_t>()}) {
        qtLosesTheFocusWhileTheWindowManagerNames(active);
        EXPECT_EQ(recordingsStopped(), 1);
        EXPECT_EQ(modelParts.calls.count(QStringLiteral("suspendSpeechCapture")), 1);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(modelParts.calls.count(QStringLiteral("resumeSpeechCapture")), 1);
        modelParts.calls.clear();
    }
}

TEST_F(FocusLeavingItsWindows, ToAnotherProgramAfterItsOwnLeavesOnTheNextLookAndOnce)
{
    qtLosesTheFocusWhileTheWindowManagerNames(ownWindow());
    clock.advance(look);
    EXPECT_EQ(recordingsStopped(), 0);
    platform.active = otherProgramsWindow;
    clock.advance(look);
    EXPECT_EQ(recordingsStopped(), 1) << "the person turned to another program and the recording went on";
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    clock.advance(look * 4);
    EXPECT_EQ(recordingsStopped(), 1) << "left once, stopped once";
}

} // namespace
} // namespace plumora::testing
