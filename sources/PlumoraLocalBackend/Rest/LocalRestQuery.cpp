#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

#include "PlumoraLocalBackend/Rest/LocalRestError.h"
#include "PlumoraLocalBackend/Rest/LocalRestLogicTree.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <map>

namespace plumora {

namespace {

const QStringList restReservedKeys = {QStringLiteral("select"),      QStringLiteral("order"),
                                      QStringLiteral("limit"),       QStringLiteral("offset"),
                                      QStringLiteral("on_conflict"), QStringLiteral("columns")};

LocalRestError restFilterError(const QString& column, const QString& condition)
{
    return LocalRestError::badRequest(
        QStringLiteral("failed to parse filter (%1=%2)").arg(column, condition.left(200)));
}

// The filter's text as the value it is compared with: a number when it reads as one, so that
// numeric members compare as numbers; uuid columns in lower case.
struct RestOperand
{
    QString text;
    QVariant number;
};

RestOperand restOperand(const LocalTableRule& rule, const QString& column, const QString& text)
{
    RestOperand operand{text, QVariant()};
    if (rule.uuidColumns.contains(column)) {
        const QUuid id(text);
        if (id.isNull())
            throw LocalRestError::invalidUuid(text);
        operand.text = id.toString(QUuid::WithoutBraces);
        // A UUID's text has hyphens between its digits: never a number.
        return operand;
    }
    bool isInteger = false;
    const qlonglong integer = text.toLongLong(&isInteger);
    if (isInteger) {
        operand.number = integer;
    } else {
        bool isReal = false;
        const double real = text.toDouble(&isReal);
        if (isReal)
            operand.number = real;
    }
    return operand;
}

// One comparison typed by what the member holds: numbers against the number, booleans as
// "true"/"false", everything else as text.
// "column = text" written as the lookup indexes (localLookupIndexesV5) are made, and on the
// owner column through the owner's index too; none when the operand reads as a number or a
// boolean. For such text every branch of the typed comparison but the text one is false, so the
// plain comparison finds the same rows; the owner is kept as the member in lower case, so the
// owner's test leaves none of them out.
std::optional<LocalSqlFragment> restTextEquality(const LocalTableRule& rule, const QString& column,
                                                 const RestOperand& operand)
{
    if (operand.number.isValid() || operand.text == QLatin1String("true") ||
        operand.text == QLatin1String("false"))
        return std::nullopt;
    LocalSqlFragment fragment{restLiteralExtract(column) + QStringLiteral(" = ?"), {operand.text}};
    if (column == rule.ownerColumn) {
        fragment.sql = QStringLiteral("(owner = ? AND ") + fragment.sql + u')';
        fragment.values.prepend(operand.text.toLower());
    }
    return fragment;
}

// "column IN (texts)" as the indexes are made, when every item is such text (none otherwise):
// a disjunction of equalities is not matched to an index. On the owner column the owners are
// tested too, which leaves none of the rows out, as above.
std::optional<LocalSqlFragment> restTextMembership(const LocalTableRule& rule, const QString& column,
                                                   const QStringList& items)
{
    if (items.isEmpty())
        return std::nullopt;
    QVariantList texts;
    for (const QString& item : items) {
        const RestOperand operand = restOperand(rule, column, item);
        if (!restTextEquality(rule, column, operand))
            return std::nullopt;
        texts << operand.text;
    }
    QStringList marks(texts.size(), QStringLiteral("?"));
    const QString list = u'(' + marks.join(u',') + u')';
    LocalSqlFragment fragment{restLiteralExtract(column) + QStringLiteral(" IN ") + list, texts};
    if (column == rule.ownerColumn) {
        QVariantList owners;
        for (const QVariant& text : texts)
            owners << text.toString().toLower();
        fragment.sql = QStringLiteral("(owner IN ") + list + QStringLiteral(" AND ") + fragment.sql + u')';
        fragment.values = owners + texts;
    }
    return fragment;
}

LocalSqlFragment restComparison(const QString& column, const QString& op, const RestOperand& operand)
{
    const QString path = restJsonPath(column);
    LocalSqlFragment fragment;
    fragment.sql = QStringLiteral("(CASE json_type(document, ?) "
                                  "WHEN 'integer' THEN json_extract(document, ?) %1 ? "
                                  "WHEN 'real' THEN json_extract(document, ?) %1 ? "
                                  "WHEN 'true' THEN 'true' %1 ? "
                                  "WHEN 'false' THEN 'false' %1 ? "
                                  "ELSE json_extract(document, ?) %1 ? END)")
                       .arg(op);
    fragment.values = {path,         path,         operand.number, path,        operand.number,
                       operand.text, operand.text, path,           operand.text};
    return fragment;
}

// PostgREST's "*" wildcard to LIKE's "%"; "%" and "_" stay wildcards, as in PostgreSQL.
QString restLikePattern(const QString& pattern)
{
    QString out = pattern;
    return out.replace(u'*', u'%');
}

// The same for GLOB, which compares letter case as PostgreSQL's LIKE does.
QString restGlobPattern(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'%')
            out += u'*';
        else if (c == u'_')
            out += u'?';
        else if (c == u'?' || c == u'[' || c == u']')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

// "(a,b,\"c,d\")" to its items.
std::optional<QStringList> restListItems(const QString& text)
{
    if (!text.startsWith(u'(') || !text.endsWith(u')'))
        return std::nullopt;
    const QString inner = text.mid(1, text.size() - 2);
    QStringList items;
    QString current;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype index = 0; index < inner.size(); ++index) {
        const QChar c = inner[index];
        if (quoted) {
            if (c == u'\\' && index + 1 < inner.size())
                current += inner[++index];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            items.push_back(wasQuoted ? current : current.trimmed());
            current.clear();
            wasQuoted = false;
        } else {
            current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (!inner.isEmpty() || wasQuoted)
        items.push_back(wasQuoted ? current : current.trimmed());
    return items;
}

std::optional<qint64> restCount(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    bool ok = false;
    const qint64 value = query.queryItemValue(key).toLongLong(&ok);
    if (!ok || value < 0)
        throw LocalRestError::badRequest(QStringLiteral("\"failed to parse %1 parameter\"").arg(key));
    return value;
}

} // namespace

void LocalSqlFragment::append(const LocalSqlFragment& other, const QString& separator)
{
    if (other.isEmpty())
        return;
    sql = isEmpty() ? other.sql : sql + separator + other.sql;
    values += other.values;
}

bool isRestIdentifier(const QString& text)
{
    // A letter or underscore, then up to 62 letters, digits or underscores, and nothing else (a
    // last line feed neither); spelt out, since every name of every request is checked.
    const QStringView name(text);
    if (name.isEmpty() || name.size() > 63)
        return false;
    const auto isLetter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    if (!isLetter(name.front().unicode()))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](QChar c) {
        return isLetter(c.unicode()) || (c.unicode() >= u'0' && c.unicode() <= u'9');
    });
}

