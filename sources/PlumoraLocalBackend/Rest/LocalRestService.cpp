#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"
#include "PlumoraLocalBackend/Rest/LocalRestRows.h"
#include "PlumoraLocalBackend/Rest/LocalRestSelect.h"

#include <QUuid>

namespace plumora {

namespace {

const QString restPrefix = QStringLiteral("/rest/v1/");
const QByteArray singleObjectType = "application/vnd.pgrst.object+json";

QString restText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

Json restBody(const LocalRequest& request, bool emptyIsObject)
{
    if (request.body.trimmed().isEmpty() && emptyIsObject)
        return Json::object();
    try {
        return request.json();
    } catch (const JsonDecodeError&) {
        throw LocalRestError::malformedBody();
    }
}

// The columns that tell a table's rows apart.
QStringList restKeyColumns(const LocalTableRule& rule)
{
    return rule.keyColumns.isEmpty() ? QStringList{rule.primaryKey} : rule.keyColumns;
}

bool restWantsObject(const LocalRequest& request)
{
    return request.header("Accept").contains(singleObjectType);
}

// Exactly one row for a caller that asked for one object.
LocalReply restSingleObject(const Json& rows, int status)
{
    if (!rows.is_array())
        return LocalReply::json(rows, status);
    if (rows.size() != 1)
        return LocalRestError(406, QStringLiteral("PGRST116"),
                              QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                              QStringLiteral("The result contains %1 rows").arg(rows.size()))
            .reply();
    return LocalReply::json(rows.front(), status);
}

} // namespace

// The tokens of "Prefer" that change an answer.
struct LocalRestService::Prefer
{
    bool representation = false;
    bool mergeDuplicates = false;
    bool ignoreDuplicates = false;
    bool exactCount = false;

    explicit Prefer(const LocalRequest& request)
    {
        for (const auto& [name, value] : request.headers) {
            if (name.compare("Prefer", Qt::CaseInsensitive) != 0)
                continue;
            for (const QByteArray& token : value.split(',')) {
                const QByteArray word = token.trimmed();
                representation = representation || word == "return=representation";
                mergeDuplicates = mergeDuplicates || word == "resolution=merge-duplicates";
                ignoreDuplicates = ignoreDuplicates || word == "resolution=ignore-duplicates";
                exactCount = exactCount || word == "count=exact";
            }
        }
    }
};

LocalRestService::LocalRestService(Parts parts)
    : m_store(parts.store), m_clock(parts.clock), m_rows(std::make_unique<LocalRestRows>(parts.store))
{
}

LocalRestService::~LocalRestService() = default;

QCoro::Task<LocalReply> LocalRestService::handle(LocalRequest request, LocalCaller caller)
{
    co_return answer(request, caller);
}

LocalReply LocalRestService::answer(const LocalRequest& request, const LocalCaller& caller)
{
    if (!request.path.startsWith(restPrefix))
        return LocalRestError(404, QStringLiteral("PGRST125"),
                              QStringLiteral("Invalid path specified in request URL"))
            .reply();
    const QString name = request.path.mid(restPrefix.size());
    try {
        if (name.startsWith(QLatin1String("rpc/")))
            return answerRpc(name.mid(4), request, caller);
        const LocalTableRule& rule = requireTable(name);
        // A table only functions touch is not in the exposed schema, as a hosted project keeps it.
        if (rule.access == LocalTableRule::Access::functionOnly)
            throw LocalRestError::unknownTable(name.left(64));
        // A HEAD is the read without its rows: the transport drops the body and keeps the
        // status and Content-Range, which is how a count alone is asked for.
        if (request.method == "GET" || request.method == "HEAD")
            return answerSelect(rule, request, caller);
        LocalReply reply;
        m_store.write([&] {
            if (request.method == "POST")
                reply = answerInsert(rule, request, caller);
            else if (request.method == "PATCH")
                reply = answerUpdate(rule, request, caller);
            else if (request.method == "DELETE")
                reply = answerDelete(rule, request, caller);
            else
                throw LocalRestError(405, QStringLiteral("PGRST117"),
                                     QStringLiteral("Unsupported HTTP method"));
        });
        return reply;
    } catch (const LocalRestError& error) {
        return error.reply();
    } catch (const std::exception&) {
        return LocalRestError(500, QStringLiteral("XX000"), QStringLiteral("the local database failed"))
            .reply();
    }
}

void LocalRestService::addTable(LocalTableRule rule)
{
    const QString name = rule.name;
    m_tables.insert_or_assign(name, std::move(rule));
}

void LocalRestService::addRpc(const QString& name, LocalRpc function, LocalRpcKind kind)
{
    m_rpcs.insert_or_assign(name, Rpc{std::move(function), kind});
}

const LocalTableRule& LocalRestService::requireTable(const QString& name) const
{
    const auto found = m_tables.find(name);
    if (found == m_tables.end())
        throw LocalRestError::unknownTable(name.left(64));
    return found->second;
}

QString LocalRestService::timestampText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

// Reads ----------------------------------------------------------------------------------------

std::optional<QString> LocalRestService::readableOwner(const LocalTableRule& rule,
                                                       const LocalCaller& caller) const
{
    if (!caller.isSignedIn() || rule.access == LocalTableRule::Access::guestInsert ||
        rule.access == LocalTableRule::Access::functionOnly)
        return std::nullopt;
    if (rule.access == LocalTableRule::Access::publicRead)
        return QString();
    return caller.userId.toLower();
}

std::optional<QString> LocalRestService::writableOwner(const LocalTableRule& rule,
                                                       const LocalCaller& caller) const
{
    if (!caller.isSignedIn() || !rule.writable || rule.access == LocalTableRule::Access::guestInsert)
        return std::nullopt;
    return caller.userId.toLower();
}

LocalReply LocalRestService::answerSelect(const LocalTableRule& rule, const LocalRequest& request,
                                          const LocalCaller& caller)
{
    const std::vector<LocalSelectItem> items =
        parseRestSelect(request.query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded));
    const LocalRestReadQuery read = parseRestRead(request.query, request.header("Range"), rule);
    const Prefer prefer(request);
    const std::optional<QString> owner = readableOwner(rule, caller);

