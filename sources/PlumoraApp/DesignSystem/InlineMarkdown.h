#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The one way text from web pages and models is shown with inline Markdown: everything is
// escaped first, so markup in the text (images, file links, scripts) stays text; then emphasis,
// strong emphasis, code spans, links and strikethrough are styled. Block syntax (headings, list
// markers, quotes) stays literal, and white space and line breaks are kept. Only http and https
// links become links; any other link shows its label alone.
namespace InlineMarkdown {

// Rich text for a Text item with `textFormat: Text.RichText`.
QString toRichText(const QString& text);
// Whether a link in such text may be opened.
bool opensLink(const QUrl& url);

} // namespace InlineMarkdown

// `PlumoraInlineMarkdown.richText(text)` for the views, and the one way their links open: in the
// person's own browser, and only for web addresses.
class InlineMarkdownViews : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraInlineMarkdown)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString richText(const QString& text) const { return InlineMarkdown::toRichText(text); }
    Q_INVOKABLE void openLink(const QString& link) const;
};

} // namespace plumora
