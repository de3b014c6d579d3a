#include "PlumoraApp/DesignSystem/InlineMarkdown.h"

#include <QDesktopServices>

namespace plumora {

namespace InlineMarkdown {

namespace {

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case '\n':
            out += QLatin1String("<br/>");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool isPunctuation(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

QString render(QStringView text);

// A delimited run ("**", "~~", "*", "_") closing later in the text, with something inside.
bool renderDelimited(QStringView text, qsizetype& at, QStringView delimiter, const char* tag, QString& out)
{
    if (!text.mid(at).startsWith(delimiter))
        return false;
    // Underscores inside a word (snake_case names) are no emphasis.
    if (delimiter.startsWith(u'_') && at > 0 && text[at - 1].isLetterOrNumber())
        return false;
    const qsizetype start = at + delimiter.size();
    if (start >= text.size() || text[start].isSpace())
        return false;
    qsizetype end = start;
    while ((end = text.indexOf(delimiter, end)) != -1) {
        if (end > start && !text[end - 1].isSpace())
            break;
        ++end;
    }
    if (end == -1)
        return false;
    out += QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + render(text.mid(start, end - start)) +
           QLatin1String("</") + QLatin1String(tag) + QLatin1Char('>');
    at = end + delimiter.size();
    return true;
}

bool renderCode(QStringView text, qsizetype& at, QString& out)
{
    if (text[at] != QLatin1Char('`'))
        return false;
    const qsizetype end = text.indexOf(QLatin1Char('`'), at + 1);
    if (end <= at + 1)
        return false;
    out += QLatin1String("<code>") + escaped(text.mid(at + 1, end - at - 1)) + QLatin1String("</code>");
    at = end + 1;
    return true;
}

bool renderLink(QStringView text, qsizetype& at, QString& out)
{
    if (text[at] != QLatin1Char('['))
        return false;
    const qsizetype labelEnd = text.indexOf(QLatin1String("]("), at + 1);
    if (labelEnd == -1)
        return false;
    const qsizetype targetEnd = text.indexOf(QLatin1Char(')'), labelEnd + 2);
    if (targetEnd == -1)
        return false;
    const QStringView label = text.mid(at + 1, labelEnd - at - 1);
    const QStringView target = text.mid(labelEnd + 2, targetEnd - labelEnd - 2);
    if (label.contains(QLatin1Char('\n')) || target.contains(QLatin1Char(' ')))
        return false;
    const QUrl url(target.toString(), QUrl::StrictMode);
    if (url.isValid() && opensLink(url))
        out += QLatin1String("<a href=\"") + escaped(url.toString(QUrl::FullyEncoded)) +
               QLatin1String("\">") + render(label) + QLatin1String("</a>");
    else
        out += render(label);
    at = targetEnd + 1;
    return true;
}

QString render(QStringView text)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c == QLatin1Char('\\') && at + 1 < text.size() && isPunctuation(text[at + 1])) {
            out += escaped(text.mid(at + 1, 1));
            at += 2;
            continue;
        }
        if (renderCode(text, at, out) || renderLink(text, at, out) ||
            renderDelimited(text, at, u"**", "b", out) || renderDelimited(text, at, u"__", "b", out) ||
            renderDelimited(text, at, u"~~", "s", out) || renderDelimited(text, at, u"*", "i", out) ||
            renderDelimited(text, at, u"_", "i", out))
            continue;
        out += escaped(text.mid(at, 1));
        ++at;
    }
    return out;
}

} // namespace

QString toRichText(const QString& text)
{
    // Qt's rich text would fold runs of spaces into one.
    return QLatin1String("<span style=\"white-space: pre-wrap\">") + render(text) + QLatin1String("</span>");
}

bool opensLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

} // namespace InlineMarkdown

void InlineMarkdownViews::openLink(const QString& link) const
{
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && InlineMarkdown::opensLink(url))
        QDesktopServices::openUrl(url);
}

} // namespace plumora
