#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using namespace BrowserAccessibilityCapture;
using Element = std::shared_ptr<SimAccessibleElement>;

constexpr std::int32_t chromePid = 4200;
constexpr std::int32_t firefoxPid = 4100;

const BrowserApplication chrome{QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"), chromePid};
const BrowserApplication firefox{QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"), firefoxPid};

Element node(AccessibleRole role, std::optional<QString> name = std::nullopt)
{
    return SimAccessibleElement::make(role, std::move(name));
}

class BrowserAccessibility : public ::testing::Test
{
protected:
    // An application element without a name, so the windows answer for the title.
    Element browser(std::int32_t pid)
    {
        auto application = tree.addApplication(pid, QString());
        application->setName(std::nullopt);
        return application;
    }

    SimAccessibilityTree tree;
};

TEST_F(BrowserAccessibility, AccessibilityOffReadsNothing)
{
    browser(chromePid)->add(node(AccessibleRole::window, QStringLiteral("News - Google Chrome")));
    tree.setEnabled(false);
    EXPECT_FALSE(activeWindowContext(tree, chrome));
}

// A page on screen, as a browser's content area holds it.
Element shownPage(const QString& title, const QString& address)
{
    auto page = node(AccessibleRole::webArea, title);
    page->setDocumentAddress(address).setState(AccessibleState::showing);
    return page;
}

TEST_F(BrowserAccessibility, TheActiveWindowAnswersBeforeTheOthers)
{
    auto application = browser(chromePid);
    application->add(node(AccessibleRole::window, QStringLiteral("Background - Google Chrome")))
        ->add(shownPage(QStringLiteral("Background"), QStringLiteral("https://back.org")));
    application->add(node(AccessibleRole::window, QStringLiteral("Front - Google Chrome")))
        ->setState(AccessibleState::active);
    const auto context = activeWindowContext(tree, chrome);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->title, "Front - Google Chrome");
    EXPECT_EQ(context->urlString, "https://back.org"); // later candidates are asked for the document only
    EXPECT_EQ(context->titleSource, BrowserTabMetadataSource::accessibilityWindowTitle);
}

// Firefox: the window's own document is its user interface, and every tab's page is in the tree.
TEST_F(BrowserAccessibility, TheAddressIsThePageOnScreenNotTheWindowsOwnDocumentNorAHiddenTab)
{
    auto window =
        browser(firefoxPid)->add(node(AccessibleRole::window, QStringLiteral("Tides — Mozilla Firefox")));
    window->setDocumentAddress(QStringLiteral("chrome://browser/content/browser.xhtml"))
        .setState(AccessibleState::active);
    auto panels = window->add(node(AccessibleRole::other));
    panels->add(node(AccessibleRole::other))
        ->add(node(AccessibleRole::webArea, QStringLiteral("New Tab")))
        ->setDocumentAddress(QStringLiteral("about:newtab"));
    auto page = panels->add(node(AccessibleRole::other))
                    ->add(shownPage(QStringLiteral("Tides"), QStringLiteral("http://tides.example/lowmoor")));
    // A frame inside the page is a document of its own.
    page->add(shownPage(QStringLiteral("Advert"), QStringLiteral("https://ads.example/")));
    const auto context = activeWindowContext(tree, firefox);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->title, "Tides — Mozilla Firefox");
    EXPECT_EQ(context->urlString, "http://tides.example/lowmoor");
    EXPECT_EQ(context->urlSource, BrowserTabMetadataSource::accessibilityWindowTitle);
}

// Chromium's address field leaves out the scheme; the page's own document does not.
TEST_F(BrowserAccessibility, ThePagesDocumentComesBeforeTheAddressFieldsText)
{
    auto window = browser(chromePid)->add(node(AccessibleRole::window, QStringLiteral("Tides - Chromium")));
    window->add(node(AccessibleRole::textField, QStringLiteral("Address and search bar")))
        ->setTextValue(QStringLiteral("tides.example/lowmoor"));
    window->add(node(AccessibleRole::other))
        ->add(shownPage(QStringLiteral("Tides"), QStringLiteral("http://tides.example/lowmoor")));
    const auto context = activeWindowContext(tree, chrome);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->urlString, "http://tides.example/lowmoor");
}

