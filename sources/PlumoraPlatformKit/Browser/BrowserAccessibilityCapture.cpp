#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"

#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraPlatformKit/Browser/ScriptedBrowserCapture.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

namespace plumora {

namespace BrowserAccessibilityCapture {

namespace {

void appendCandidate(const AccessibleElementPtr& element, std::vector<AccessibleElementPtr>& candidates)
{
    if (!element)
        return;
    for (const AccessibleElementPtr& candidate : candidates) {
        if (candidate->isSameAs(*element))
            return;
    }
    candidates.push_back(element);
}

template <typename AddressOf>
std::optional<AccessibilityBrowserContext> adapterContext(const std::vector<AccessibleElementPtr>& windows,
                                                          AddressOf addressOf)
{
    for (const AccessibleElementPtr& window : windows) {
        std::optional<QString> title;
        std::optional<QString> address;
        for (const AccessibleElementPtr& element : descendantElements(window)) {
            if (!title && element->role() == AccessibleRole::webArea)
                title = trimmedText(element->name());
            if (!address)
                address = addressOf(*element);
            if (title && address)
                break;
        }
        if (title || address)
            return AccessibilityBrowserContext{title, address, BrowserTabMetadataSource::browserUIAdapter,
                                               BrowserTabMetadataSource::browserUIAdapter};
    }
    return std::nullopt;
}

} // namespace

std::vector<AccessibleElementPtr> descendantElements(const AccessibleElementPtr& root)
{
    return AccessibleElements::boundedDescendants(root, walkLimit, walkExpandedDepth, true);
}

std::optional<QString> shownPageAddress(const AccessibleElementPtr& window)
{
    const AccessibleElementPtr page = window->shownWebDocument();
    return page ? trimmedText(page->documentAddress()) : std::nullopt;
}

bool isChromiumAddressField(const AccessibleElement& element)
{
    const AccessibleRole role = element.role();
    if (role != AccessibleRole::textField && role != AccessibleRole::comboBox)
        return false;
    for (const std::optional<QString>& text : {element.name(), element.description()}) {
        if (!text)
            continue;
        const QString lowered = text->toLower();
        if ((lowered.contains(QStringLiteral("address")) && lowered.contains(QStringLiteral("search"))) ||
            lowered.contains(QStringLiteral("address bar")) ||
            lowered.contains(QStringLiteral("search or enter address")) ||
            lowered.contains(QStringLiteral("url")))
            return true;
    }
    return false;
}

std::optional<AccessibilityBrowserContext>
chromiumAdapterContext(const std::vector<AccessibleElementPtr>& windows)
{
    return adapterContext(windows, [](const AccessibleElement& element) -> std::optional<QString> {
        if (!isChromiumAddressField(element))
            return std::nullopt;
        if (auto address = SupportedBrowsers::normalizedBrowserURLCandidate(element.textValue()))
            return address;
        return SupportedBrowsers::normalizedBrowserURLCandidate(element.documentAddress());
    });
}

std::optional<AccessibilityBrowserContext>
firefoxAdapterContext(const std::vector<AccessibleElementPtr>& windows)
{
    return adapterContext(windows, [](const AccessibleElement& element) -> std::optional<QString> {
        // A window's document is the browser's own user interface, not a page.
        if (element.role() == AccessibleRole::window)
            return std::nullopt;
        return SupportedBrowsers::normalizedBrowserURLCandidate(element.documentAddress());
    });
}

std::optional<AccessibilityBrowserContext> activeWindowContext(AccessibilityTree& tree,
                                                               const BrowserApplication& application)
{
    if (!tree.isEnabled())
        return std::nullopt;
    const AccessibleElementPtr applicationElement = tree.application(application.processIdentifier);
    if (!applicationElement)
        return std::nullopt;

    // The application itself, its active window, then every window. (The element with the
    // keyboard focus would take a walk of the tree to find, so it is not asked first.)
    std::vector<AccessibleElementPtr> candidates;
    appendCandidate(applicationElement, candidates);
    const std::vector<AccessibleElementPtr> windows = AccessibleElements::windows(*applicationElement);
    for (const AccessibleElementPtr& window : windows) {
        if (window->hasState(AccessibleState::active))
            appendCandidate(window, candidates);
    }
    for (const AccessibleElementPtr& window : windows)
        appendCandidate(window, candidates);

    std::optional<QString> title;
    std::optional<QString> document;
    for (const AccessibleElementPtr& candidate : candidates) {
        if (!title)
            title = trimmedText(candidate->name());
        if (!document)
            document = candidate->role() == AccessibleRole::window
                           ? shownPageAddress(candidate)
                           : trimmedText(candidate->documentAddress());
        if (title && document)
            break;
    }
    AccessibilityBrowserContext context{title, document};
    if (application.bundleIdentifier && !(title && document)) {
        std::optional<AccessibilityBrowserContext> adapted;
        switch (SupportedBrowsers::scriptFamily(*application.bundleIdentifier)) {
        case BrowserScriptFamily::chromium:
            adapted = chromiumAdapterContext(candidates);
            break;
        case BrowserScriptFamily::firefox:
            adapted = firefoxAdapterContext(candidates);
            break;
        case BrowserScriptFamily::safari:
        case BrowserScriptFamily::other:
            break;
        }
        if (adapted) {
            if (!context.title) {
                context.title = adapted->title;
                context.titleSource = adapted->titleSource;
            }
            if (!context.urlString) {
                context.urlString = adapted->urlString;
                context.urlSource = adapted->urlSource;
            }
        }
    }
    if (!context.title && !context.urlString)
        return std::nullopt;
    return context;
}

std::optional<QString> windowServerFrontWindowTitle(const std::vector<WindowListEntry>& frontToBack,
                                                    std::int32_t processIdentifier)
{
    for (const WindowListEntry& window : frontToBack) {
        if (window.ownerProcessID != processIdentifier || !window.isOrdinary)
            continue;
        if (!window.title.trimmed().isEmpty())
            return window.title;
    }
    return std::nullopt;
}

} // namespace BrowserAccessibilityCapture

BrowserTabSnapshotProvider makeBrowserTabSnapshotProvider(std::shared_ptr<AccessibilityTree*> treeInWork,
                                                          const WindowListSource& windows)
{
    const WindowListSource* list = &windows;
    return BrowserTabSnapshotProvider{
        [](const QString&) { return ScriptedBrowserCapture::unavailable(); },
        [treeInWork] { return *treeInWork && (*treeInWork)->isEnabled(); },
        [treeInWork](const BrowserApplication& application) -> std::optional<AccessibilityBrowserContext> {
            if (!*treeInWork)
                return std::nullopt;
            return BrowserAccessibilityCapture::activeWindowContext(**treeInWork, application);
        },
        [list](std::int32_t processIdentifier) {
            return BrowserAccessibilityCapture::windowServerFrontWindowTitle(list->publishedWindows(),
                                                                             processIdentifier);
        }};
}

std::unique_ptr<BrowserAwarenessEngine> makeBrowserAwarenessEngine(AccessibilityAccess& access,
                                                                   const WindowListSource& windows,
                                                                   Clock& clock, int missThreshold)
{
    // The tree is handed to the provider for the length of one capture, on the access's thread.
    auto treeInWork = std::make_shared<AccessibilityTree*>(nullptr);
    auto runner = [&access, treeInWork](std::function<void()> work) -> QCoro::Task<> {
        return access.run([treeInWork, work = std::move(work)](AccessibilityTree& tree) {
            *treeInWork = &tree;
            work();
            *treeInWork = nullptr;
        });
    };
    return std::make_unique<BrowserAwarenessEngine>(makeBrowserTabSnapshotProvider(treeInWork, windows),
                                                    missThreshold, clock, std::move(runner));
}

} // namespace plumora
