#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include "PlumoraApp/Browser/BrowserAddress.h"
#include "PlumoraApp/Browser/BrowserChatListModel.h"
#include "PlumoraApp/Browser/BrowserTabListModel.h"
#include "PlumoraApp/Browser/BrowserTabView.h"
#include "PlumoraApp/Browser/BrowserWelcomePage.h"
#include "PlumoraAppSupport/Published.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonObject>

namespace plumora {

namespace {
const QString homeAddress = QString::fromLatin1(BrowserWelcomePage::homeAddress);

BrowserLoadRequest welcomeRequest()
{
    BrowserLoadRequest request;
    request.html = BrowserWelcomePage::html();
    return request;
}

QString noTabAt(qint64 index)
{
    return QStringLiteral("No Browser Workspace tab exists at index ") + QString::number(index) +
           QStringLiteral(".");
}
} // namespace

BrowserWorkspaceModel::BrowserWorkspaceModel(QString homeFolder, const std::optional<QUrl>& initialURL,
                                             QObject* parent)
    : QObject(parent), m_homeFolder(std::move(homeFolder)), m_tabs{BrowserTab(initialURL)},
      m_activeTabID(m_tabs.front().id), m_addressText(m_tabs.front().addressText)
{
    m_tabList = std::make_unique<BrowserTabListModel>(*this);
    m_messageList = std::make_unique<BrowserChatListModel>(*this);
}

BrowserWorkspaceModel::~BrowserWorkspaceModel() = default;

const BrowserTab& BrowserWorkspaceModel::activeTab() const
{
    const auto index = indexOf(m_activeTabID);
    return m_tabs[index.value_or(0)];
}

void BrowserWorkspaceModel::setAddressText(const QString& text)
{
    if (published::assignValue(m_addressText, text))
        Q_EMIT addressTextChanged();
}

void BrowserWorkspaceModel::setIsRunningBrowserPlan(bool running)
{
    if (published::assignValue(m_isRunningBrowserPlan, running))
        Q_EMIT isRunningBrowserPlanChanged();
}

bool BrowserWorkspaceModel::activeTabShowsFile() const
{
    const BrowserTab& tab = activeTab();
    return tab.currentURL && tab.currentURL->isLocalFile();
}

QString BrowserWorkspaceModel::activeTabHostLine() const
{
    const BrowserTab& tab = activeTab();
    if (tab.currentURL && !tab.currentURL->host().isEmpty())
        return tab.currentURL->host();
    return QString::fromLatin1(BrowserWelcomePage::title);
}

std::optional<std::size_t> BrowserWorkspaceModel::indexOf(const QUuid& id) const
{
    for (std::size_t index = 0; index < m_tabs.size(); ++index)
        if (m_tabs[index].id == id)
            return index;
    return std::nullopt;
}

void BrowserWorkspaceModel::setTabs(std::vector<BrowserTab> tabs)
{
    if (!published::assignValue(m_tabs, std::move(tabs)))
        return;
    Q_EMIT tabsChanged();
    Q_EMIT activeTabChanged();
}

void BrowserWorkspaceModel::setActiveTabID(const QUuid& id)
{
    if (!published::assignValue(m_activeTabID, id))
        return;
    Q_EMIT activeTabIDChanged();
    Q_EMIT activeTabChanged();
}

template <typename Change> void BrowserWorkspaceModel::updateTab(QUuid id, Change&& change)
{
    const auto index = indexOf(id);
    if (!index)
        return;
    std::vector<BrowserTab> tabs = m_tabs;
    change(tabs[*index]);
    const QString address = tabs[*index].addressText;
    setTabs(std::move(tabs));
    if (id == m_activeTabID)
        setAddressText(address);
}

void BrowserWorkspaceModel::addTab()
{
    std::vector<BrowserTab> tabs = m_tabs;
    tabs.emplace_back();
    const QUuid id = tabs.back().id;
    setTabs(std::move(tabs));
    activateTab(id);
}

void BrowserWorkspaceModel::activateTab(const QUuid& id)
{
    const auto index = indexOf(id);
    if (!index)
        return;
    const QString address = m_tabs[*index].addressText;
    setActiveTabID(id);
    setAddressText(address);
}

void BrowserWorkspaceModel::closeTab(const QUuid& id)
{
    // The last tab is never removed: it goes back to the welcome page, whichever id was given.
    if (m_tabs.size() < 2) {
        loadWelcomePage();
        return;
    }
    const bool wasActive = id == m_activeTabID;
    std::vector<BrowserTab> tabs = m_tabs;
    std::erase_if(tabs, [&](const BrowserTab& tab) { return tab.id == id; });
    m_webViews.erase(id);
    setTabs(std::move(tabs));
    if (wasActive)
        activateTab(m_tabs.front().id);
}

void BrowserWorkspaceModel::showWelcomePage(QUuid id)
{
    updateTab(id, [](BrowserTab& tab) {
        tab.currentURL.reset();
        tab.title = QString::fromLatin1(BrowserWelcomePage::title);
        tab.addressText = homeAddress;
        tab.errorText.reset();
        tab.loadRequest = welcomeRequest();
    });
}

void BrowserWorkspaceModel::loadWelcomePage()
{
    showWelcomePage(activeTab().id);
    setAddressText(homeAddress);
}

bool BrowserWorkspaceModel::loadAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed == homeAddress) {
        loadWelcomePage();
        return true;
    }
    const QUuid id = activeTab().id;
    const auto url = BrowserAddress::urlFromTypedText(trimmed, m_homeFolder);
    if (!url) {
        updateTab(id, [](BrowserTab& tab) {
            tab.errorText = QStringLiteral("Fablewisp could not understand that URL or local path.");
        });
        return false;
    }
    if (url->isLocalFile() && !QFileInfo::exists(url->toLocalFile())) {
        updateTab(id, [](BrowserTab& tab) {
            tab.errorText = QStringLiteral("Fablewisp could not find that local file.");
        });
        return false;
    }
    const QString absolute = url->toString(QUrl::FullyEncoded);
    updateTab(id, [&](BrowserTab& tab) {
        tab.currentURL = *url;
        tab.title = browserTitleFor(*url);
        tab.addressText = absolute;
        tab.errorText.reset();
        tab.loadRequest = BrowserLoadRequest{.url = *url};
    });
    setAddressText(absolute);
    return true;
}

