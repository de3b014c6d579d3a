#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <optional>

namespace plumora::CompanionDisplayTagStripper {

namespace {

constexpr qsizetype kTagSearchCharacters = 40;

class TagCharacters
{
public:
    explicit TagCharacters(const QString& text) : m_text(text), m_edges(ChatTextCharacters::boundaries(text))
    {
    }

    qsizetype count() const { return m_edges.size() - 1; }
    QStringView at(qsizetype index) const
    {
        return QStringView(m_text).sliced(m_edges[index], m_edges[index + 1] - m_edges[index]);
    }

    // The character index of the "]" that closes the "[" at `opening`, if there is one.
    std::optional<qsizetype> closingBracketIndex(qsizetype opening) const
    {
        const qsizetype last = std::min(count(), opening + 1 + kTagSearchCharacters);
        for (qsizetype index = opening + 1; index < last; ++index) {
            const QStringView character = at(index);
            if (character == u"]")
                return index;
            if (character == u"[" || character == u"\n")
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    const QString& m_text;
    QList<qsizetype> m_edges;
};

} // namespace

QString strippingDisplayTags(const QString& text)
{
    if (text.isEmpty())
        return text;
    const TagCharacters characters(text);
    QString result;
    result.reserve(text.size());
    qsizetype index = 0;
    while (index < characters.count()) {
        const QStringView character = characters.at(index);
        const std::optional<qsizetype> closing =
            character == u"[" ? characters.closingBracketIndex(index) : std::nullopt;
        if (!closing) {
            result.append(character);
            ++index;
            continue;
        }
        index = *closing + 1;
        if (index < characters.count() && ChatTextCharacters::isWhitespace(characters.at(index)))
            ++index;
    }
    return result;
}

} // namespace plumora::CompanionDisplayTagStripper