    Json body = Json::array();
    qint64 total = 0;
    if (owner) {
        const LocalRowScope scope{rule.name, owner->isEmpty() ? std::nullopt : owner, read.filter};
        EmbedLookups lookups;
        for (const LocalStoredRow& row : m_rows->select(scope, read.order, read.offset, read.limit))
            body.push_back(shaped(rule, items, row.document, caller, lookups));
        if (prefer.exactCount)
            total = m_rows->count(scope);
    }
    const qint64 returned = qint64(body.size());
    const QString totalText = prefer.exactCount ? QString::number(total) : QStringLiteral("*");
    const QString range =
        returned == 0 ? QStringLiteral("*/") + totalText
                      : QStringLiteral("%1-%2/").arg(read.offset).arg(read.offset + returned - 1) + totalText;
    const bool partial = prefer.exactCount && (read.offset > 0 || read.offset + returned < total);
    const int status = partial ? 206 : 200;
    LocalReply reply =
        restWantsObject(request) ? restSingleObject(body, status) : LocalReply::json(body, status);
    return std::move(reply).withHeader("Content-Range", range.toLatin1());
}

Json LocalRestService::shaped(const LocalTableRule& rule, const std::vector<LocalSelectItem>& items,
                              const Json& row, const LocalCaller& caller, EmbedLookups& lookups) const
{
    if (items.empty())
        return row;
    Json out = Json::object();
    for (const LocalSelectItem& item : items) {
        if (item.star)
            out.update(row);
        else if (item.isEmbed())
            out[item.outputName().toStdString()] = embedded(rule, item, row, caller, lookups);
        else
            out[item.outputName().toStdString()] = row.value(item.column.toStdString(), Json());
    }
    return out;
}

