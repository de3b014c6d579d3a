#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Storage/LocalMultipartForm.h"
#include "PlumoraLocalBackend/Storage/LocalObjectPath.h"
#include "PlumoraLocalBackend/Storage/LocalStorageObjects.h"

#include <QLoggingCategory>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcLocalStorage, "com.plumora.localbackend.storage")

const QString objectPrefix = QStringLiteral("/storage/v1/object/");
const QString publicPrefix = QStringLiteral("/storage/v1/object/public/");
const QString authenticatedPrefix = QStringLiteral("/storage/v1/object/authenticated/");

LocalReply storageError(const char* statusCode, const char* error, const char* message, int status = 400)
{
    return LocalReply::json({{"statusCode", statusCode}, {"error", error}, {"message", message}}, status);
}

LocalReply invalidKey()
{
    return storageError("400", "InvalidKey", "Invalid key");
}

LocalReply bucketNotFound()
{
    return storageError("404", "Bucket not found", "Bucket not found");
}

LocalReply objectNotFound()
{
    return storageError("404", "not_found", "Object not found");
}

LocalReply policyRefusal()
{
    return storageError("403", "Unauthorized", "new row violates row-level security policy");
}

// A header the caller chose, kept only when it is one line of printable ASCII, since it is
// sent back to every reader.
QByteArray headerOr(const QByteArray& value, const QByteArray& fallback)
{
    if (value.isEmpty() || value.size() > 255)
        return fallback;
    for (const char character : value) {
        if (character < 0x20 || character > 0x7e)
            return fallback;
    }
    return value;
}

// "<bucket>/<path>" after a prefix.
std::pair<QString, QString> bucketAndPath(const QString& rest)
{
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return {rest, QString()};
    return {rest.left(slash), rest.mid(slash + 1)};
}

// What an upload carries: the body as it is, or a form's file part with the content type it
// declares. A form's "cacheControl" field is the seconds of its max-age, as the hosted service
// takes it (the request's Cache-Control header is not read then).
struct SentObject
{
    enum class Problem { none, unreadableForm, noFilePart };

    Problem problem = Problem::none;
    LocalStoredObject object;
};

SentObject sentObject(const LocalRequest& request)
{
    SentObject sent;
    const QByteArray contentType = request.header("content-type");
    if (!LocalMultipartForm::isForm(contentType)) {
        sent.object.contentType = headerOr(contentType, "application/octet-stream");
        sent.object.cacheControl = headerOr(request.header("cache-control"), "no-cache");
        sent.object.bytes = request.body;
        return sent;
    }
    const std::optional<LocalMultipartForm> form = LocalMultipartForm::parse(contentType, request.body);
    const LocalFormPart* file = form ? form->file() : nullptr;
    if (!file) {
        sent.problem = form ? SentObject::Problem::noFilePart : SentObject::Problem::unreadableForm;
        return sent;
    }
    sent.object.contentType = headerOr(file->contentType, "application/octet-stream");
    const LocalFormPart* cacheSeconds = form->field("cacheControl");
    sent.object.cacheControl = cacheSeconds && !cacheSeconds->bytes.isEmpty()
                                   ? headerOr("max-age=" + cacheSeconds->bytes, "no-cache")
                                   : QByteArray("no-cache");
    sent.object.bytes = file->bytes;
    return sent;
}

} // namespace

LocalStorageService::LocalStorageService(Parts parts)
    : m_objects(std::make_unique<LocalStorageObjects>(parts.store)), m_clock(parts.clock)
{
}

LocalStorageService::~LocalStorageService() = default;

void LocalStorageService::addBucket(const QString& name, bool isPublic, bool guestUploads)
{
    m_buckets[name] = Bucket{isPublic, guestUploads};
}

std::map<QString, QByteArray> LocalStorageService::objects() const
{
    return m_objects->all();
}

QCoro::Task<LocalReply> LocalStorageService::handle(LocalRequest request, LocalCaller caller)
{
    try {
        co_return answer(request, caller);
    } catch (const LocalStoreError& error) {
        qCWarning(lcLocalStorage) << "a storage request failed:" << error.what();
        co_return storageError("500", "internal", "Internal Server Error", 500);
    }
}

