#include "PlumoraLocalBackend/Storage/LocalMultipartForm.h"

#include <algorithm>
#include <map>

namespace plumora {

namespace {

const QByteArray lineEnd = "\r\n";

// A header value's leading token ("form-data", "multipart/form-data") lower-cased, and its
// parameters by lower-cased name, their quoted strings unquoted; nothing when a quote is left
// open.
struct HeaderValue
{
    QByteArray token;
    std::map<QByteArray, QByteArray> parameters;
};

// What precedes the first ';' of a header value, or all of it.
QByteArray leadingToken(const QByteArray& value)
{
    const qsizetype semicolon = value.indexOf(';');
    return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
}

std::optional<HeaderValue> parseHeaderValue(const QByteArray& value)
{
    HeaderValue parsed;
    qsizetype at = value.indexOf(';');
    parsed.token = leadingToken(value);
    while (at >= 0 && at < value.size()) {
        ++at; // past ';'
        const qsizetype equals = value.indexOf('=', at);
        if (equals < 0)
            break;
        const QByteArray name = value.mid(at, equals - at).trimmed().toLower();
        at = equals + 1;
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t'))
            ++at;
        QByteArray parameter;
        if (at < value.size() && value[at] == '"') {
            ++at;
            bool closed = false;
            for (; at < value.size(); ++at) {
                if (value[at] == '\\' && at + 1 < value.size()) {
                    parameter += value[++at];
                } else if (value[at] == '"') {
                    closed = true;
                    ++at;
                    break;
                } else {
                    parameter += value[at];
                }
            }
            if (!closed)
                return std::nullopt;
            at = value.indexOf(';', at);
        } else {
            const qsizetype end = value.indexOf(';', at);
            parameter = value.mid(at, end < 0 ? -1 : end - at).trimmed();
            at = end;
        }
        parsed.parameters.emplace(name, parameter);
    }
    return parsed;
}

// A part's headers, from the line after its delimiter to the blank line, into `part`.
bool readPartHeaders(const QByteArray& block, LocalFormPart& part)
{
    bool named = false;
    for (const QByteArray& line : block.split('\n')) {
        const QByteArray header = line.endsWith('\r') ? line.chopped(1) : line;
        if (header.isEmpty())
            continue;
        const qsizetype colon = header.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = header.left(colon).trimmed().toLower();
        const QByteArray value = header.mid(colon + 1).trimmed();
        if (name == "content-type") {
            part.contentType = value;
        } else if (name == "content-disposition") {
            const std::optional<HeaderValue> disposition = parseHeaderValue(value);
            if (!disposition || disposition->token != "form-data")
                return false;
            const auto fieldName = disposition->parameters.find("name");
            if (fieldName == disposition->parameters.end())
                return false;
            part.name = fieldName->second;
            named = true;
            // "filename*" is the extended form of the same parameter.
            for (const char* key : {"filename", "filename*"}) {
                const auto fileName = disposition->parameters.find(key);
                if (fileName != disposition->parameters.end() && !part.fileName)
                    part.fileName = fileName->second;
            }
        }
    }
    return named;
}

} // namespace

bool LocalMultipartForm::isForm(const QByteArray& contentType)
{
    return leadingToken(contentType) == "multipart/form-data";
}

std::optional<LocalMultipartForm> LocalMultipartForm::parse(const QByteArray& contentType,
                                                            const QByteArray& body)
{
    const std::optional<HeaderValue> type = parseHeaderValue(contentType);
    if (!type || type->token != "multipart/form-data")
        return std::nullopt;
    const auto boundary = type->parameters.find("boundary");
    // A boundary is at most 70 characters.
    if (boundary == type->parameters.end() || boundary->second.isEmpty() || boundary->second.size() > 70)
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary->second;
    const QByteArray innerDelimiter = lineEnd + delimiter;

    // Whatever precedes the first delimiter is a preamble and means nothing.
    qsizetype at = body.startsWith(delimiter) ? 0 : body.indexOf(innerDelimiter);
    if (at < 0)
        return std::nullopt;
    if (at > 0)
        at += lineEnd.size();

    LocalMultipartForm form;
    while (true) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            return form;
        // Transport padding may follow a delimiter before its line ends.
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.mid(at, lineEnd.size()) != lineEnd)
            return std::nullopt;
        const qsizetype headersEnd = body.indexOf(lineEnd + lineEnd, at);
        if (headersEnd < 0)
            return std::nullopt;
        // A part without headers has its blank line right after the delimiter's.
        const qsizetype headersStart = std::min(at + lineEnd.size(), headersEnd);
        LocalFormPart part;
        if (!readPartHeaders(body.mid(headersStart, headersEnd - headersStart), part))
            return std::nullopt;
        const qsizetype contentStart = headersEnd + 2 * lineEnd.size();
        const qsizetype next = body.indexOf(innerDelimiter, contentStart);
        if (next < 0)
            return std::nullopt;
        part.bytes = body.mid(contentStart, next - contentStart);
        form.parts.append(std::move(part));
        at = next + lineEnd.size();
    }
}

const LocalFormPart* LocalMultipartForm::file() const
{
    for (const LocalFormPart& part : parts)
        if (part.fileName)
            return &part;
    return nullptr;
}

const LocalFormPart* LocalMultipartForm::field(const QByteArray& name) const
{
    for (const LocalFormPart& part : parts)
        if (!part.fileName && part.name == name)
            return &part;
    return nullptr;
}

} // namespace plumora
