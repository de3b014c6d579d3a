#include "PlumoraLocalBackend/Rest/LocalRestSelect.h"

#include "PlumoraLocalBackend/Rest/LocalRestError.h"
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

namespace plumora {

namespace {

[[noreturn]] void throwSelectError(const QString& text)
{
    throw LocalRestError::badRequest(
        QStringLiteral("\"failed to parse select parameter (%1)\"").arg(text.left(200)));
}

// Splits at the commas outside parentheses.
QStringList selectTerms(const QString& text, const QString& whole)
{
    QStringList terms;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            throwSelectError(whole);
        if (c == u',' && depth == 0) {
            terms.push_back(text.mid(start, index - start));
            start = index + 1;
        }
    }
    if (depth != 0)
        throwSelectError(whole);
    terms.push_back(text.mid(start));
    return terms;
}

std::vector<LocalSelectItem> selectItems(const QString& text, const QString& whole)
{
    std::vector<LocalSelectItem> items;
    for (const QString& term : selectTerms(text, whole)) {
        LocalSelectItem item;
        if (term == QLatin1String("*")) {
            item.star = true;
            items.push_back(item);
            continue;
        }
        QString rest = term;
        const qsizetype open = rest.indexOf(u'(');
        const qsizetype colon = rest.indexOf(u':');
        if (colon >= 0 && (open < 0 || colon < open)) {
            item.alias = rest.left(colon);
            rest = rest.mid(colon + 1);
            if (!isRestIdentifier(item.alias))
                throwSelectError(whole);
        }
        if (const qsizetype paren = rest.indexOf(u'('); paren >= 0) {
            if (!rest.endsWith(u')'))
                throwSelectError(whole);
            QString head = rest.left(paren);
            const qsizetype bang = head.indexOf(u'!');
            if (bang >= 0) {
                item.hint = head.mid(bang + 1);
                head = head.left(bang);
                if (!isRestIdentifier(item.hint))
                    throwSelectError(whole);
            }
            item.relation = head;
            if (!isRestIdentifier(item.relation))
                throwSelectError(whole);
            item.children = selectItems(rest.mid(paren + 1, rest.size() - paren - 2), whole);
        } else {
            item.column = rest;
            if (!isRestIdentifier(item.column))
                throwSelectError(whole);
        }
        items.push_back(item);
    }
    return items;
}

} // namespace

std::vector<LocalSelectItem> parseRestSelect(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            compact += c;
    if (compact.isEmpty())
        return {};
    return selectItems(compact, text);
}

} // namespace plumora