void BrowserWorkspaceModel::reload()
{
    const BrowserTab& tab = activeTab();
    if (BrowserTabView* view = webView(tab.id)) {
        view->reload();
        return;
    }
    if (!tab.currentURL) {
        loadWelcomePage();
        return;
    }
    const QUrl url = *tab.currentURL;
    updateTab(tab.id, [&](BrowserTab& changed) { changed.loadRequest = BrowserLoadRequest{.url = url}; });
}

void BrowserWorkspaceModel::goBack()
{
    if (BrowserTabView* view = webView(m_activeTabID))
        view->goBack();
}

void BrowserWorkspaceModel::goForward()
{
    if (BrowserTabView* view = webView(m_activeTabID))
        view->goForward();
}

BrowserLoadRequest BrowserWorkspaceModel::loadRequest(const QUuid& id) const
{
    if (const auto index = indexOf(id))
        return m_tabs[*index].loadRequest;
    return welcomeRequest();
}

void BrowserWorkspaceModel::apply(const BrowserPageMetadata& metadata, const QUuid& id)
{
    // The load request stays as it is, so a finished navigation never loads the page again.
    updateTab(id, [&](BrowserTab& tab) {
        tab.title = metadata.title;
        tab.canGoBack = metadata.canGoBack;
        tab.canGoForward = metadata.canGoForward;
        if (metadata.url) {
            tab.currentURL = *metadata.url;
            tab.addressText = metadata.url->toString(QUrl::FullyEncoded);
        }
        tab.errorText.reset();
    });
}

void BrowserWorkspaceModel::registerWebView(const QUuid& id, BrowserTabView& view)
{
    m_webViews[id] = &view;
}

void BrowserWorkspaceModel::forgetWebView(const QUuid& id, const BrowserTabView& view)
{
    const auto entry = m_webViews.find(id);
    if (entry != m_webViews.end() && entry->second == &view)
        m_webViews.erase(entry);
}

BrowserTabView* BrowserWorkspaceModel::webView(const QUuid& id) const
{
    const auto entry = m_webViews.find(id);
    return entry == m_webViews.end() ? nullptr : entry->second;
}

void BrowserWorkspaceModel::appendUserMessage(const QString& text)
{
    m_messages.push_back(BrowserChatMessage{.role = QStringLiteral("You"), .text = text, .isUser = true});
    Q_EMIT messagesChanged();
}

void BrowserWorkspaceModel::appendAgentMessage(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    m_messages.push_back(
        BrowserChatMessage{.role = QStringLiteral("Fablewisp"), .text = trimmed, .isUser = false});
    Q_EMIT messagesChanged();
}

void BrowserWorkspaceModel::clearChat()
{
    if (m_messages.empty())
        return;
    m_messages.clear();
    Q_EMIT messagesChanged();
}

void BrowserWorkspaceModel::setBrowserAgentStatus(const QString& text)
{
    if (published::assignValue(m_browserAgentStatus, text))
        Q_EMIT browserAgentStatusChanged();
}