TEST_F(BrowserAccessibility, FirefoxAdapterNeverTakesTheWindowsOwnDocument)
{
    auto window = browser(firefoxPid)->add(node(AccessibleRole::window));
    window->setDocumentAddress(QStringLiteral("chrome://browser/content/browser.xhtml"));
    window->add(node(AccessibleRole::other))->add(node(AccessibleRole::webArea, QStringLiteral("Tides")));
    const auto adapted = firefoxAdapterContext({window});
    ASSERT_TRUE(adapted);
    EXPECT_EQ(adapted->title, "Tides");
    EXPECT_FALSE(adapted->urlString);
}

TEST_F(BrowserAccessibility, ChromiumAdapterFindsTheWebAreaAndTheAddressField)
{
    auto window =
        browser(chromePid)->add(node(AccessibleRole::window, QStringLiteral("Mail - Google Chrome")));
    auto toolbar = window->add(node(AccessibleRole::other));
    toolbar->add(node(AccessibleRole::textField, QStringLiteral("Search the web")))
        ->setTextValue(QStringLiteral("https://wrong.org"));
    toolbar->add(node(AccessibleRole::textField, QStringLiteral("Address and search bar")))
        ->setTextValue(QStringLiteral("mail.example.org/inbox"));
    window->add(node(AccessibleRole::webArea, QStringLiteral("Inbox")));
    const auto context = activeWindowContext(tree, chrome);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->title, "Mail - Google Chrome");
    EXPECT_EQ(context->urlString, "https://mail.example.org/inbox");
    EXPECT_EQ(context->titleSource, BrowserTabMetadataSource::accessibilityWindowTitle);
    EXPECT_EQ(context->urlSource, BrowserTabMetadataSource::browserUIAdapter);
}

TEST_F(BrowserAccessibility, AnAddressFieldHoldingSearchWordsFallsBackToItsDocument)
{
    auto window = browser(chromePid)->add(node(AccessibleRole::window));
    window->add(node(AccessibleRole::comboBox, QStringLiteral("URL")))
        ->setTextValue(QStringLiteral("weather tomorrow"))
        .setDocumentAddress(QStringLiteral("https://weather.org"));
    window->add(node(AccessibleRole::webArea, QStringLiteral("   ")));
    const auto adapted = chromiumAdapterContext({window});
    ASSERT_TRUE(adapted);
    EXPECT_FALSE(adapted->title); // a blank web area names nothing
    EXPECT_EQ(adapted->urlString, "https://weather.org");
}

TEST(ChromiumAddressField, IsRecognisedByItsTexts)
{
    const auto field = [](AccessibleRole role, QString name,
                          std::optional<QString> description = std::nullopt) {
        auto element = node(role, std::move(name));
        element->setDescription(std::move(description));
        return isChromiumAddressField(*element);
    };
    EXPECT_TRUE(field(AccessibleRole::textField, QStringLiteral("ADDRESS and Search bar")));
    EXPECT_TRUE(field(AccessibleRole::comboBox, QString(), QStringLiteral("Enter a URL")));
    EXPECT_TRUE(field(AccessibleRole::textField, QStringLiteral("Search or enter address")));
    EXPECT_FALSE(field(AccessibleRole::textField, QStringLiteral("Search tabs")));
    EXPECT_FALSE(field(AccessibleRole::button, QStringLiteral("Address and search bar")));
}

TEST_F(BrowserAccessibility, FirefoxAdapterTakesTheWebAreaAndItsDocument)
{
    auto window = browser(firefoxPid)->add(node(AccessibleRole::window));
    window->add(node(AccessibleRole::other))
        ->add(node(AccessibleRole::webArea, QStringLiteral(" Weather ")))
        ->setDocumentAddress(QStringLiteral("https://weather.org/today"));
    const auto context = activeWindowContext(tree, firefox);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->title, "Weather");
    EXPECT_EQ(context->urlString, "https://weather.org/today");
    EXPECT_EQ(context->titleSource, BrowserTabMetadataSource::browserUIAdapter);
}

