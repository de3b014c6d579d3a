#include "PlumoraPlatformKit/WebAuth/SimWebAuthSession.h"

namespace plumora {

QCoro::Task<QUrl> SimWebAuthSession::authenticate(QUrl url, QString callbackScheme)
{
    if (!m_sheetAvailable)
        throw WebAuthSessionError(WebAuthSessionError::Kind::failedToStart);
    // A new sheet replaces one still showing, which then ends as closed by the user.
    if (m_shownPage)
        finish(WebAuthSessionError(WebAuthSessionError::Kind::cancelled));
    m_shownPage = url;
    m_shownScheme = callbackScheme;
    auto sheet = std::make_shared<Sheet>();
    m_sheet = sheet;
    Q_EMIT sheetShown();
    co_await SheetAwaiter{sheet.get()};
    const Outcome outcome = *sheet->outcome;
    if (const QUrl* callback = std::get_if<QUrl>(&outcome))
        co_return *callback;
    throw std::get<WebAuthSessionError>(outcome);
}

bool SimWebAuthSession::openInDefaultBrowser(const QUrl& url)
{
    m_browserOpens.append(url);
    return m_browserAvailable;
}

void SimWebAuthSession::deliverCallback(const QUrl& callback)
{
    end(Outcome(callback));
}

void SimWebAuthSession::finish(const WebAuthSessionError& error)
{
    end(Outcome(error));
}

void SimWebAuthSession::end(Outcome outcome)
{
    if (!m_shownPage || !m_sheet)
        return;
    m_shownPage.reset();
    const std::shared_ptr<Sheet> sheet = std::exchange(m_sheet, {});
    sheet->outcome = std::move(outcome);
    Q_EMIT sheetFinished();
    if (auto waiting = std::exchange(sheet->waiting, {}))
        waiting.resume();
}

} // namespace plumora
