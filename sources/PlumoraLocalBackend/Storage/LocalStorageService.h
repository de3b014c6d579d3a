#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace plumora {

class LocalBackendStore;
class LocalStorageObjects;

// "/storage/v1": buckets of objects, with the policies a hosted project of ours has. A
// signed-in user writes and deletes below the folder named by their (lower-case) id; a guest
// only below "guest/" of a bucket that takes guest uploads. An existing object is replaced only
// with "x-upsert: true" (or PUT). An upload is the body itself, or, sent as
// "multipart/form-data", the form's file part. Public buckets are read by anyone at
// "/object/public/<bucket>/<path>"; a signed-in user downloads what is below their folder at
// "/object/<bucket>/<path>" or "/object/authenticated/<bucket>/<path>". Refusals carry the storage service's
// body
// {"statusCode", "error", "message"} with HTTP 400, the status in "statusCode", as the hosted
// service answers; a store failure is a 500. Main thread.
class LocalStorageService : public LocalBackendArea
{
public:
    // The largest object, in bytes.
    static constexpr qsizetype maxObjectBytes = 10 * 1024 * 1024;

    struct Parts
    {
        LocalBackendStore& store;
        Clock& clock;
    };

    explicit LocalStorageService(Parts parts);
    ~LocalStorageService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Declares a bucket (again: its settings change, its objects stay). `guestUploads` lets a
    // signed-out caller write below "guest/".
    void addBucket(const QString& name, bool isPublic, bool guestUploads = false);
    // Every stored object's bytes by "bucket/path".
    std::map<QString, QByteArray> objects() const;

private:
    struct Bucket
    {
        bool isPublic = false;
        bool guestUploads = false;
    };

    LocalReply answer(const LocalRequest& request, const LocalCaller& caller);
    LocalReply upload(const LocalRequest& request, const LocalCaller& caller, const QString& bucket,
                      const QString& path);
    LocalReply remove(const LocalCaller& caller, const QString& bucket, const QString& path);
    LocalReply download(const LocalCaller& caller, const QString& bucket, const QString& path) const;
    LocalReply readPublic(const QString& bucket, const QString& path) const;
    // Whether `caller` may write or delete `path` in `bucket`.
    bool mayWrite(const LocalCaller& caller, const Bucket& bucket, const QString& path) const;
    bool mayRead(const LocalCaller& caller, const QString& path) const;

    std::unique_ptr<LocalStorageObjects> m_objects;
    Clock& m_clock;
    std::map<QString, Bucket> m_buckets;
};

} // namespace plumora
