// Meeting presence on the real desktop: a browser window showing a Meet call whose process
// records sound sends the companion into the top panel; the call's end brings it back down. A call
// that begins while the person frames a shot with the camera leaves the companion where it is.

#include "Journeys/Journey.h"
#include "Journeys/OtherProgramWindow.h"
#include "Journeys/RadialMenuHands.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace plumora::testing {
namespace {

// Google Chrome as its Linux package names its windows.
const WindowClass chrome{"google-chrome", "Google-chrome"};
const QByteArray meetTitle = "Meet – abc-defg-hij - Google Chrome";

class MeetingJourney : public Journey
{
protected:
    // The program knows Chrome by the desktop entry its package installs; the journeys' machine
    // has no browser, so the home gets the entry before the program first reads the entries.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        if (QStandardPaths::findExecutable(QStringLiteral("pacat")).isEmpty())
            GTEST_SKIP() << "pacat is not installed";
        const QString applications =
            QDir::cleanPath(applicationSupport() + QStringLiteral("/../applications"));
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/google-chrome.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write("[Desktop Entry]\n"
                    "Name=Google Chrome\n"
                    "Exec=/usr/bin/google-chrome-stable %U\n"
                    "StartupWMClass=Google-chrome\n"
                    "Type=Application\n"
                    "Categories=Network;WebBrowser;\n");
        ASSERT_TRUE(entry.flush());
    }

    void TearDown() override
    {
        stopMicrophone();
        Journey::TearDown();
    }

    // The call's microphone: a recording stream on the journey's sound server, named as
    // Chrome's audio process names it.
    void startMicrophone()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), m_desktop->soundServerAddress());
        environment.insert(
            QStringLiteral("PULSE_PROP"),
            QStringLiteral("application.name=Chrome application.process.binary=google-chrome"));
        m_microphone.setProcessEnvironment(environment);
        m_microphone.setStandardOutputFile(QProcess::nullDevice());
        m_microphone.start(QStringLiteral("pacat"), {QStringLiteral("--record"), QStringLiteral("--raw")});
        ASSERT_TRUE(m_microphone.waitForStarted());
    }

    void stopMicrophone()
    {
        if (m_microphone.state() == QProcess::NotRunning)
            return;
        m_microphone.terminate();
        if (!m_microphone.waitForFinished(5000)) {
            m_microphone.kill();
            m_microphone.waitForFinished();
        }
    }

    // No figure below the top panel's band, the call's window and its frame aside.
    bool figureOffTheDesktop(const ScreenWindow& call)
    {
        const QSize size = m_screen->size();
        const int top = topPanelBand().bottom() + 1;
        const QRect framed = call.geometry.adjusted(-30, -40, 30, 30);
        const QRect leftOfCall(0, top, std::max(0, framed.left()), size.height() - top);
        const QRect belowCall(0, framed.bottom() + 1, size.width(),
                              std::max(0, size.height() - framed.bottom() - 1));
        int pixels = 0;
        for (const QRect& area : {leftOfCall, belowCall})
            if (!area.isEmpty())
                pixels += figurePixelsIn(area);
        return pixels < 300;
    }

    // The call's window, mapped, in a corner away from the figure.
    std::unique_ptr<OtherProgramWindow> joinTheCall(const QRect& figure)
    {
        startMicrophone();
        auto call = std::make_unique<OtherProgramWindow>(
            m_desktop->displayName(), meetTitle, cornerAwayFrom(figure, m_screen->size(), QSize(360, 240)),
            qRgb(32, 33, 36), chrome);
        call->announceProcess(std::uint32_t(m_microphone.processId()));
        return call;
    }

    QProcess m_microphone;
};

TEST_F(MeetingJourney, AMeetCallSendsTheCompanionToTheTopPanelUntilItEnds)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(waitForFigureBelowTopPanel()) << "the companion is not on the desktop to begin with";
    const QRect before = settledFigure();

    auto call = std::unique_ptr<OtherProgramWindow>();
    {
        Step joining(*this);
        ASSERT_NO_FATAL_FAILURE(call = joinTheCall(before));
        const auto shown = shownWindow(*call);
        ASSERT_TRUE(shown) << "the call's window did not map";
        ASSERT_TRUE(waitForEventWith(QStringLiteral("meeting_retreat_fired"), "platform", "googleMeet"))
            << "joining the call did not send the companion away";
        // Halfway up it already shows in the band; a call that ends before it has settled there
        // finds its move still running, which a restore leaves alone.
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
            << "the companion did not settle into the top panel";
        EXPECT_TRUE(
            waitUntil([&] { return companionPixelsIn(topPanelBand()) >= 300 && figureOffTheDesktop(*shown); },
                      stepTimeout))
            << "the companion is not in the top panel during the call";
        screenshot(QStringLiteral("meeting-in-top-panel"));
    }
    {
        Step leaving(*this);
        call.reset();
        stopMicrophone();
        ASSERT_TRUE(waitForEventWith(QStringLiteral("meeting_retreat_restored"), "placement", "desktop"))
            << "leaving the call did not bring the companion back";
    }
    ASSERT_TRUE(waitForFigureBelowTopPanel()) << "the companion did not come back down";
    // The float down from the top panel pauses on its way: a still figure may not have landed yet.
    QRect after;
    EXPECT_TRUE(waitUntil(
        [&] {
            after = settledFigure();
            return std::abs(after.center().y() - before.center().y()) < 60;
        },
        stepTimeout))
        << "the companion came back at another height: " << before.center().y() << " then "
        << after.center().y();
}

using MeetingWithTheCameraJourney = RadialMenuHands<MeetingJourney>;

TEST_F(MeetingWithTheCameraJourney, ACallThatBeginsWhileTheCameraFramesAShotLeavesTheCompanionThere)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(waitForFigureBelowTopPanel()) << "the companion is not on the desktop to begin with";
    const QRect figure = settledFigure();
    std::vector<QRect> buttons = openTheMenu();
    // A click the busy desktop took for something else: a person clicks the figure again.
    if (buttons.empty())
        buttons = openTheMenu();
    ASSERT_EQ(buttons.size(), 5u);
    clickButton(buttons[camera]);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Frame your shot")))
        << "the camera button opened no camera";

    Step joining(*this);
    std::unique_ptr<OtherProgramWindow> call;
    ASSERT_NO_FATAL_FAILURE(call = joinTheCall(figure));
    ASSERT_TRUE(shownWindow(*call)) << "the call's window did not map";
    EXPECT_TRUE(waitForEventWith(QStringLiteral("meeting_retreat_skipped"), "reason", "camera"))
        << "the meeting did not wait for the camera";
    EXPECT_FALSE(launchJournalHas(QStringLiteral("meeting"), QStringLiteral("meeting_retreat_fired")))
        << "the companion left for the top panel while the camera framed it";
    screenshot(QStringLiteral("meeting-during-camera"));
}

} // namespace
} // namespace plumora::testing