LocalReply LocalStorageService::answer(const LocalRequest& request, const LocalCaller& caller)
{
    if (request.path.startsWith(publicPrefix) && request.method == "GET") {
        const auto [bucket, path] = bucketAndPath(request.path.mid(publicPrefix.size()));
        return readPublic(bucket, path);
    }
    if (request.path.startsWith(authenticatedPrefix) && request.method == "GET") {
        const auto [bucket, path] = bucketAndPath(request.path.mid(authenticatedPrefix.size()));
        return download(caller, bucket, path);
    }
    if (request.path.startsWith(objectPrefix) && !request.path.startsWith(publicPrefix) &&
        !request.path.startsWith(authenticatedPrefix)) {
        const auto [bucket, path] = bucketAndPath(request.path.mid(objectPrefix.size()));
        if (request.method == "POST" || request.method == "PUT")
            return upload(request, caller, bucket, path);
        if (request.method == "DELETE")
            return remove(caller, bucket, path);
        if (request.method == "GET")
            return download(caller, bucket, path);
    }
    return storageError("404", "Not Found", "Route not found", 404);
}

bool LocalStorageService::mayWrite(const LocalCaller& caller, const Bucket& bucket, const QString& path) const
{
    const QString folder = LocalObjectPath::folderOf(path);
    if (caller.isSignedIn())
        return folder == caller.userId.toLower();
    return bucket.guestUploads && folder == QLatin1String("guest");
}

LocalReply LocalStorageService::upload(const LocalRequest& request, const LocalCaller& caller,
                                       const QString& bucket, const QString& path)
{
    if (!LocalObjectPath::isValid(path))
        return invalidKey();
    const auto found = m_buckets.find(bucket);
    if (found == m_buckets.end())
        return bucketNotFound();
    if (!mayWrite(caller, found->second, path))
        return policyRefusal();
    SentObject sent = sentObject(request);
    if (sent.problem == SentObject::Problem::unreadableForm)
        return storageError("400", "InvalidRequest", "The multipart form could not be read");
    if (sent.problem == SentObject::Problem::noFilePart)
        return storageError("400", "InvalidRequest", "No content provided");
    if (sent.object.bytes.size() > maxObjectBytes)
        return storageError("413", "Payload too large", "The object exceeded the maximum allowed size");

    LocalStoredObject object = std::move(sent.object);
    object.owner = caller.userId;
    object.updatedAt = m_clock.now();
    // PUT is the service's update: it always replaces.
    const bool replace =
        request.method == "PUT" || request.header("x-upsert").compare("true", Qt::CaseInsensitive) == 0;
    QString id;
    if (m_objects->put(bucket, path, object, replace, &id) == LocalStorageObjects::PutResult::duplicate)
        return storageError("409", "Duplicate", "The resource already exists");
    return LocalReply::json({{"Key", bucket + u'/' + path}, {"Id", id}});
}

LocalReply LocalStorageService::remove(const LocalCaller& caller, const QString& bucket, const QString& path)
{
    if (!LocalObjectPath::isValid(path))
        return invalidKey();
    const auto found = m_buckets.find(bucket);
    if (found == m_buckets.end())
        return bucketNotFound();
    if (!mayWrite(caller, found->second, path))
        return policyRefusal();
    if (!m_objects->remove(bucket, path))
        return objectNotFound();
    return LocalReply::json({{"message", "Successfully deleted"}});
}

bool LocalStorageService::mayRead(const LocalCaller& caller, const QString& path) const
{
    // Guests only ever write (feedback attachments): one guest never reads another's.
    return caller.isSignedIn() && LocalObjectPath::folderOf(path) == caller.userId.toLower();
}

LocalReply LocalStorageService::download(const LocalCaller& caller, const QString& bucket,
                                         const QString& path) const
{
    if (!LocalObjectPath::isValid(path))
        return invalidKey();
    const auto found = m_buckets.find(bucket);
    if (found == m_buckets.end())
        return bucketNotFound();
    // An object the caller may not read is not there for them, as a row the policy hides.
    if (!mayRead(caller, path))
        return objectNotFound();
    const std::optional<LocalStoredObject> object = m_objects->find(bucket, path);
    if (!object)
        return objectNotFound();
    return LocalReply::bytes(object->bytes, object->contentType)
        .withHeader("Cache-Control", object->cacheControl);
}

LocalReply LocalStorageService::readPublic(const QString& bucket, const QString& path) const
{
    if (!LocalObjectPath::isValid(path))
        return invalidKey();
    // A private bucket is not there for this address: saying more would tell what it holds.
    const auto found = m_buckets.find(bucket);
    if (found == m_buckets.end() || !found->second.isPublic)
        return bucketNotFound();
    const std::optional<LocalStoredObject> object = m_objects->find(bucket, path);
    if (!object)
        return objectNotFound();
    return LocalReply::bytes(object->bytes, object->contentType)
        .withHeader("Cache-Control", object->cacheControl);
}

} // namespace plumora
