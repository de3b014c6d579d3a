#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"

#include <QRegularExpression>
#include <QStringList>

namespace plumora::CompanionInspectorAnimationLabelFormatter {

namespace {

// Checked in this order; the first that matches is the only one removed.
constexpr const char* namespacePrefixes[] = {"basic_movements/", "emotions/", "interactions/",
                                             "mouth_shapes/"};

QString withoutNamespace(const QString& name)
{
    for (const char* prefix : namespacePrefixes) {
        const QString text = QString::fromLatin1(prefix);
        if (name.startsWith(text))
            return name.mid(text.size());
    }
    const qsizetype slash = name.indexOf(u'/');
    if (slash >= 0 &&
        CompanionAnimationSemanticAnalyzer::isLegacyNamespaceSegment(QStringView(name).left(slash)))
        return name.mid(slash + 1);
    return name;
}

// Each space-separated word with its first letter upper case and the rest lower case.
QString capitalisedWords(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            character = character.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QString word(const QString& piece)
{
    const QString lower = piece.toLower();
    if (lower.startsWith(u"phase") && lower.size() > 5)
        return QStringLiteral("Phase ") + lower.at(5);
    if (lower.startsWith(u"loop") && lower.size() > 4)
        return QStringLiteral("Loop ") + piece.mid(4).toUpper();
    if (lower == u"ai")
        return QStringLiteral("AI");
    if (piece.size() == 1)
        return piece.toUpper();
    QString spaced = piece;
    spaced.replace(u'-', u' ');
    return capitalisedWords(spaced);
}

} // namespace

QString displayLabel(const QString& animationName, const std::optional<QString>& packID)
{
    QString rest = animationName;
    if (packID) {
        const QString prefix = *packID + u'_';
        if (rest.startsWith(prefix))
            rest = rest.mid(prefix.size());
    }
    rest = withoutNamespace(rest);
    static const QRegularExpression separators(QStringLiteral("[/_]"));
    const QStringList pieces = rest.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return animationName;
    QStringList words;
    words.reserve(pieces.size());
    for (const QString& piece : pieces)
        words.append(word(piece));
    return words.join(u' ');
}

} // namespace plumora::CompanionInspectorAnimationLabelFormatter
