#pragma once

#include "PlumoraApp/Browser/BrowserChatListModel.h"
#include "PlumoraApp/Browser/BrowserRecords.h"
#include "PlumoraApp/Browser/BrowserTabListModel.h"

#include <QJsonArray>
#include <QObject>
#include <QQmlEngine>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BrowserTabView;

// The state of the browser workspace: its tabs (never empty, one active), the address field's
// text, the workspace chat and the agent run's flag and status line, with the tab operations the
// toolbar calls and the agent operations a run calls. Each tab's page is reached through the
// view its host registers. Nothing of it is saved.
class BrowserWorkspaceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the browser composition")

    // The tabs as rows for the tab strip and the web canvas.
    Q_PROPERTY(plumora::BrowserTabListModel* tabs READ tabList CONSTANT)
    // The chat entries as rows for the sidebar's transcript.
    Q_PROPERTY(plumora::BrowserChatListModel* messages READ messageList CONSTANT)
    // The address field's text; the field writes it as the person types.
    Q_PROPERTY(QString addressText READ addressText WRITE setAddressText NOTIFY addressTextChanged)
    Q_PROPERTY(bool isRunningBrowserPlan READ isRunningBrowserPlan WRITE setIsRunningBrowserPlan NOTIFY
                   isRunningBrowserPlanChanged)
    Q_PROPERTY(QString browserAgentStatus READ browserAgentStatus NOTIFY browserAgentStatusChanged)
    // What the toolbar, the canvas's error badge and the sidebar's header read of the active tab.
    Q_PROPERTY(bool activeTabCanGoBack READ activeTabCanGoBack NOTIFY activeTabChanged)
    Q_PROPERTY(bool activeTabCanGoForward READ activeTabCanGoForward NOTIFY activeTabChanged)
    Q_PROPERTY(bool activeTabShowsFile READ activeTabShowsFile NOTIFY activeTabChanged)
    Q_PROPERTY(QString activeTabErrorText READ activeTabErrorText NOTIFY activeTabChanged)
    // The active page's host, or "Browser Workspace" without one.
    Q_PROPERTY(QString activeTabHostLine READ activeTabHostLine NOTIFY activeTabChanged)

public:
    explicit BrowserWorkspaceModel(QString homeFolder, const std::optional<QUrl>& initialURL = std::nullopt,
                                   QObject* parent = nullptr);
    ~BrowserWorkspaceModel() override;

    const std::vector<BrowserTab>& tabs() const { return m_tabs; }
    QUuid activeTabID() const { return m_activeTabID; }
    // The tab with `activeTabID`, else the first.
    const BrowserTab& activeTab() const;
    QString addressText() const { return m_addressText; }
    void setAddressText(const QString& text);
    const std::vector<BrowserChatMessage>& messages() const { return m_messages; }
    bool isRunningBrowserPlan() const { return m_isRunningBrowserPlan; }
    void setIsRunningBrowserPlan(bool running);
    QString browserAgentStatus() const { return m_browserAgentStatus; }

    BrowserTabListModel* tabList() const { return m_tabList.get(); }
    BrowserChatListModel* messageList() const { return m_messageList.get(); }
    bool activeTabCanGoBack() const { return activeTab().canGoBack; }
    bool activeTabCanGoForward() const { return activeTab().canGoForward; }
    bool activeTabShowsFile() const;
    QString activeTabErrorText() const { return activeTab().errorText.value_or(QString()); }
    QString activeTabHostLine() const;

    // Tab operations (the toolbar and the tab strip).
    Q_INVOKABLE void addTab();
    void activateTab(const QUuid& id);
    void closeTab(const QUuid& id);
    // Loads typed text into the active tab; false (with the tab's error text) when it is no
    // address or names no file.
    Q_INVOKABLE bool loadAddress(const QString& text);
    Q_INVOKABLE void loadWelcomePage();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    // The tab's load request; a new welcome request for an unknown tab.
    BrowserLoadRequest loadRequest(const QUuid& id) const;
    // A finished navigation of the tab's page.
    void apply(const BrowserPageMetadata& metadata, const QUuid& id);

    // The page of a tab, registered by its host (replacing an earlier one). A host that goes
    // away forgets its own entry, so the registry never holds a view that no longer exists.
    void registerWebView(const QUuid& id, BrowserTabView& view);
    void forgetWebView(const QUuid& id, const BrowserTabView& view);
    BrowserTabView* webView(const QUuid& id) const;

    // The chat.
    void appendUserMessage(const QString& text);
    void appendAgentMessage(const QString& text);
    Q_INVOKABLE void clearChat();
    void setBrowserAgentStatus(const QString& text);

    // End of a run.
    void pauseAllMediaPlayback();
    void teardownWebContent();

    // Agent operations.
    QJsonArray browserAgentTabSnapshot() const;
    BrowserAgentResult browserAgentOpenTab(const std::optional<QString>& url);
    BrowserAgentResult browserAgentSwitchTab(qint64 index);
    BrowserAgentResult browserAgentCloseTab(std::optional<qint64> index);
    BrowserAgentResult browserAgentGoBack();
    BrowserAgentResult browserAgentGoForward();
    // The active tab's page as JPEG at quality 70; none without a page or an image.
    QCoro::Task<std::optional<QByteArray>> captureActiveTabScreenshot();

Q_SIGNALS:
    // The list of tabs or any tab's fields changed.
    void tabsChanged();
    void activeTabIDChanged();
    void activeTabChanged();
    void addressTextChanged();
    void messagesChanged();
    void isRunningBrowserPlanChanged();
    void browserAgentStatusChanged();

private:
    // The id by value: callers pass a tab's own id, and the update replaces the tabs.
    template <typename Change> void updateTab(QUuid id, Change&& change);
    void setTabs(std::vector<BrowserTab> tabs);
    void setActiveTabID(const QUuid& id);
    void showWelcomePage(QUuid id);
    std::optional<std::size_t> indexOf(const QUuid& id) const;
    BrowserAgentResult historyStep(bool forward);

    QString m_homeFolder;
    std::vector<BrowserTab> m_tabs;
    QUuid m_activeTabID;
    QString m_addressText;
    std::vector<BrowserChatMessage> m_messages;
    bool m_isRunningBrowserPlan = false;
    QString m_browserAgentStatus;
    std::map<QUuid, BrowserTabView*> m_webViews;
    std::unique_ptr<BrowserTabListModel> m_tabList;
    std::unique_ptr<BrowserChatListModel> m_messageList;
};

} // namespace plumora
