#include "PlumoraAppSupport/TextValues.h"

#include <QStringView>
#include <QTextBoundaryFinder>

namespace plumora {

std::optional<QString> trimmedText(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString firstGrapheme(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QString capitalizedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const char32_t codePoint : QStringView(text).toUcs4()) {
        char32_t mapped = codePoint;
        if (QChar::isSpace(codePoint)) {
            wordStart = true;
        } else if (wordStart) {
            mapped = QChar::toTitleCase(codePoint);
            wordStart = false;
        } else {
            mapped = QChar::toLower(codePoint);
        }
        result += QString::fromUcs4(&mapped, 1);
    }
    return result;
}

} // namespace plumora
