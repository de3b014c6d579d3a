#include "PlumoraApp/Browser/BrowserAgentObservation.h"

#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace plumora::BrowserAgentObservation {

namespace {

// Doubles whose rounding fits a 64-bit integer.
std::optional<qint64> roundedInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    if (rounded < -9.2233720368547e18 || rounded > 9.2233720368547e18)
        return std::nullopt;
    return qint64(rounded);
}

QString trimmedText(const QJsonValue& value)
{
    return value.isString() ? value.toString().trimmed() : QString();
}

QString textOr(const QJsonValue& value, const QString& fallback)
{
    return value.isString() ? value.toString() : fallback;
}

QString viewportLine(const QJsonObject& snapshot)
{
    const QJsonObject viewport = snapshot.value(QStringLiteral("viewport")).toObject();
    const QJsonObject scroll = snapshot.value(QStringLiteral("scroll")).toObject();
    return QStringLiteral("Viewport: ") + numberString(viewport.value(QStringLiteral("width"))) + u'x' +
           numberString(viewport.value(QStringLiteral("height"))) + QStringLiteral("; scroll x=") +
           numberString(scroll.value(QStringLiteral("x"))) + QStringLiteral(" y=") +
           numberString(scroll.value(QStringLiteral("y")));
}

QStringList headingLines(const QJsonArray& headings)
{
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(headings.size(), 18); ++i) {
        const QJsonObject heading = headings.at(i).toObject();
        const QJsonValue text = heading.value(QStringLiteral("text"));
        if (!text.isString() || text.toString().isEmpty())
            continue;
        const QJsonValue level = heading.value(QStringLiteral("level"));
        lines.push_back(u'h' + (level.isDouble() ? numberString(level) : QStringLiteral("0")) +
                        QStringLiteral(": ") + cut(text.toString(), 140));
    }
    return lines;
}

QStringList elementLines(const QJsonArray& elements)
{
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(elements.size(), 80); ++i) {
        if (std::optional<QString> line = elementSummaryLine(elements.at(i).toObject()))
            lines.push_back(*line);
    }
    return lines;
}

} // namespace