QString restJsonPath(const QString& column)
{
    // Only identifiers get here, so no quote can end the member's name early.
    return QStringLiteral("$.\"") + column + u'"';
}

QVariant restSqlValue(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer())
        return qlonglong(value.get<std::int64_t>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_null())
        return QVariant();
    return QString::fromStdString(value.dump());
}

LocalSqlFragment restColumnCondition(const LocalTableRule& rule, const QString& column,
                                     const QString& condition)
{
    QString rest = condition;
    bool negated = false;
    if (rest.startsWith(QLatin1String("not."))) {
        negated = true;
        rest = rest.mid(4);
    }
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0)
        throw restFilterError(column, condition);
    const QString op = rest.left(dot);
    const QString value = rest.mid(dot + 1);
    static const std::map<QString, QString> comparisons = {
        {QStringLiteral("eq"), QStringLiteral("=")}, {QStringLiteral("neq"), QStringLiteral("<>")},
        {QStringLiteral("gt"), QStringLiteral(">")}, {QStringLiteral("gte"), QStringLiteral(">=")},
        {QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("lte"), QStringLiteral("<=")}};
    LocalSqlFragment fragment;
    const QString path = restJsonPath(column);
    // The equalities clients filter by most (a friendship's id, the owner) go through the indexes.
    const auto equality = [&](const QString& text) {
        const RestOperand operand = restOperand(rule, column, text);
        if (std::optional<LocalSqlFragment> indexed = restTextEquality(rule, column, operand))
            return *std::move(indexed);
        return restComparison(column, QStringLiteral("="), operand);
    };
    if (op == QLatin1String("eq")) {
        fragment = equality(value);
    } else if (const auto found = comparisons.find(op); found != comparisons.end()) {
        fragment = restComparison(column, found->second, restOperand(rule, column, value));
    } else if (op == QLatin1String("in")) {
        const std::optional<QStringList> items = restListItems(value);
        if (!items)
            throw restFilterError(column, condition);
        if (std::optional<LocalSqlFragment> membership = restTextMembership(rule, column, *items)) {
            fragment = std::move(*membership);
        } else {
            fragment.sql = QStringLiteral("0");
            for (const QString& item : *items)
                fragment.append(equality(item), QStringLiteral(" OR "));
        }
        fragment.sql = u'(' + fragment.sql + u')';
    } else if (op == QLatin1String("is")) {
        const QString word = value.toLower();
        if (word == QLatin1String("null")) {
            fragment.sql =
                QStringLiteral("(json_type(document, ?) IS NULL OR json_type(document, ?) = 'null')");
            fragment.values = {path, path};
        } else if (word == QLatin1String("true") || word == QLatin1String("false")) {
            fragment.sql = QStringLiteral("(json_type(document, ?) = ?)");
            fragment.values = {path, word};
        } else {
            throw restFilterError(column, condition);
        }
    } else if (op == QLatin1String("like")) {
        fragment.sql =
            QStringLiteral("(json_type(document, ?) = 'text' AND json_extract(document, ?) GLOB ?)");
        fragment.values = {path, path, restGlobPattern(value)};
    } else if (op == QLatin1String("ilike")) {
        fragment.sql = QStringLiteral("(json_type(document, ?) = 'text' AND lower(json_extract(document, ?)) "
                                      "LIKE lower(?) ESCAPE '\\')");
        fragment.values = {path, path, restLikePattern(value)};
    } else {
        throw restFilterError(column, condition);
    }
    // As in SQL, a negated test still leaves out the rows without a value.
    if (negated && op != QLatin1String("is")) {
        fragment.sql = QStringLiteral("(NOT COALESCE(") + fragment.sql +
                       QStringLiteral(", 0) AND COALESCE(json_type(document, ?), 'null') <> 'null')");
        fragment.values << path;
    } else if (negated) {
        fragment.sql = QStringLiteral("(NOT ") + fragment.sql + u')';
    }
    return fragment;
}