Json LocalRestService::embedded(const LocalTableRule& rule, const LocalSelectItem& item, const Json& row,
                                const LocalCaller& caller, EmbedLookups& lookups) const
{
    const LocalForeignKey* link = nullptr;
    for (const LocalForeignKey& key : rule.foreignKeys)
        if (key.table == item.relation &&
            (item.hint.isEmpty() || item.hint == key.name || item.hint == key.column))
            link = &key;
    const auto target = m_tables.find(item.relation);
    if (!link || target == m_tables.end())
        throw LocalRestError(
            400, QStringLiteral("PGRST200"),
            QStringLiteral("Could not find a relationship between '%1' and '%2' in the schema cache")
                .arg(rule.name, item.relation));
    const LocalTableRule& targetRule = target->second;
    const Json value = row.value(link->column.toStdString(), Json());
    const std::optional<QString> owner = readableOwner(targetRule, caller);
    if (value.is_null() || !owner)
        return nullptr;
    const auto [known, isNew] = lookups.try_emplace({&item, value.dump()});
    if (!isNew)
        return known->second;
    LocalRowScope scope{targetRule.name, owner->isEmpty() ? std::nullopt : owner,
                        restIndexedEquals(targetRule, link->referencedColumn, value)};
    const std::vector<LocalStoredRow> found = m_rows->select(scope, {}, 0, 1);
    known->second =
        found.empty() ? Json() : shaped(targetRule, item.children, found.front().document, caller, lookups);
    return known->second;
}

LocalReply LocalRestService::representation(const LocalTableRule& rule, const LocalRequest& request,
                                            const LocalCaller& caller, const std::vector<Json>& rows,
                                            int status)
{
    const std::vector<LocalSelectItem> items =
        parseRestSelect(request.query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded));
    Json body = Json::array();
    EmbedLookups lookups;
    for (const Json& row : rows)
        body.push_back(shaped(rule, items, row, caller, lookups));
    return restWantsObject(request) ? restSingleObject(body, status) : LocalReply::json(body, status);
}

// Rows as stored --------------------------------------------------------------------------------

Json LocalRestService::normalized(const LocalTableRule& rule, Json row) const
{
    if (!row.is_object())
        throw LocalRestError::malformedBody();
    for (auto member = row.begin(); member != row.end(); ++member) {
        const QString column = QString::fromStdString(member.key());
        Json& value = member.value();
        if (!isRestIdentifier(column))
            throw LocalRestError(400, QStringLiteral("PGRST204"),
                                 QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                                     .arg(column.left(64), rule.name));
        if (rule.uuidColumns.contains(column) && !value.is_null()) {
            const QUuid id(restText(value));
            if (!value.is_string() || id.isNull())
                throw LocalRestError::invalidUuid(restText(value));
            value = id.toString(QUuid::WithoutBraces).toStdString();
        }
    }
    return row;
}

Json LocalRestService::withDefaults(const LocalTableRule& rule, Json row, const LocalCaller* caller) const
{
    // The owner first: where it is the key too (a user's one row), the caller's id is the key,
    // never a generated one.
    const std::string owner = rule.ownerColumn.toStdString();
    if (caller && caller->isSignedIn() && rule.access != LocalTableRule::Access::guestInsert &&
        row.value(owner, Json()).is_null())
        row[owner] = caller->userId.toLower().toStdString();
    const std::string primaryKey = rule.primaryKey.toStdString();
    if (rule.keyColumns.isEmpty() && row.value(primaryKey, Json()).is_null() &&
        rule.uuidColumns.contains(rule.primaryKey))
        row[primaryKey] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    for (const QString& column : restKeyColumns(rule))
        if (row.value(column.toStdString(), Json()).is_null())
            throw LocalRestError(
                400, QStringLiteral("23502"),
                QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint")
                    .arg(column, rule.name));
    for (const QString& column : rule.timestampColumns + rule.writeTimeColumns)
        if (row.value(column.toStdString(), Json()).is_null())
            row[column.toStdString()] = timestampText(m_clock.now());
    return row;
}

Json LocalRestService::stamped(const LocalTableRule& rule, Json row) const
{
    for (const QString& column : rule.writeTimeColumns)
        row[column.toStdString()] = timestampText(m_clock.now());
    return row;
}

QString LocalRestService::keyOf(const LocalTableRule& rule, const Json& row) const
{
    if (rule.keyColumns.isEmpty())
        return restText(row.value(rule.primaryKey.toStdString(), Json()));
    // A list of the texts, so no value can run into the next one.
    Json parts = Json::array();
    for (const QString& column : rule.keyColumns)
        parts.push_back(restText(row.value(column.toStdString(), Json())).toStdString());
    return QString::fromStdString(parts.dump());
}