TEST(DescendantWalk, StopsAt400ElementsAndBelowDepth12)
{
    auto root = node(AccessibleRole::window);
    auto parent = root;
    for (int depth = 1; depth <= 20; ++depth)
        parent = parent->add(node(AccessibleRole::other, QString::number(depth)));
    const auto deep = descendantElements(root);
    ASSERT_EQ(deep.size(), 13u);
    EXPECT_EQ(deep.back()->name(), "12");

    auto wide = node(AccessibleRole::window);
    for (int index = 0; index < 1000; ++index)
        wide->add(node(AccessibleRole::button));
    EXPECT_EQ(descendantElements(wide).size(), 400u);
}

TEST(DescendantWalk, ListsAnElementReachedTwiceOnce)
{
    auto root = node(AccessibleRole::window);
    auto shared = node(AccessibleRole::button);
    root->add(node(AccessibleRole::other))->add(shared);
    root->add(node(AccessibleRole::other))->add(shared);
    EXPECT_EQ(descendantElements(root).size(), 4u);
}

TEST(WindowServerTitle, IsTheFrontOrdinaryWindowOfTheProcessWithATitle)
{
    const auto entry = [](std::int32_t pid, QString title, bool ordinary = true) {
        WindowListEntry window;
        window.ownerProcessID = pid;
        window.title = std::move(title);
        window.isOrdinary = ordinary;
        return window;
    };
    EXPECT_EQ(windowServerFrontWindowTitle(
                  {entry(1, QStringLiteral("other")), entry(7, QStringLiteral("menu"), false),
                   entry(7, QStringLiteral("  ")), entry(7, QStringLiteral(" Page - Vivaldi"))},
                  7),
              " Page - Vivaldi");
    EXPECT_FALSE(windowServerFrontWindowTitle({entry(7, QString())}, 7));
}

class BrowserCaptureOverTheTree : public testing::VirtualClockTest
{
protected:
    SimAccessibilityTree tree;
    InlineAccessibilityAccess access{tree};
    SimWindowListSource windows;
};

TEST_F(BrowserCaptureOverTheTree, RanksTheLinuxTransportsIntoOneTab)
{
    // The engine asks whether the process still runs, so the browser is this test program.
    const auto self = std::int32_t(QCoreApplication::applicationPid());
    auto window = tree.addApplication(self, QStringLiteral("Firefox"))->add(node(AccessibleRole::window));
    window->add(node(AccessibleRole::webArea, QStringLiteral("Weather")))
        ->setDocumentAddress(QStringLiteral("https://weather.org"));
    WindowListEntry listed;
    listed.windowID = 5;
    listed.ownerProcessID = self;
    listed.title = QStringLiteral("Weather — Mozilla Firefox");
    windows.setWindows({listed});
    auto engine = makeBrowserAwarenessEngine(access, windows, clock);
    const auto result = QCoro::waitFor(engine->captureDetailedSnapshot(
        {QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"), self, QStringLiteral("  ")}));
    ASSERT_TRUE(result.observation);
    EXPECT_EQ(result.observation->scriptedTransport.status, BrowserAwarenessTransportStatus::skipped);
    // The application element's own name only names the browser.
    EXPECT_EQ(result.observation->accessibilityTransport,
              (BrowserAwarenessTransportDiagnostic{BrowserAwarenessTransportStatus::succeeded,
                                                   QStringLiteral("Browser UI URL captured")}));
    ASSERT_EQ(result.snapshot.browserTabs.size(), 1u);
    EXPECT_EQ(result.snapshot.browserTabs.front().title, "Weather");
    EXPECT_EQ(result.snapshot.browserTabs.front().urlString, "https://weather.org");
    EXPECT_EQ(result.snapshot.browserTabs.front().titleSource, BrowserTabMetadataSource::windowServerTitle);
}

} // namespace
} // namespace plumora
