#include "PlumoraLocalBackend/Rest/LocalRestLogicTree.h"

#include "PlumoraLocalBackend/Rest/LocalRestError.h"

namespace plumora {

namespace {

// Deep enough for any filter a person writes; a deeper one is refused before it can exhaust
// the stack.
constexpr int maximumLogicDepth = 16;

class RestLogicParser
{
public:
    RestLogicParser(const QString& key, const QString& text, const LocalTableRule& rule)
        : m_key(key), m_text(text), m_rule(rule)
    {
    }

    LocalSqlFragment parse()
    {
        const bool negated = m_key.startsWith(QLatin1String("not."));
        const bool isOr = m_key.endsWith(QLatin1String("or"));
        LocalSqlFragment tree = list(isOr, negated, 1);
        if (m_position != m_text.size())
            throw failure();
        return tree;
    }

private:
    LocalRestError failure() const
    {
        return LocalRestError::badRequest(
            QStringLiteral("\"failed to parse logic tree (%1)\"").arg(m_text.left(200)),
            QStringLiteral("unexpected text at character %1").arg(m_position + 1));
    }

    bool at(QLatin1StringView word) const { return QStringView(m_text).mid(m_position).startsWith(word); }
    bool atEnd() const { return m_position >= m_text.size(); }
    QChar current() const { return atEnd() ? QChar() : m_text[m_position]; }

    void expect(QChar c)
    {
        if (current() != c)
            throw failure();
        ++m_position;
    }

    // "(item,item,...)" joined by OR or AND.
    LocalSqlFragment list(bool isOr, bool negated, int depth)
    {
        if (depth > maximumLogicDepth)
            throw failure();
        expect(u'(');
        LocalSqlFragment joined;
        const QString separator = isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        joined.append(item(depth), separator);
        while (current() == u',') {
            ++m_position;
            joined.append(item(depth), separator);
        }
        expect(u')');
        joined.sql =
            (negated ? QStringLiteral("(NOT (") : QStringLiteral("((")) + joined.sql + QStringLiteral("))");
        return joined;
    }

    LocalSqlFragment item(int depth)
    {
        struct Nested
        {
            QLatin1StringView opening; // up to its "("
            bool isOr;
            bool negated;
        };
        static constexpr Nested nested[] = {{QLatin1StringView("not.or"), true, true},
                                            {QLatin1StringView("not.and"), false, true},
                                            {QLatin1StringView("or"), true, false},
                                            {QLatin1StringView("and"), false, false}};
        for (const Nested& form : nested) {
            if (at(form.opening) && m_position + form.opening.size() < m_text.size() &&
                m_text[m_position + form.opening.size()] == u'(') {
                m_position += form.opening.size();
                return list(form.isOr, form.negated, depth + 1);
            }
        }
        return condition();
    }

    // "column.[not.]operator.value", handed to the column filters' own reading.
    LocalSqlFragment condition()
    {
        const qsizetype start = m_position;
        while (!atEnd() && current() != u'.' && current() != u',' && current() != u')')
            ++m_position;
        const QString column = m_text.mid(start, m_position - start);
        if (!isRestIdentifier(column))
            throw failure();
        expect(u'.');
        QString operation = word();
        if (operation == QLatin1String("not"))
            operation += u'.' + word();
        return restColumnCondition(
            m_rule, column,
            operation + u'.' +
                value(operation == QLatin1String("in") || operation == QLatin1String("not.in")));
    }

    QString word()
    {
        const qsizetype start = m_position;
        while (!atEnd() && current().isLetter())
            ++m_position;
        const QString read = m_text.mid(start, m_position - start);
        if (read.isEmpty())
            throw failure();
        expect(u'.');
        return read;
    }

    // A list "(...)" as written, for the list reading to split; a quoted value unquoted; else
    // the text up to the next "," or ")".
    QString value(bool isList)
    {
        const qsizetype start = m_position;
        if (isList) {
            expect(u'(');
            bool quoted = false;
            while (!atEnd() && (quoted || current() != u')')) {
                if (current() == u'\\' && quoted)
                    ++m_position;
                else if (current() == u'"')
                    quoted = !quoted;
                ++m_position;
            }
            expect(u')');
            return m_text.mid(start, m_position - start);
        }
        if (current() == u'"') {
            ++m_position;
            QString unquoted;
            while (!atEnd() && current() != u'"') {
                if (current() == u'\\' && m_position + 1 < m_text.size())
                    ++m_position;
                unquoted += current();
                ++m_position;
            }
            expect(u'"');
            return unquoted;
        }
        while (!atEnd() && current() != u',' && current() != u')')
            ++m_position;
        return m_text.mid(start, m_position - start);
    }

    const QString& m_key;
    const QString& m_text;
    const LocalTableRule& m_rule;
    qsizetype m_position = 0;
};

} // namespace

bool isRestLogicKey(const QString& key)
{
    return key == QLatin1String("or") || key == QLatin1String("and") || key == QLatin1String("not.or") ||
           key == QLatin1String("not.and");
}

LocalSqlFragment parseRestLogicTree(const QString& key, const QString& value, const LocalTableRule& rule)
{
    return RestLogicParser(key, value, rule).parse();
}

} // namespace plumora
