#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"

#include <functional>

namespace plumora {

class LocalBackendStore;

// Who may read and write a table's rows, as a hosted project's row-level rules would say.
struct LocalTableRule
{
    enum class Access {
        ownRows,     // a signed-in user reads and writes the rows whose owner column is theirs
        publicRead,  // anyone signed in reads every row; writes only their own
        guestInsert, // anyone inserts (a signed-in user only as themselves); nobody reads
    };
    QString name;
    Access access = Access::ownRows;
    QString ownerColumn = QStringLiteral("user_id");
    QString primaryKey = QStringLiteral("id");
};

// A database function ("/rest/v1/rpc/<name>"): the caller and the JSON arguments; answers the
// JSON result, or throws LocalRestError for the service's error body.
using LocalRpc = std::function<Json(const LocalCaller& caller, const Json& arguments)>;

// "/rest/v1": the tables and functions the clients use, with PostgREST's filters, ordering,
// ranges, upserts and error bodies.
class LocalRestService : public LocalBackendArea
{
public:
    LocalRestService(LocalBackendStore& store, Clock& clock);
    ~LocalRestService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    void addTable(LocalTableRule rule);
    void addRpc(const QString& name, LocalRpc function);

private:
    LocalBackendStore& m_store;
    Clock& m_clock;
};

} // namespace plumora
