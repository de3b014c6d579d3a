#include "PlumoraPlatformKit/WebAuth/SimWebAuthSession.h"

#include <qcoro/qcorosignal.h>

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
    auto slot = std::make_shared<std::optional<Outcome>>();
    m_outcome = slot;
    Q_EMIT sheetShown();
    while (!slot->has_value())
        co_await qCoro(this, &SimWebAuthSession::sheetFinished);
    const Outcome outcome = **slot;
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
    if (!m_shownPage)
        return;
    m_shownPage.reset();
    *m_outcome = Outcome(callback);
    Q_EMIT sheetFinished();
}

void SimWebAuthSession::finish(const WebAuthSessionError& error)
{
    if (!m_shownPage)
        return;
    m_shownPage.reset();
    *m_outcome = Outcome(error);
    Q_EMIT sheetFinished();
}

} // namespace plumora
