#pragma once

#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/BrowserAwarenessEngine.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <optional>
#include <vector>

namespace plumora {

// The accessibility and window-list transports of a browser capture.
namespace BrowserAccessibilityCapture {

constexpr std::size_t walkLimit = 400;
constexpr int walkExpandedDepth = 11;

// The title and the document address of the browser's windows; where they leave a gap, the
// browser family's adapter looks for the web area and the address field. Nothing when
// accessibility is off.
std::optional<AccessibilityBrowserContext> activeWindowContext(AccessibilityTree& tree,
                                                               const BrowserApplication& application);
// Breadth first, each element once, at most 400 and down to depth 12.
std::vector<AccessibleElementPtr> descendantElements(const AccessibleElementPtr& root);
// The address of the page a window shows: the first web document below it on screen. The
// window's own document is the browser's user interface (Firefox's
// chrome://browser/content/browser.xhtml), and the other tabs' pages are in the tree, hidden.
std::optional<QString> shownPageAddress(const AccessibleElementPtr& window);
// A text field or editable combo box whose texts speak of an address (and search), or a URL.
bool isChromiumAddressField(const AccessibleElement& element);
std::optional<AccessibilityBrowserContext>
chromiumAdapterContext(const std::vector<AccessibleElementPtr>& windows);
std::optional<AccessibilityBrowserContext>
firefoxAdapterContext(const std::vector<AccessibleElementPtr>& windows);

// The untrimmed title of the process's frontmost ordinary window that has a non-blank one.
std::optional<QString> windowServerFrontWindowTitle(const std::vector<WindowListEntry>& frontToBack,
                                                    std::int32_t processIdentifier);

} // namespace BrowserAccessibilityCapture

// The provider of a platform: its transports over the accessibility tree (used from within the
// access's work only) and the published window list, the scripted one unavailable.
BrowserTabSnapshotProvider makeBrowserTabSnapshotProvider(std::shared_ptr<AccessibilityTree*> treeInWork,
                                                          const WindowListSource& windows);

// An awareness engine whose captures run as work of `access`.
std::unique_ptr<BrowserAwarenessEngine> makeBrowserAwarenessEngine(AccessibilityAccess& access,
                                                                   const WindowListSource& windows,
                                                                   Clock& clock, int missThreshold = 3);

} // namespace plumora
