#pragma once

#include "PlumoraApp/Browser/BrowserTabView.h"
#include "PlumoraApp/Browser/BrowserWebContext.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUuid>

#include <map>
#include <memory>

namespace plumora {

// One script the host waits on: settled by the view's answer, the time bound or the host's end.
class BrowserPendingScript : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void settle(BrowserScriptOutcome outcome);
    bool isSettled() const { return m_settled; }
    const BrowserScriptOutcome& outcome() const { return m_outcome; }

Q_SIGNALS:
    void settled();

private:
    BrowserScriptOutcome m_outcome;
    bool m_settled = false;
};

// One tab's web view host: registers the tab's page with the workspace, applies each of the
// tab's load requests once (the URL over the HTML, a 60 s limit on loading it), reports every
// finished navigation and keeps pages from leaving the workspace's schemes. The view is the
// QML WebEngineView beside it; the host drives it through its meta-object.
class BrowserWebViewHost : public QObject, public QQmlParserStatus, public BrowserTabView
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(plumora::BrowserWebContext* context READ context WRITE setContext REQUIRED)
    // The tab's id as text.
    Q_PROPERTY(QString tabID READ tabID WRITE setTabID REQUIRED)
    // The WebEngineView this host drives.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView REQUIRED)

public:
    // How long a page may take to load before it is stopped.
    static constexpr Duration loadTimeout = std::chrono::seconds(60);
    // How long a script may run: a page stuck in a loop never answers, and a run would wait on
    // it for ever.
    static constexpr Duration scriptTimeout = std::chrono::seconds(20);

    explicit BrowserWebViewHost(QObject* parent = nullptr);
    ~BrowserWebViewHost() override;

    BrowserWebContext* context() const { return m_context; }
    void setContext(BrowserWebContext* context);
    QString tabID() const { return m_tabID.toString(QUuid::WithoutBraces); }
    void setTabID(const QString& id);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

    void classBegin() override {}
    void componentComplete() override;

    // The view's loading changed; `succeeded` when a navigation finished. A failed load reports
    // nothing.
    Q_INVOKABLE void loadingChanged(bool succeeded, bool finished);
    // Whether the page may go to `url` (the view's navigation requests ask).
    Q_INVOKABLE bool allowsNavigation(const QUrl& url) const;

    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void pauseAllMediaPlayback() override;
    void stopAndBlank() override;
    QCoro::Task<QImage> snapshot() override;
    QCoro::Task<BrowserScriptOutcome> runScript(QString script, BrowserScriptWorld world) override;

    // The view's answer to the script with `id`.
    Q_INVOKABLE void scriptFinished(int id, const QJSValue& result);

    // The view's visible pixels, cropped from its window (the view's own grab draws nothing of a
    // page under software rendering).
    QImage grabView() const;

private:
    void applyLoadRequest();

    QPointer<BrowserWebContext> m_context;
    QUuid m_tabID;
    QPointer<QQuickItem> m_view;
    bool m_complete = false;
    bool m_registered = false;
    QUuid m_loadedRequestID;
    std::unique_ptr<ClockTimer> m_loadLimit;
    std::map<int, QPointer<BrowserPendingScript>> m_pendingScripts;
    int m_nextScriptID = 1;
};

} // namespace plumora