QString cut(const QString& text, qsizetype limit)
{
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

QString pageObservationSummary(const QJsonObject& snapshot, bool includeReadableText)
{
    QStringList sections;
    sections.push_back(QStringLiteral("Page: ") +
                       textOr(snapshot.value(QStringLiteral("title")), QStringLiteral("Untitled")));
    sections.push_back(QStringLiteral("URL: ") +
                       textOr(snapshot.value(QStringLiteral("url")), QStringLiteral("none")));
    if (!snapshot.value(QStringLiteral("viewport")).toObject().isEmpty())
        sections.push_back(viewportLine(snapshot));
    if (const QString selection = trimmedText(snapshot.value(QStringLiteral("selection")));
        !selection.isEmpty())
        sections.push_back(QStringLiteral("Selected text: ") + cut(selection, 1200));
    if (const QStringList lines = headingLines(snapshot.value(QStringLiteral("headings")).toArray());
        !lines.isEmpty())
        sections.push_back(QStringLiteral("Headings:\n") + lines.join(u'\n'));
    if (const QStringList lines =
            elementLines(snapshot.value(QStringLiteral("interactiveElements")).toArray());
        !lines.isEmpty())
        sections.push_back(QStringLiteral("Interactive elements (use ref=N as selector):\n") +
                           lines.join(u'\n'));
    const QString readable = trimmedText(snapshot.value(QStringLiteral("readableText")));
    if (includeReadableText)
        sections.push_back(QStringLiteral("Readable text:\n") + cut(readable, 16000));
    else if (!readable.isEmpty())
        sections.push_back(QStringLiteral("Readable text preview:\n") + cut(readable, 2500));
    return sections.join(QStringLiteral("\n\n"));
}

std::optional<QString> elementSummaryLine(const QJsonObject& element)
{
    const QJsonValue refValue = element.value(QStringLiteral("ref"));
    if (element.isEmpty() || !refValue.isDouble())
        return std::nullopt;
    const std::optional<qint64> ref = roundedInteger(std::trunc(refValue.toDouble()));
    if (!ref)
        return std::nullopt;
    const QString tag = textOr(element.value(QStringLiteral("tag")), QStringLiteral("element"));
    QStringList descriptor;
    for (const char* key : {"role", "type"}) {
        if (const QString part = textOr(element.value(QLatin1String(key)), QString()); !part.isEmpty())
            descriptor.push_back(part);
    }
    const QString name = textOr(element.value(QStringLiteral("name")), QString());
    const QString label = name.isEmpty() ? QStringLiteral("(no label)") : u'"' + cut(name, 120) + u'"';
    const QJsonObject rect = element.value(QStringLiteral("rect")).toObject();
    const QString geometry = QStringLiteral("x:") + numberString(rect.value(QStringLiteral("x"))) +
                             QStringLiteral(" y:") + numberString(rect.value(QStringLiteral("y"))) +
                             QStringLiteral(" w:") + numberString(rect.value(QStringLiteral("width"))) +
                             QStringLiteral(" h:") + numberString(rect.value(QStringLiteral("height")));
    QString line = QStringLiteral("[ref=%1] ").arg(*ref) + tag;
    if (!descriptor.isEmpty())
        line += u' ' + descriptor.join(u'/');
    line += u' ' + label + u' ' + geometry;
    if (const QString selector = textOr(element.value(QStringLiteral("selector")), QString());
        !selector.isEmpty())
        line += QStringLiteral(" selector=") + selector;
    return line;
}

QString tabSnapshotSummary(const QJsonArray& tabs)
{
    if (tabs.isEmpty())
        return QStringLiteral("No Browser Workspace tabs are open.");
    QStringList lines{QStringLiteral("Browser tabs:")};
    for (const QJsonValue& value : tabs) {
        const QJsonObject tab = value.toObject();
        lines.push_back(numberString(tab.value(QStringLiteral("index"))) + QStringLiteral(". ") +
                        (tab.value(QStringLiteral("isActive")).toBool() ? QStringLiteral("active")
                                                                        : QStringLiteral("inactive")) +
                        u' ' +
                        cut(textOr(tab.value(QStringLiteral("title")), QStringLiteral("Untitled")), 120) +
                        QStringLiteral(" — ") +
                        textOr(tab.value(QStringLiteral("url")), QStringLiteral("fablewisp://welcome")) +
                        QStringLiteral(" (") +
                        (tab.value(QStringLiteral("canGoBack")).toBool() ? QStringLiteral("back")
                                                                         : QStringLiteral("no-back")) +
                        QStringLiteral(", ") +
                        (tab.value(QStringLiteral("canGoForward")).toBool() ? QStringLiteral("forward")
                                                                            : QStringLiteral("no-forward")) +
                        u')');
    }
    return lines.join(u'\n');
}

QString numberString(const QJsonValue& value)
{
    if (!value.isDouble())
        return QStringLiteral("0");
    const std::optional<qint64> rounded = roundedInteger(value.toDouble());
    return rounded ? QString::number(*rounded) : QStringLiteral("0");
}

std::optional<qint64> intValue(const QJsonValue& value)
{
    if (value.isDouble())
        return roundedInteger(value.toDouble());
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.startsWith(u'+'))
        text.remove(0, 1);
    // toLongLong alone would take a second sign or surrounding spaces.
    if (text.isEmpty() || text.startsWith(u'+') || text.contains(u' '))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isDigit() && text.at(i).unicode() < 128) && !(i == 0 && text.at(i) == u'-'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QJsonObject parseArguments(const QJsonObject& toolCall)
{
    const QJsonValue arguments =
        toolCall.value(QStringLiteral("function")).toObject().value(QStringLiteral("arguments"));
    if (arguments.isObject())
        return arguments.toObject();
    if (!arguments.isString())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(arguments.toString().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QString detectImageMediaType(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayLiteral("\x89\x50\x4E\x47")) ? QStringLiteral("image/png")
                                                                   : QStringLiteral("image/jpeg");
}

} // namespace plumora::BrowserAgentObservation