void BrowserWorkspaceModel::pauseAllMediaPlayback()
{
    for (const auto& [id, view] : m_webViews)
        view->pauseAllMediaPlayback();
}

void BrowserWorkspaceModel::teardownWebContent()
{
    for (const auto& [id, view] : m_webViews)
        view->stopAndBlank();
    m_webViews.clear();
    BrowserTab fresh;
    const QUuid id = fresh.id;
    const QString address = fresh.addressText;
    setTabs({std::move(fresh)});
    setActiveTabID(id);
    setAddressText(address);
}

QJsonArray BrowserWorkspaceModel::browserAgentTabSnapshot() const
{
    QJsonArray snapshot;
    for (std::size_t index = 0; index < m_tabs.size(); ++index) {
        const BrowserTab& tab = m_tabs[index];
        snapshot.append(QJsonObject{
            {QStringLiteral("index"), qint64(index + 1)},
            {QStringLiteral("id"), tab.id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("title"), tab.title},
            {QStringLiteral("url"),
             tab.currentURL ? tab.currentURL->toString(QUrl::FullyEncoded) : tab.addressText},
            {QStringLiteral("isActive"), tab.id == m_activeTabID},
            {QStringLiteral("canGoBack"), tab.canGoBack},
            {QStringLiteral("canGoForward"), tab.canGoForward},
        });
    }
    return snapshot;
}

BrowserAgentResult BrowserWorkspaceModel::browserAgentOpenTab(const std::optional<QString>& url)
{
    addTab();
    const QString trimmed = url.value_or(QString()).trimmed();
    const QString position = QString::number(m_tabs.size());
    if (trimmed.isEmpty())
        return {true, QStringLiteral("Opened new tab ") + position + QStringLiteral(".")};
    if (loadAddress(trimmed))
        return {true, QStringLiteral("Opened new tab ") + position + QStringLiteral(" at ") + m_addressText +
                          QStringLiteral(".")};
    return {false, QStringLiteral("Opened a new tab, but Fablewisp could not understand '") + trimmed +
                       QStringLiteral("' as a URL or local path.")};
}

BrowserAgentResult BrowserWorkspaceModel::browserAgentSwitchTab(qint64 index)
{
    if (index < 1 || index > qint64(m_tabs.size()))
        return {false, noTabAt(index)};
    const BrowserTab& tab = m_tabs[std::size_t(index - 1)];
    const QString title = tab.title;
    activateTab(tab.id);
    return {true, QStringLiteral("Switched to tab ") + QString::number(index) + QStringLiteral(": ") + title +
                      QStringLiteral(".")};
}

BrowserAgentResult BrowserWorkspaceModel::browserAgentCloseTab(std::optional<qint64> index)
{
    if (!index) {
        const auto active = indexOf(m_activeTabID);
        if (!active)
            return {false, QStringLiteral("No active Browser Workspace tab is available to close.")};
        index = qint64(*active + 1);
    }
    if (*index < 1 || *index > qint64(m_tabs.size()))
        return {false, noTabAt(*index)};
    const BrowserTab& tab = m_tabs[std::size_t(*index - 1)];
    const QString title = tab.title;
    closeTab(QUuid(tab.id));
    return {true, QStringLiteral("Closed tab ") + QString::number(*index) + QStringLiteral(": ") + title +
                      QStringLiteral(".")};
}

BrowserAgentResult BrowserWorkspaceModel::historyStep(bool forward)
{
    BrowserTabView* view = webView(m_activeTabID);
    if (!view)
        return {false, QStringLiteral("The active Browser Workspace tab is not ready yet.")};
    if (forward ? !view->canGoForward() : !view->canGoBack())
        return {false, forward ? QStringLiteral("The active Browser Workspace tab has no forward history.")
                               : QStringLiteral("The active Browser Workspace tab has no back history.")};
    forward ? view->goForward() : view->goBack();
    return {true, forward ? QStringLiteral("Went forward in the active Browser Workspace tab.")
                          : QStringLiteral("Went back in the active Browser Workspace tab.")};
}

BrowserAgentResult BrowserWorkspaceModel::browserAgentGoBack()
{
    return historyStep(false);
}

BrowserAgentResult BrowserWorkspaceModel::browserAgentGoForward()
{
    return historyStep(true);
}

QCoro::Task<std::optional<QByteArray>> BrowserWorkspaceModel::captureActiveTabScreenshot()
{
    BrowserTabView* view = webView(m_activeTabID);
    if (!view)
        co_return std::nullopt;
    const QImage image = co_await view->snapshot();
    if (image.isNull())
        co_return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 70))
        co_return std::nullopt;
    co_return jpeg;
}

} // namespace plumora