std::optional<QString> LocalRestService::sentKeyOf(const LocalTableRule& rule, const Json& row,
                                                   const LocalCaller& caller) const
{
    Json keyed = row;
    const std::string owner = rule.ownerColumn.toStdString();
    if (caller.isSignedIn() && rule.access != LocalTableRule::Access::guestInsert &&
        keyed.value(owner, Json()).is_null())
        keyed[owner] = caller.userId.toLower().toStdString();
    for (const QString& column : restKeyColumns(rule))
        if (keyed.value(column.toStdString(), Json()).is_null())
            return std::nullopt;
    return keyOf(rule, keyed);
}

QString LocalRestService::ownerOf(const LocalTableRule& rule, const Json& row) const
{
    const Json owner = row.value(rule.ownerColumn.toStdString(), Json());
    return owner.is_null() ? QString() : restText(owner).toLower();
}

// Writes ---------------------------------------------------------------------------------------

LocalReply LocalRestService::answerInsert(const LocalTableRule& rule, const LocalRequest& request,
                                          const LocalCaller& caller)
{
    const Prefer prefer(request);
    const Json body = restBody(request, false);
    if (!body.is_object() && !body.is_array())
        throw LocalRestError::malformedBody();
    if (!rule.writable)
        throw LocalRestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                             QStringLiteral("permission denied for table %1").arg(rule.name));
    const bool guestTable = rule.access == LocalTableRule::Access::guestInsert;
    // Nobody may read a guest table's rows, so none can be sent back.
    if (guestTable && prefer.representation)
        throw LocalRestError::rowRuleViolation(rule.name, caller.isSignedIn());
    QString conflict = request.query.queryItemValue(QStringLiteral("on_conflict"));
    conflict.remove(u' ');
    if (!conflict.isEmpty() && conflict != restKeyColumns(rule).join(u','))
        throw LocalRestError(
            400, QStringLiteral("42P10"),
            QStringLiteral("there is no unique or exclusion constraint matching the ON CONFLICT "
                           "columns"));
    const bool resolves = prefer.mergeDuplicates || prefer.ignoreDuplicates;
    const QString me = caller.userId.toLower();
    const auto allowed = [&](const Json& row) {
        const QString owner = ownerOf(rule, row);
        if (guestTable)
            return owner.isEmpty() || (caller.isSignedIn() && owner == me);
        return caller.isSignedIn() && owner == me;
    };

    std::vector<Json> written;
    const Json incoming = body.is_array() ? body : Json::array({body});
    for (const Json& sent : incoming) {
        const Json row = normalized(rule, sent);
        const std::optional<QString> sentKey = sentKeyOf(rule, row, caller);
        std::optional<LocalStoredRow> existing;
        if (sentKey)
            existing = m_rows->find(rule.name, *sentKey);
        if (!existing) {
            const Json fresh = stamped(rule, withDefaults(rule, row, &caller));
            if (!allowed(fresh))
                throw LocalRestError::rowRuleViolation(rule.name, caller.isSignedIn());
            m_rows->insert(rule.name, keyOf(rule, fresh), ownerOf(rule, fresh), fresh);
            written.push_back(fresh);
        } else if (!resolves) {
            throw LocalRestError::duplicateKey(rule.name, restKeyColumns(rule).join(QStringLiteral(", ")),
                                               *sentKey);
        } else if (prefer.mergeDuplicates) {
            Json merged = existing->document;
            merged.update(row);
            merged = stamped(rule, std::move(merged));
            if (guestTable || existing->owner != me || !allowed(merged))
                throw LocalRestError::rowRuleViolation(rule.name, caller.isSignedIn());
            m_rows->update(existing->sequence, existing->key, ownerOf(rule, merged), merged);
            written.push_back(merged);
        }
    }
    if (!prefer.representation)
        return LocalReply::empty(201);
    return representation(rule, request, caller, written, 201);
}

LocalReply LocalRestService::answerUpdate(const LocalTableRule& rule, const LocalRequest& request,
                                          const LocalCaller& caller)
{
    const Prefer prefer(request);
    const Json patch = normalized(rule, restBody(request, false));
    const LocalSqlFragment filter = parseRestFilters(request.query, rule);
    if (!rule.writable)
        throw LocalRestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                             QStringLiteral("permission denied for table %1").arg(rule.name));
    std::vector<Json> written;
    if (const std::optional<QString> owner = writableOwner(rule, caller)) {
        for (const LocalStoredRow& row : m_rows->select({rule.name, owner, filter})) {
            Json merged = row.document;
            merged.update(patch);
            merged = stamped(rule, std::move(merged));
            if (ownerOf(rule, merged) != *owner)
                throw LocalRestError::rowRuleViolation(rule.name, true);
            const QString key = keyOf(rule, merged);
            if (key != row.key && m_rows->find(rule.name, key))
                throw LocalRestError::duplicateKey(rule.name, restKeyColumns(rule).join(QStringLiteral(", ")),
                                                   key);
            m_rows->update(row.sequence, key, *owner, merged);
            written.push_back(merged);
        }
    }
    if (!prefer.representation)
        return LocalReply::empty(204);
    return representation(rule, request, caller, written, 200);
}