LocalSqlFragment parseRestFilters(const QUrlQuery& query, const LocalTableRule& rule)
{
    LocalSqlFragment filter;
    for (const auto& [column, condition] : query.queryItems(QUrl::FullyDecoded)) {
        if (restReservedKeys.contains(column))
            continue;
        if (isRestLogicKey(column)) {
            filter.append(parseRestLogicTree(column, condition, rule), QStringLiteral(" AND "));
            continue;
        }
        if (!isRestIdentifier(column))
            throw restFilterError(column.left(64), condition);
        filter.append(restColumnCondition(rule, column, condition), QStringLiteral(" AND "));
    }
    return filter;
}

std::vector<LocalRestOrder> parseRestOrder(const QString& text)
{
    std::vector<LocalRestOrder> order;
    if (text.trimmed().isEmpty())
        return order;
    for (const QString& term : text.split(u',')) {
        const QStringList parts = term.trimmed().split(u'.');
        if (!isRestIdentifier(parts.value(0)) || parts.size() > 3)
            throw LocalRestError::badRequest(
                QStringLiteral("\"failed to parse order (%1)\"").arg(text.left(200)));
        LocalRestOrder entry{parts[0], false, false};
        bool nullsGiven = false;
        for (qsizetype index = 1; index < parts.size(); ++index) {
            if (parts[index] == QLatin1String("asc") && index == 1)
                entry.descending = false;
            else if (parts[index] == QLatin1String("desc") && index == 1)
                entry.descending = true;
            else if (parts[index] == QLatin1String("nullsfirst") && !nullsGiven)
                entry.nullsFirst = nullsGiven = true;
            else if (parts[index] == QLatin1String("nullslast") && !nullsGiven)
                nullsGiven = true;
            else
                throw LocalRestError::badRequest(
                    QStringLiteral("\"failed to parse order (%1)\"").arg(text.left(200)));
        }
        // PostgreSQL sorts nulls as the largest values unless told otherwise.
        if (!nullsGiven)
            entry.nullsFirst = entry.descending;
        order.push_back(entry);
    }
    return order;
}

LocalRestReadQuery parseRestRead(const QUrlQuery& query, const QByteArray& rangeHeader,
                                 const LocalTableRule& rule)
{
    LocalRestReadQuery read;
    read.filter = parseRestFilters(query, rule);
    read.order = parseRestOrder(query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded));
    const qint64 offset = restCount(query, QStringLiteral("offset")).value_or(0);
    const std::optional<qint64> limit = restCount(query, QStringLiteral("limit"));
    qint64 first = offset;
    qint64 last = limit ? offset + *limit - 1 : std::numeric_limits<qint64>::max();
    if (!rangeHeader.isEmpty()) {
        static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)-(\\d*)\\s*$"));
        const QRegularExpressionMatch match = form.match(QString::fromLatin1(rangeHeader));
        if (match.hasMatch()) {
            first = std::max(first, match.captured(1).toLongLong());
            if (!match.captured(2).isEmpty())
                last = std::min(last, match.captured(2).toLongLong());
        }
    }
    read.offset = first;
    if (last != std::numeric_limits<qint64>::max())
        read.limit = std::max<qint64>(0, last - first + 1);
    return read;
}

LocalSqlFragment restEquals(const LocalTableRule& rule, const QString& column, const Json& value)
{
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    return restComparison(column, QStringLiteral("="), restOperand(rule, column, text));
}

QString restLiteralExtract(const QString& column)
{
    // Only identifiers get here, so the path cannot end the statement's quote.
    return QStringLiteral("json_extract(document, '") + restJsonPath(column) + QStringLiteral("')");
}

LocalSqlFragment restIndexedEquals(const LocalTableRule& rule, const QString& column, const Json& value)
{
    if (!value.is_string())
        return restEquals(rule, column, value);
    const RestOperand operand = restOperand(rule, column, QString::fromStdString(value.get<std::string>()));
    if (std::optional<LocalSqlFragment> indexed = restTextEquality(rule, column, operand))
        return *std::move(indexed);
    return restComparison(column, QStringLiteral("="), operand);
}

} // namespace plumora
