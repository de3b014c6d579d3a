#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QFont>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kStatusLineView(QStringLiteral("qrc:/qt/qml/Plumora/Settings/StatusLine.qml"));

TEST(StatusLineView, ShowsTheStatusLineAndFollowsIt)
{
    AppStatusModel status(nullptr);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kStatusLineView, {{"status", QVariant::fromValue(&status)}}, {320, 60}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("statusText", "text"), QVariant("Bootstrapping Fablewisp..."));

    status.setStatusMessage(QStringLiteral("Loaded 2 companion pack(s)"));
    EXPECT_EQ(view.property("statusText", "text"), QVariant("Loaded 2 companion pack(s)"));
}

// The keyring's notice is longer than the panel is wide: it stays one line, so the page below does
// not move, and ends after a whole word; a screen reader and the tooltip get the whole of it.
TEST(StatusLineView, ALongLineEndsAtAWordAndIsReadWhole)
{
    AppStatusModel status(nullptr);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kStatusLineView, {{"status", QVariant::fromValue(&status)}}, {320, 120}));
    const QString notice = QStringLiteral("No keyring is available, so Fablewisp keeps your sign-in and "
                                          "chat key in a file protected by file permissions only.");
    QQuickItem* line = view.findItem("statusText");
    ASSERT_NE(line, nullptr);
    status.setStatusMessage(QStringLiteral("Loaded 2 companion pack(s)"));
    view.settle();
    const double oneLine = line->height();
    status.setStatusMessage(notice);
    view.settle();

    const QString shown = line->property("text").toString();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(notice.startsWith(shown.chopped(1) + u' ')) << "cut inside a word: " << shown.toStdString();
    EXPECT_EQ(line->property("lineCount").toInt(), 1);
    EXPECT_EQ(line->height(), oneLine) << "the line grew and moved what lies below it";
    EXPECT_LE(line->property("contentWidth").toDouble(), 320);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), notice);
    EXPECT_EQ(accessible->text(QAccessible::Description), notice);
    EXPECT_EQ(view.property("statusToolTip", "text").toString(), notice);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(StatusLineView, DrawsInTheApplicationsTypeface)
{
    AppStatusModel status(nullptr);
    status.setDiagnosticsRecoveryMessage(QStringLiteral("Recovered."));
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kStatusLineView, {{"status", QVariant::fromValue(&status)}}, {320, 80}));
    for (const char* line : {"statusText", "recoveryText", "desktopNoticeText"}) {
        const QFont font = view.property(line, "font").value<QFont>();
        EXPECT_EQ(font.family(), QString::fromLatin1(PlumoraTypography::familyName)) << line;
        EXPECT_EQ(font.pixelSize(), std::string(line) == "statusText" ? 12 : 11) << line;
    }
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(StatusLineView, ShowsTheRecoveryNoticeOnlyWhileThereIsOne)
{
    AppStatusModel status(nullptr);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kStatusLineView, {{"status", QVariant::fromValue(&status)}}, {320, 80}));
    EXPECT_EQ(view.property("recoveryText", "visible"), QVariant(false));

    status.setDiagnosticsRecoveryMessage(
        QStringLiteral("Fablewisp couldn't prepare the diagnostics folder."));
    EXPECT_EQ(view.property("recoveryText", "visible"), QVariant(true));
    EXPECT_EQ(view.property("recoveryText", "text"),
              QVariant("Fablewisp couldn't prepare the diagnostics folder."));

    status.setDiagnosticsRecoveryMessage(std::nullopt);
    EXPECT_EQ(view.property("recoveryText", "visible"), QVariant(false));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(StatusLineView, ShowsWhatTheDesktopLacksUntilItHasIt)
{
    AppStatusModel status(nullptr);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kStatusLineView, {{"status", QVariant::fromValue(&status)}}, {320, 120}));
    EXPECT_EQ(view.property("desktopNoticeText", "visible"), QVariant(false));

    const QString notice = QStringLiteral("No compositing manager is running. Install picom.");
    status.setDesktopNotice(notice);
    EXPECT_EQ(view.property("desktopNoticeText", "visible"), QVariant(true));
    EXPECT_EQ(view.property("desktopNoticeText", "text"), QVariant(notice));
    // A later action's line does not push the notice away.
    status.setStatusMessage(QStringLiteral("Signed in"));
    EXPECT_EQ(view.property("desktopNoticeText", "visible"), QVariant(true));

    status.setDesktopNotice(std::nullopt);
    EXPECT_EQ(view.property("desktopNoticeText", "visible"), QVariant(false));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