LocalReply LocalRestService::answerDelete(const LocalTableRule& rule, const LocalRequest& request,
                                          const LocalCaller& caller)
{
    const Prefer prefer(request);
    const LocalSqlFragment filter = parseRestFilters(request.query, rule);
    if (!rule.writable)
        throw LocalRestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                             QStringLiteral("permission denied for table %1").arg(rule.name));
    std::vector<Json> removed;
    if (const std::optional<QString> owner = writableOwner(rule, caller)) {
        for (const LocalStoredRow& row : m_rows->select({rule.name, owner, filter})) {
            m_rows->remove(row.sequence);
            removed.push_back(row.document);
        }
    }
    if (!prefer.representation)
        return LocalReply::empty(204);
    return representation(rule, request, caller, removed, 200);
}

// Functions ------------------------------------------------------------------------------------

LocalReply LocalRestService::answerRpc(const QString& name, const LocalRequest& request,
                                       const LocalCaller& caller)
{
    const auto found = isRestIdentifier(name) ? m_rpcs.find(name) : m_rpcs.end();
    if (found == m_rpcs.end())
        throw LocalRestError::unknownFunction(name.left(64));
    if (request.method != "POST")
        throw LocalRestError(405, QStringLiteral("PGRST117"), QStringLiteral("Unsupported HTTP method"));
    const Json arguments = restBody(request, true);
    if (!arguments.is_object())
        throw LocalRestError::malformedBody();
    Json result;
    const LocalRpc function = found->second.function;
    const auto run = [&] { result = function(caller, arguments); };
    if (found->second.kind == LocalRpcKind::readsOnly)
        m_store.readOnly(run);
    else
        m_store.write(run);
    return restWantsObject(request) ? restSingleObject(result, 200) : LocalReply::json(result, 200);
}

// Direct access --------------------------------------------------------------------------------

std::vector<Json> LocalRestService::rows(const QString& table) const
{
    std::vector<Json> out;
    if (!m_tables.contains(table))
        return out;
    for (const LocalStoredRow& row : m_rows->select({table, std::nullopt, {}}))
        out.push_back(row.document);
    return out;
}

std::optional<Json> LocalRestService::row(const QString& table, const QString& key) const
{
    const auto found = m_tables.find(table);
    if (found == m_tables.end())
        return std::nullopt;
    QString storedKey = key;
    if (found->second.uuidColumns.contains(found->second.primaryKey) && !QUuid(key).isNull())
        storedKey = QUuid(key).toString(QUuid::WithoutBraces);
    const std::optional<LocalStoredRow> stored = m_rows->find(table, storedKey);
    if (!stored)
        return std::nullopt;
    return std::optional<Json>(std::in_place, stored->document);
}

std::vector<Json> LocalRestService::rowsWhere(const QString& table, const QString& column,
                                              const Json& value) const
{
    std::vector<Json> out;
    const auto found = m_tables.find(table);
    if (found == m_tables.end() || !isRestIdentifier(column))
        return out;
    for (LocalStoredRow& row :
         m_rows->select({table, std::nullopt, restIndexedEquals(found->second, column, value)}))
        out.push_back(std::move(row.document));
    return out;
}

Json LocalRestService::putRow(const QString& table, Json row)
{
    const LocalTableRule& rule = requireTable(table);
    const Json stored = withDefaults(rule, normalized(rule, std::move(row)), nullptr);
    m_store.write([&] {
        const QString key = keyOf(rule, stored);
        if (const std::optional<LocalStoredRow> existing = m_rows->find(rule.name, key))
            m_rows->update(existing->sequence, key, ownerOf(rule, stored), stored);
        else
            m_rows->insert(rule.name, key, ownerOf(rule, stored), stored);
    });
    return stored;
}

} // namespace plumora
