#include "PlumoraApp/Browser/BrowserWebViewHost.h"

#include "PlumoraApp/Browser/BrowserAddress.h"
#include "PlumoraApp/Browser/BrowserWebContext.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include <QJSEngine>
#include <QQuickWindow>

#include <qcoro/qcorosignal.h>

#include <utility>

namespace plumora {

namespace {
// Asks every media element of a page, and of its same-origin frames, to pause.
const QString& pauseMediaScript()
{
    static const QString script =
        QStringLiteral("(function pauseIn(doc){"
                       "doc.querySelectorAll('video,audio').forEach(function(media){media.pause();});"
                       "doc.querySelectorAll('iframe').forEach(function(frame){"
                       "try{if(frame.contentDocument)pauseIn(frame.contentDocument);}catch(error){}});"
                       "})(document);");
    return script;
}

// Chromium gives a page without a title its address as the title, written without the scheme.
bool isAddressStandingInForTitle(const QString& title, const QUrl& url)
{
    const QString full = url.toString();
    const QString withoutScheme = url.toString(QUrl::RemoveScheme).mid(2);
    for (const QString& address : {full, withoutScheme})
        if (title == address || title + QLatin1Char('/') == address || title == address + QLatin1Char('/'))
            return true;
    return false;
}

// The address a finished page reports. HTML loaded without a base address (the welcome page)
// reaches the view as a data address, which is no address to show in the field.
std::optional<QUrl> shownAddress(const QUrl& url)
{
    if (url.isEmpty() || url.scheme() == QLatin1String("data"))
        return std::nullopt;
    return url;
}
} // namespace

BrowserWebViewHost::BrowserWebViewHost(QObject* parent) : QObject(parent) {}

void BrowserPendingScript::settle(BrowserScriptOutcome outcome)
{
    if (m_settled)
        return;
    m_settled = true;
    m_outcome = std::move(outcome);
    Q_EMIT settled();
}

BrowserWebViewHost::~BrowserWebViewHost()
{
    // A waiting run resumes on the next turn of the event loop (the settled signal is queued to
    // its script): each script outlives this host until then, and the run finds the host gone.
    const auto pendingScripts = std::exchange(m_pendingScripts, {});
    for (const auto& [id, pending] : pendingScripts) {
        if (!pending)
            continue;
        pending->setParent(nullptr);
        pending->settle({std::nullopt, QStringLiteral("The page was closed.")});
        pending->deleteLater();
    }
    if (m_context && m_registered)
        m_context->workspace().forgetWebView(m_tabID, *this);
}

void BrowserWebViewHost::setContext(BrowserWebContext* context)
{
    m_context = context;
    m_loadLimit = context ? std::make_unique<ClockTimer>(context->clock()) : nullptr;
}

void BrowserWebViewHost::setTabID(const QString& id)
{
    m_tabID = QUuid(id);
}

void BrowserWebViewHost::setView(QQuickItem* view)
{
    m_view = view;
}

void BrowserWebViewHost::componentComplete()
{
    m_complete = true;
    if (!m_context || !m_view || m_tabID.isNull())
        return;
    BrowserWorkspaceModel& workspace = m_context->workspace();
    // Registered before the first request is applied, so the workspace can already reach it.
    workspace.registerWebView(m_tabID, *this);
    m_registered = true;
    connect(&workspace, &BrowserWorkspaceModel::tabsChanged, this, &BrowserWebViewHost::applyLoadRequest);
    // The view may not be complete yet: a page handed to it before then is dropped.
    QMetaObject::invokeMethod(this, &BrowserWebViewHost::applyLoadRequest, Qt::QueuedConnection);
}

void BrowserWebViewHost::applyLoadRequest()
{
    if (!m_context || !m_view)
        return;
    BrowserWorkspaceModel& workspace = m_context->workspace();
    const auto& tabs = workspace.tabs();
    // A closed tab's host is on its way out; an unknown tab's request would be a new one each time.
    if (std::none_of(tabs.begin(), tabs.end(), [&](const BrowserTab& tab) { return tab.id == m_tabID; }))
        return;
    const BrowserLoadRequest request = workspace.loadRequest(m_tabID);
    if (request.id == m_loadedRequestID)
        return;
    m_loadedRequestID = request.id;
    if (request.url) {
        m_view->setProperty("url", *request.url);
        m_loadLimit->start(loadTimeout, [this] {
            if (m_view && m_view->property("loading").toBool())
                QMetaObject::invokeMethod(m_view, "stop");
        });
    } else if (request.html) {
        QMetaObject::invokeMethod(m_view, "loadHtml", Q_ARG(QString, *request.html), Q_ARG(QUrl, QUrl()));
    }
}

void BrowserWebViewHost::loadingChanged(bool succeeded, bool finished)
{
    if (finished)
        m_loadLimit->stop();
    if (!succeeded || !m_context || !m_view)
        return;
    const QUrl url = m_view->property("url").toUrl();
    QString title = m_view->property("title").toString().trimmed();
    if (title.isEmpty() || isAddressStandingInForTitle(title, url))
        title = QStringLiteral("Untitled page");
    m_context->workspace().apply(BrowserPageMetadata{.title = title,
                                                     .url = shownAddress(url),
                                                     .canGoBack = canGoBack(),
                                                     .canGoForward = canGoForward()},
                                 m_tabID);
}

bool BrowserWebViewHost::allowsNavigation(const QUrl& url) const
{
    return BrowserAddress::navigationAllowed(url);
}

bool BrowserWebViewHost::canGoBack() const
{
    return m_view && m_view->property("canGoBack").toBool();
}

bool BrowserWebViewHost::canGoForward() const
{
    return m_view && m_view->property("canGoForward").toBool();
}

void BrowserWebViewHost::goBack()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "goBack");
}

