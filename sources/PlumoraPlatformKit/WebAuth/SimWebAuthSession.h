#pragma once

#include "PlumoraPlatformKit/WebAuth/WebAuthSession.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <coroutine>
#include <memory>
#include <optional>
#include <variant>

namespace plumora {

// A scripted sign-in sheet and browser. A started sheet waits until the test delivers its
// callback, cancels it or fails it; the sheet can be made to refuse to start, and the browser
// to refuse addresses. Everything opened is recorded.
class SimWebAuthSession final : public WebAuthSession
{
    Q_OBJECT

public:
    using WebAuthSession::WebAuthSession;

    QCoro::Task<QUrl> authenticate(QUrl url, QString callbackScheme) override;
    bool openInDefaultBrowser(const QUrl& url) override;

    // The sheet refuses to start (as on a desktop without one).
    void setSheetAvailable(bool available) { m_sheetAvailable = available; }
    // The browser refuses every address.
    void setBrowserAvailable(bool available) { m_browserAvailable = available; }

    // The address and scheme of the sheet that is showing; none when no sheet is up.
    const std::optional<QUrl>& shownPage() const { return m_shownPage; }
    const QString& shownCallbackScheme() const { return m_shownScheme; }
    // Every address the browser was asked to open, refused ones included.
    const QList<QUrl>& browserOpens() const { return m_browserOpens; }

    // Ends the showing sheet. Nothing happens when no sheet is up.
    void deliverCallback(const QUrl& callback);
    void finish(const WebAuthSessionError& error);

Q_SIGNALS:
    void sheetShown();
    void sheetFinished();

private:
    using Outcome = std::variant<QUrl, WebAuthSessionError>;
    // One sheet's outcome and the routine waiting for it, resumed at once when it ends.
    struct Sheet
    {
        std::optional<Outcome> outcome;
        std::coroutine_handle<> waiting;
    };
    struct SheetAwaiter
    {
        Sheet* sheet;
        bool await_ready() const noexcept { return sheet->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { sheet->waiting = handle; }
        void await_resume() const noexcept {}
    };
    void end(Outcome outcome);

    bool m_sheetAvailable = true;
    bool m_browserAvailable = true;
    std::optional<QUrl> m_shownPage;
    QString m_shownScheme;
    // The showing sheet; each waiting routine keeps its own, so a replaced sheet still reads
    // what ended it.
    std::shared_ptr<Sheet> m_sheet;
    QList<QUrl> m_browserOpens;
};

} // namespace plumora
