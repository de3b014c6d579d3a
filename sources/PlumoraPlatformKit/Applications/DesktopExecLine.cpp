#include "PlumoraPlatformKit/Applications/DesktopExecLine.h"

#include <utility>
#include <vector>

namespace plumora {

namespace {

struct ExecToken
{
    QString text;
    bool quoted = false;
};

// Splits at unquoted white space; inside double quotes a backslash keeps the next character.
std::optional<std::vector<ExecToken>> execTokens(const QString& exec)
{
    std::vector<ExecToken> out;
    ExecToken current;
    bool inToken = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current.text += exec.at(++i);
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current.text += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inToken)
                out.push_back(std::exchange(current, ExecToken{}));
            inToken = false;
            continue;
        }
        inToken = true;
        if (c == u'"') {
            inQuotes = true;
            current.quoted = true;
        } else {
            current.text += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inToken)
        out.push_back(current);
    return out;
}

} // namespace

std::optional<QStringList> desktopExecArguments(const QString& exec, const QStringList& addresses,
                                                const QString& name)
{
    const std::optional<std::vector<ExecToken>> split = execTokens(exec);
    if (!split || split->empty())
        return std::nullopt;
    QStringList arguments;
    for (const ExecToken& token : *split) {
        if (token.quoted) {
            arguments << token.text;
            continue;
        }
        // A field code on its own may stand for several arguments or none.
        if (token.text == QLatin1String("%U") || token.text == QLatin1String("%F")) {
            arguments << addresses;
            continue;
        }
        QString expanded;
        bool keep = true;
        for (qsizetype i = 0; i < token.text.size(); ++i) {
            const QChar c = token.text.at(i);
            if (c != u'%' || i + 1 >= token.text.size()) {
                expanded += c;
                continue;
            }
            const QChar code = token.text.at(++i);
            if (code == u'%')
                expanded += u'%';
            else if (code == u'u' || code == u'f' || code == u'U' || code == u'F')
                expanded += addresses.value(0);
            else if (code == u'c')
                expanded += name;
            if ((code == u'u' || code == u'f') && addresses.isEmpty() && token.text.size() == 2)
                keep = false;
        }
        if (keep && !(expanded.isEmpty() && token.text.size() == 2 && token.text.startsWith(u'%')))
            arguments << expanded;
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}

} // namespace plumora
