#include "PlumoraApp/Browser/BrowserAgentScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace plumora {

namespace {

const QString& actionsBody()
{
    static const QString body = [] {
        QFile file(QStringLiteral(":/qt/qml/Plumora/Browser/BrowserAgentActions.js"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the browser agent's page actions are missing from the resources");
        return QString::fromUtf8(file.readAll());
    }();
    return body;
}

} // namespace

QString javaScriptStringLiteral(const QString& text)
{
    // A one-element array is written with JSON's string quoting; the brackets come off.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // JSON allows U+2028 and U+2029 inside strings; older JavaScript engines end a line there.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QString browserAgentScript(const QString& actionKind, const std::optional<QString>& selector,
                           const std::optional<QString>& value)
{
    const QString null = QStringLiteral("null");
    return QStringLiteral("(() => {\n  const specRaw = ") +
           (selector ? javaScriptStringLiteral(*selector) : null) +
           QStringLiteral(";\n  const actionKind = \"") + actionKind +
           QStringLiteral("\";\n  const value = ") + (value ? javaScriptStringLiteral(*value) : null) +
           QStringLiteral(";\n") + actionsBody();
}

} // namespace plumora
