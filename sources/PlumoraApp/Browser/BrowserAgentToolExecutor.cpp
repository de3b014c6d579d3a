#include "PlumoraApp/Browser/BrowserAgentToolExecutor.h"

#include "PlumoraApp/Browser/BrowserAgentObservation.h"
#include "PlumoraApp/Browser/BrowserAgentScript.h"
#include "PlumoraApp/Browser/BrowserTabView.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace plumora {

namespace {

const QString workspaceGone = QStringLiteral("Browser workspace is not available.");
const QString noWebView = QStringLiteral("No active WKWebView tab loaded.");

constexpr Duration navigateSettle = std::chrono::milliseconds(300);
constexpr Duration pollPause = std::chrono::milliseconds(250);
constexpr Duration navigateBound = std::chrono::seconds(8);
constexpr double defaultWaitMs = 5000;

BrowserAgentToolResult failure(QString summary)
{
    return {false, std::move(summary), std::nullopt};
}

BrowserAgentToolResult success(QString summary)
{
    return {true, std::move(summary), std::nullopt};
}

BrowserAgentToolResult fromWorkspace(const BrowserAgentResult& result)
{
    return {result.success, result.summary, std::nullopt};
}

std::optional<QString> textParameter(const QJsonObject& input, const char* name)
{
    const QJsonValue value = input.value(QLatin1String(name));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> numberParameter(const QJsonObject& input, const char* name)
{
    const QJsonValue value = input.value(QLatin1String(name));
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

// A coordinate as the page script reads it back.
QString decimalText(double value)
{
    return QString::number(value, 'g', 17);
}

// Only web addresses: a page the agent reads could otherwise steer it to the user's own files
// and have their text sent to the model or typed into a form.
std::optional<QUrl> agentAddress(const QString& text)
{
    const QString lower = text.toLower();
    QString address;
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        address = text;
    else if (!lower.contains(QLatin1String("://")) && text.contains(u'.') && !text.contains(u' ') &&
             !text.startsWith(u'/') && !text.startsWith(u'~'))
        address = QStringLiteral("https://") + text;
    else
        return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

// How an evaluated value reads: strings as they are, numbers in plain decimal, the rest as
// compact JSON.
QString valueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QString scrollSpec(const QString& direction, std::optional<double> amount)
{
    QJsonObject spec{{QStringLiteral("direction"), direction}};
    if (amount && std::isfinite(*amount))
        spec.insert(QStringLiteral("amount"), *amount);
    return QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact));
}

} // namespace

BrowserAgentToolExecutor::BrowserAgentToolExecutor(BrowserWorkspaceModel* workspace) : m_workspace(workspace)
{
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::execute(TaskContext context, QString name,
                                                                      QJsonObject input)
{
    using Observation = std::optional<QString>;
    if (name == QLatin1String("navigate")) {
        const Observation url = textParameter(input, "url");
        if (!url)
            co_return failure(QStringLiteral("Missing required parameter: url"));
        co_return co_await navigate(context, *url);
    }
    if (name == QLatin1String("list_tabs")) {
        if (!m_workspace)
            co_return failure(workspaceGone);
        co_return success(
            BrowserAgentObservation::tabSnapshotSummary(m_workspace->browserAgentTabSnapshot()));
    }
    if (name == QLatin1String("new_tab"))
        co_return co_await newTab(textParameter(input, "url"));
    if (name == QLatin1String("switch_tab")) {
        const std::optional<qint64> index =
            BrowserAgentObservation::intValue(input.value(QStringLiteral("index")));
        if (!index)
            co_return failure(QStringLiteral("Missing required parameter: index"));
        if (!m_workspace)
            co_return failure(workspaceGone);
        co_return fromWorkspace(m_workspace->browserAgentSwitchTab(*index));
    }
    if (name == QLatin1String("close_tab")) {
        if (!m_workspace)
            co_return failure(workspaceGone);
        co_return fromWorkspace(m_workspace->browserAgentCloseTab(
            BrowserAgentObservation::intValue(input.value(QStringLiteral("index")))));
    }
    if (name == QLatin1String("browser_back") || name == QLatin1String("browser_forward")) {
        if (!m_workspace)
            co_return failure(workspaceGone);
        co_return fromWorkspace(name == QLatin1String("browser_back") ? m_workspace->browserAgentGoBack()
                                                                      : m_workspace->browserAgentGoForward());
    }
    if (name == QLatin1String("browser_reload")) {
        if (!m_workspace)
            co_return failure(workspaceGone);
        m_workspace->reload();
        co_return success(QStringLiteral("Reloaded the active Browser Workspace tab."));
    }
    if (name == QLatin1String("screenshot"))
        co_return co_await screenshot();
    if (name == QLatin1String("observe_page"))
        co_return co_await pageAction(QStringLiteral("observe_page"), std::nullopt, std::nullopt);
    if (name == QLatin1String("click")) {
        const Observation selector = textParameter(input, "selector");
        if (!selector)
            co_return failure(QStringLiteral("Missing required parameter: selector"));
        co_return co_await pageAction(QStringLiteral("click"), selector, std::nullopt);
    }
    if (name == QLatin1String("click_at")) {
        const std::optional<double> x = numberParameter(input, "x");
        const std::optional<double> y = numberParameter(input, "y");
        if (!x || !y)
            co_return failure(QStringLiteral("Missing required parameter: x, y"));
        co_return co_await pageAction(QStringLiteral("click_at"), decimalText(*x), decimalText(*y));
    }
    if (name == QLatin1String("type")) {
        const Observation selector = textParameter(input, "selector");
        const Observation text = textParameter(input, "text");
        if (!selector || !text)
            co_return failure(QStringLiteral("Missing required parameter: selector, text"));
        co_return co_await pageAction(QStringLiteral("type"), selector, text);
    }
    if (name == QLatin1String("press_key")) {
        const Observation key = textParameter(input, "key");
        if (!key)
            co_return failure(QStringLiteral("Missing required parameter: key"));
        co_return co_await pageAction(QStringLiteral("press_key"), textParameter(input, "selector"), key);
    }
    if (name == QLatin1String("scroll")) {
        const Observation direction = textParameter(input, "direction");
        if (!direction)
            co_return failure(QStringLiteral("Missing required parameter: direction"));
        co_return co_await pageAction(QStringLiteral("scroll"), textParameter(input, "selector"),
                                      scrollSpec(*direction, numberParameter(input, "amount")));
    }
    if (name == QLatin1String("wait_for")) {
        // A bound that is no number counts as none given.
        const std::optional<double> timeout = numberParameter(input, "timeoutMs");
        co_return co_await waitFor(context, textParameter(input, "selector"), textParameter(input, "text"),
                                   timeout && std::isfinite(*timeout) ? *timeout : defaultWaitMs);
    }
    if (name == QLatin1String("get_content"))
        co_return co_await pageAction(QStringLiteral("get_content"), std::nullopt, std::nullopt);
    if (name == QLatin1String("evaluate")) {
        const Observation script = textParameter(input, "script");
        if (!script)
            co_return failure(QStringLiteral("Missing required parameter: script"));
        co_return co_await evaluate(*script);
    }
    co_return failure(QStringLiteral("Unknown tool: ") + name);
}

QCoro::Task<BrowserScriptOutcome> BrowserAgentToolExecutor::runInActiveTab(QString script, bool pageWorld)
{
    BrowserTabView* view = m_workspace ? m_workspace->webView(m_workspace->activeTabID()) : nullptr;
    if (!view)
        co_return BrowserScriptOutcome{std::nullopt, noWebView};
    co_return co_await view->runScript(std::move(script), pageWorld ? BrowserScriptWorld::page
                                                                    : BrowserScriptWorld::application);
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::navigate(TaskContext context, QString url)
{
    const std::optional<QUrl> address = agentAddress(url);
    if (!address)
        co_return failure(QStringLiteral("Failed: Invalid URL format '") + url + QStringLiteral("'."));
    if (!m_workspace)
        co_return failure(workspaceGone);
    const QString absolute = address->toString(QUrl::FullyEncoded);
    if (!m_workspace->loadAddress(absolute))
        co_return failure(QStringLiteral("Failed: Invalid URL format '") + url + QStringLiteral("'."));
    co_await context.sleepTolerant(navigateSettle);
    const Duration start = context.clock().monotonicNow();
    for (;;) {
        if (context.clock().monotonicNow() - start >= navigateBound)
            co_return success(QStringLiteral("Initiated navigation to ") + absolute +
                              QStringLiteral("; page is still loading."));
        const BrowserScriptOutcome state =
            co_await runInActiveTab(QStringLiteral("document.readyState"), false);
        if (state.value && state.value->isString()) {
            const QString readyState = state.value->toString();
            if (readyState == QLatin1String("interactive") || readyState == QLatin1String("complete"))
                co_return success(QStringLiteral("Loaded ") + absolute +
                                  QStringLiteral(" with document.readyState=") + readyState + u'.');
        }
        co_await context.sleepTolerant(pollPause);
    }
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::newTab(std::optional<QString> url)
{
    if (!m_workspace)
        co_return failure(workspaceGone);
    const QString text = url.value_or(QString()).trimmed();
    if (text.isEmpty())
        co_return fromWorkspace(m_workspace->browserAgentOpenTab(std::nullopt));
    const std::optional<QUrl> address = agentAddress(text);
    if (!address) {
        // The tab opens either way, as it does for an address the workspace cannot read.
        m_workspace->browserAgentOpenTab(std::nullopt);
        co_return failure(QStringLiteral("Opened a new tab, but Fablewisp could not understand '") + text +
                          QStringLiteral("' as a URL or local path."));
    }
    co_return fromWorkspace(m_workspace->browserAgentOpenTab(address->toString(QUrl::FullyEncoded)));
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::pageAction(QString kind,
                                                                         std::optional<QString> selector,
                                                                         std::optional<QString> value)
{
    const BrowserScriptOutcome outcome =
        co_await runInActiveTab(browserAgentScript(kind, selector, value), false);
    if (outcome.error)
        co_return failure(QStringLiteral("Execution error on webpage: ") + *outcome.error);
    if (!outcome.value || !outcome.value->isObject())
        co_return failure(QStringLiteral("Invalid response from page actions script."));
    const QJsonObject result = outcome.value->toObject();
    const bool succeeded = result.value(QStringLiteral("success")).toBool(false);
    QString message = QStringLiteral("Done.");
    if (result.value(QStringLiteral("summary")).isString())
        message = result.value(QStringLiteral("summary")).toString();
    else if (result.value(QStringLiteral("error")).isString())
        message = result.value(QStringLiteral("error")).toString();
    if (!succeeded)
        co_return failure(QStringLiteral("Failed: ") + message);
    if (kind == QLatin1String("get_content") || kind == QLatin1String("observe_page"))
        co_return success(
            BrowserAgentObservation::pageObservationSummary(result, kind == QLatin1String("get_content")));
    co_return success(message);
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::waitFor(TaskContext context,
                                                                      std::optional<QString> selector,
                                                                      std::optional<QString> text,
                                                                      double timeoutMs)
{
    if (!selector && !text)
        co_return failure(QStringLiteral("Failed: Must specify either selector or text to wait for."));
    const double limitSeconds = timeoutMs / 1000.0;
    const Duration start = context.clock().monotonicNow();
    const QString spec = selector ? *selector : QStringLiteral("text=") + *text;
    for (;;) {
        if (toSeconds(context.clock().monotonicNow() - start) >= limitSeconds) {
            const QString target = selector ? QStringLiteral("element matching '") + *selector + u'\''
                                            : QStringLiteral("text '") + *text + u'\'';
            const double whole = std::trunc(timeoutMs);
            const QString milliseconds =
                std::abs(whole) < 9.0e18 ? QString::number(qint64(whole)) : QString::number(whole, 'f', 0);
            co_return failure(QStringLiteral("Timed out waiting for ") + target +
                              QStringLiteral(" to appear after ") + milliseconds + QStringLiteral("ms."));
        }
        const BrowserScriptOutcome poll =
            co_await runInActiveTab(browserAgentScript(QStringLiteral("query"), spec, std::nullopt), false);
        if (poll.value && poll.value->isObject() &&
            poll.value->toObject().value(QStringLiteral("success")).toBool())
            co_return success(selector ? QStringLiteral("Element matching '") + *selector +
                                             QStringLiteral("' appeared on the page.")
                                       : QStringLiteral("Text '") + *text +
                                             QStringLiteral("' appeared on the page."));
        co_await context.sleepTolerant(pollPause);
    }
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::evaluate(QString script)
{
    // Run in the page's own world, where its globals are; the wrapper reports a thrown error,
    // which WebEngine would otherwise turn into no value.
    const QString wrapped =
        QStringLiteral("(() => { try { const value = (0, eval)(") + javaScriptStringLiteral(script) +
        QStringLiteral(
            "); return { plumoraEvaluated: true, value: value === undefined ? null : value }; } "
            "catch (e) { return { plumoraEvaluated: false, error: String(e && e.message ? e.message : "
            "e) }; } })()");
    const BrowserScriptOutcome outcome = co_await runInActiveTab(wrapped, true);
    if (outcome.error)
        co_return failure(QStringLiteral("Javascript execution failed: ") + *outcome.error);
    const QJsonObject answer = outcome.value ? outcome.value->toObject() : QJsonObject();
    if (answer.value(QStringLiteral("plumoraEvaluated")) == QJsonValue(false))
        co_return failure(QStringLiteral("Javascript execution failed: ") +
                          answer.value(QStringLiteral("error")).toString());
    const QJsonValue value = answer.value(QStringLiteral("value"));
    if (value.isNull() || value.isUndefined())
        co_return success(QStringLiteral("Script evaluated successfully (no return value)."));
    co_return success(QStringLiteral("Script evaluated. Result: ") + valueText(value));
}

QCoro::Task<BrowserAgentToolResult> BrowserAgentToolExecutor::screenshot()
{
    if (!m_workspace)
        co_return failure(QStringLiteral("Failed to capture page screenshot."));
    std::optional<QByteArray> image = co_await m_workspace->captureActiveTabScreenshot();
    if (!image)
        co_return failure(QStringLiteral("Failed to capture page screenshot."));
    co_return BrowserAgentToolResult{true, QStringLiteral("Captured page layout screenshot."),
                                     std::move(image)};
}

QCoro::Task<std::optional<QJsonObject>> BrowserAgentToolExecutor::tabContentDetails()
{
    const BrowserScriptOutcome outcome = co_await runInActiveTab(
        browserAgentScript(QStringLiteral("get_content"), std::nullopt, std::nullopt), false);
    if (outcome.error || !outcome.value || !outcome.value->isObject())
        co_return std::nullopt;
    co_return outcome.value->toObject();
}

} // namespace plumora
