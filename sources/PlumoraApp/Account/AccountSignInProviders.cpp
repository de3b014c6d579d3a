#include "PlumoraApp/Account/AccountSignInProviders.h"

#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraAppSupport/Task.h"

namespace plumora {

namespace {

QStringList providerIDs(const std::vector<PlumoraProfileOAuthProvider>& providers)
{
    QStringList ids;
    for (const PlumoraProfileOAuthProvider provider : providers)
        ids.append(rawValue(provider));
    return ids;
}

} // namespace

AccountSignInProviders::AccountSignInProviders(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_service(parts.service)
{
    if (!parts.localBackend) {
        const auto& every = allCases<PlumoraProfileOAuthProvider>;
        m_offered = providerIDs({every.begin(), every.end()});
    }
}

void AccountSignInProviders::load()
{
    if (!m_service || m_asked)
        return;
    m_asked = true;
    startTask(m_clock, &m_tasks, QStringLiteral("sign-in providers"),
              [this](TaskContext context) -> QCoro::Task<> {
                  QStringList offered;
                  try {
                      QCoro::Task<std::vector<PlumoraProfileOAuthProvider>> asking =
                          m_service->offeredOAuthProviders(context);
                      offered = providerIDs(co_await std::move(asking));
                  } catch (const TaskCancelled&) {
                      throw;
                  } catch (const std::exception&) {
                      // Unanswered, the page keeps what it shows; a press on a provider then says why.
                      co_return;
                  }
                  if (offered == m_offered)
                      co_return;
                  m_offered = std::move(offered);
                  Q_EMIT offeredChanged();
              });
}

} // namespace plumora
