#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace plumora {

// One part of a "multipart/form-data" body.
struct LocalFormPart
{
    QByteArray name;
    // Set for a file part, even when the sender gave an empty name.
    std::optional<QByteArray> fileName;
    // Empty when the part declares none.
    QByteArray contentType;
    QByteArray bytes;
};

// A "multipart/form-data" body read whole, as clients of the storage service send an upload
// (fields such as "cacheControl", then the file part).
struct LocalMultipartForm
{
    QList<LocalFormPart> parts;

    // Whether `contentType` (a Content-Type header) announces a form.
    static bool isForm(const QByteArray& contentType);
    // The parts of `body` under the boundary that `contentType` names; nothing when the header
    // names no usable boundary, a delimiter or a part's headers are broken, a part is not a
    // named form-data part, or the closing delimiter is missing.
    static std::optional<LocalMultipartForm> parse(const QByteArray& contentType, const QByteArray& body);

    // The first file part, or null.
    const LocalFormPart* file() const;
    // The first field (a part without a file name) called `name`, or null.
    const LocalFormPart* field(const QByteArray& name) const;
};

} // namespace plumora
