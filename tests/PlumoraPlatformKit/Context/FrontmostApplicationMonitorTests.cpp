#include "PlumoraPlatformKit/Context/FrontmostApplicationMonitor.h"

#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// A monitor that reports whatever it is told, this program's own process included, as a
// desktop's own notion of the active window would.
class ReportedApplications final : public ApplicationMonitor
{
public:
    std::optional<RunningApplication> frontmost;

    std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
    QList<RunningApplication> runningApplications() const override { return {}; }
};

WindowListEntry windowOf(std::int32_t processId, const QString& application, const QString& title)
{
    WindowListEntry entry;
    entry.windowID = std::uint32_t(processId);
    entry.ownerProcessID = processId;
    entry.ownerApplicationName = application;
    entry.title = title;
    entry.frame = QRectF(0, 0, 1280, 800);
    return entry;
}

TEST(FrontmostApplicationMonitor, OurOwnOverlayInFrontIsNoContext)
{
    const auto ownProcess = std::int32_t(QCoreApplication::applicationPid());
    ReportedApplications applications;
    applications.frontmost =
        RunningApplication{QString(), QStringLiteral("fablewisp"), QStringLiteral("fablewisp"), ownProcess,
                           QStringLiteral("Fablewisp Overlay")};
    SimWindowListSource windows;
    windows.setWindows(
        {windowOf(ownProcess, QStringLiteral("Fablewisp"), QStringLiteral("Fablewisp Overlay")),
         windowOf(4242, QStringLiteral("Notes"), QStringLiteral("Groceries"))});

    const FrontmostApplicationMonitor monitor({.applications = applications, .windows = windows});
    EXPECT_EQ(monitor.currentContext(), FrontmostApplicationContext{QStringLiteral("Unknown App")});
}

} // namespace
} // namespace plumora