void BrowserWebViewHost::goForward()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "goForward");
}

void BrowserWebViewHost::reload()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "reload");
}

void BrowserWebViewHost::pauseAllMediaPlayback()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "runJavaScript", Q_ARG(QString, pauseMediaScript()));
}

void BrowserWebViewHost::stopAndBlank()
{
    if (!m_view)
        return;
    QMetaObject::invokeMethod(m_view, "stop");
    QMetaObject::invokeMethod(m_view, "loadHtml", Q_ARG(QString, QString()), Q_ARG(QUrl, QUrl()));
}

QImage BrowserWebViewHost::grabView() const
{
    if (!m_view || !m_view->window() || m_view->width() <= 0 || m_view->height() <= 0)
        return {};
    const QImage frame = m_view->window()->grabWindow();
    if (frame.isNull())
        return {};
    const qreal ratio = frame.devicePixelRatio();
    const QRectF area = m_view->mapRectToScene(QRectF(0, 0, m_view->width(), m_view->height()));
    const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                       qRound(area.height() * ratio));
    return frame.copy(pixels.intersected(frame.rect()));
}

QCoro::Task<QImage> BrowserWebViewHost::snapshot()
{
    co_return grabView();
}

QCoro::Task<BrowserScriptOutcome> BrowserWebViewHost::runScript(QString script, BrowserScriptWorld world)
{
    QJSEngine* engine = m_view ? qjsEngine(m_view) : nullptr;
    if (!engine || !m_context)
        co_return BrowserScriptOutcome{std::nullopt, QStringLiteral("No active WKWebView tab loaded.")};
    const QPointer<BrowserWebViewHost> self(this);
    const int id = m_nextScriptID++;
    // Owned here; a host that goes away mid-script settles it and hands it over to be deleted.
    auto* pending = new BrowserPendingScript(this);
    QPointer<BrowserPendingScript> guard(pending);
    m_pendingScripts.emplace(id, pending);
    ClockTimer limit(m_context->clock());
    limit.start(scriptTimeout, [pending] {
        pending->settle({std::nullopt, QStringLiteral("The page did not answer the script in time.")});
    });
    // WebEngine answers through a JavaScript callback; this one hands the value back to the host.
    const QJSValue makeCallback = engine->evaluate(QStringLiteral(
        "(function (host, id) { return function (result) { host.scriptFinished(id, result); }; })"));
    const QJSValue callback = makeCallback.call({engine->newQObject(this), QJSValue(id)});
    const quint32 worldID = world == BrowserScriptWorld::page ? 0 : 1;
    QMetaObject::invokeMethod(m_view, "runJavaScript", Q_ARG(QString, script), Q_ARG(quint32, worldID),
                              Q_ARG(QJSValue, callback));
    if (!pending->isSettled())
        co_await qCoro(pending, &BrowserPendingScript::settled);
    if (!guard)
        co_return BrowserScriptOutcome{std::nullopt, QStringLiteral("The page was closed.")};
    BrowserScriptOutcome outcome = guard->outcome();
    if (!self)
        co_return outcome;
    m_pendingScripts.erase(id);
    guard->deleteLater();
    co_return outcome;
}

void BrowserWebViewHost::scriptFinished(int id, const QJSValue& result)
{
    const auto found = m_pendingScripts.find(id);
    if (found == m_pendingScripts.end() || !found->second)
        return;
    const QJsonValue value = QJsonValue::fromVariant(result.toVariant());
    found->second->settle(
        {value.isNull() || value.isUndefined() ? std::nullopt : std::optional(value), std::nullopt});
}

} // namespace plumora
