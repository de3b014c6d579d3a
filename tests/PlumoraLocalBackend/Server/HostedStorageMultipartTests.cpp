#include "HostedFormFixture.h"

#include <QHttpMultiPart>

namespace plumora::testing {
namespace {

// Uploads sent as the storage clients send a file: a form of a "cacheControl" field and the
// file part.
class HostedStorageMultipart : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
    }

    QString objectPath() const
    {
        return QStringLiteral("/storage/v1/object/avatars/%1/face.png").arg(ada.userId);
    }

    // Qt's own form writer, over the socket; `cacheSeconds` empty sends no such field.
    WireAnswer uploadForm(const QByteArray& fileBytes, const QByteArray& fileType,
                          const QByteArray& cacheSeconds, bool upsert = false)
    {
        QHttpMultiPart form(QHttpMultiPart::FormDataType);
        if (!cacheSeconds.isEmpty()) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QByteArrayLiteral("form-data; name=\"cacheControl\""));
            field.setBody(cacheSeconds);
            form.append(field);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArrayLiteral("form-data; name=\"\"; filename=\"blob\""));
        file.setHeader(QNetworkRequest::ContentTypeHeader, fileType);
        file.setBody(fileBytes);
        form.append(file);

        QNetworkRequest request(QUrl(server->baseUrl().toString() + objectPath()));
        request.setRawHeader("apikey", hostedFormKey);
        request.setRawHeader("Authorization", "Bearer " + ada.token.toLatin1());
        request.setRawHeader("x-upsert", upsert ? "true" : "false");
        std::unique_ptr<QNetworkReply> reply(network.post(request, &form));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        WireAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        return answer;
    }

    WireAnswer download() { return send("GET", objectPath(), {}, {}, ada.token); }

    Account ada;
};

// Bytes that look like the envelope's own lines, so a reader that cuts at the wrong place shows.
const QByteArray pngLikeBytes = QByteArray("\x89PNG\r\n\x1a\n\0\r\n--not-the-boundary\r\n\r\nend", 36);

TEST_F(HostedStorageMultipart, TheFilePartIsStoredWithItsContentTypeAndCacheSeconds)
{
    const WireAnswer uploaded = uploadForm(pngLikeBytes, "image/png", "3600");
    ASSERT_EQ(uploaded.status, 200) << uploaded.body.toStdString();
    EXPECT_EQ(uploaded.json().value("Key", ""), ("avatars/" + ada.userId + "/face.png").toStdString());

    const WireAnswer got = download();
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, pngLikeBytes);
    EXPECT_EQ(got.header("Content-Type"), "image/png");
    EXPECT_EQ(got.header("Cache-Control"), "max-age=3600");
}

TEST_F(HostedStorageMultipart, AFormWithoutCacheSecondsIsNotCachedAndAnEmptyFileIsAnObject)
{
    ASSERT_EQ(uploadForm(pngLikeBytes, "image/png", "3600").status, 200);
    const WireAnswer replaced = uploadForm({}, "text/plain", {}, true);
    ASSERT_EQ(replaced.status, 200) << replaced.body.toStdString();

    const WireAnswer got = download();
    EXPECT_EQ(got.status, 200);
    EXPECT_TRUE(got.body.isEmpty());
    EXPECT_EQ(got.header("Content-Type"), "text/plain");
    EXPECT_EQ(got.header("Cache-Control"), "no-cache");
}

struct BrokenFormCase
{
    const char* name;
    const char* contentType;
    const char* body;
};

class HostedStorageBrokenForms : public HostedStorageMultipart,
                                 public ::testing::WithParamInterface<BrokenFormCase>
{
};

TEST_P(HostedStorageBrokenForms, AreRefusedAndStoreNothing)
{
    const BrokenFormCase& c = GetParam();
    const WireAnswer uploaded =
        send("POST", objectPath(), c.body, {{"Content-Type", c.contentType}}, ada.token);
    EXPECT_EQ(uploaded.status, 400);
    EXPECT_EQ(uploaded.json().value("statusCode", ""), "400") << uploaded.body.toStdString();
    EXPECT_EQ(uploaded.json().value("error", ""), "InvalidRequest") << uploaded.body.toStdString();
    EXPECT_EQ(download().json().value("statusCode", ""), "404");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedStorageBrokenForms,
    ::testing::Values(
        BrokenFormCase{
            "noBoundary", "multipart/form-data",
            "--b\r\nContent-Disposition: form-data; name=\"\"; filename=\"x\"\r\n\r\nhi\r\n--b--\r\n"},
        BrokenFormCase{"noDelimiterInTheBody", "multipart/form-data; boundary=b", "just the file"},
        BrokenFormCase{"noClosingDelimiter", "multipart/form-data; boundary=b",
                       "--b\r\nContent-Disposition: form-data; name=\"\"; filename=\"x\"\r\n\r\nhi"},
        BrokenFormCase{"headersThatNeverEnd", "multipart/form-data; boundary=b",
                       "--b\r\nContent-Disposition: form-data; name=\"\"; filename=\"x\"\r\n--b--"},
        BrokenFormCase{"aPartThatIsNoFormField", "multipart/form-data; boundary=b",
                       "--b\r\nContent-Type: image/png\r\n\r\nhi\r\n--b--\r\n"},
        BrokenFormCase{
            "aQuoteLeftOpen", "multipart/form-data; boundary=b",
            "--b\r\nContent-Disposition: form-data; name=\"\"; filename=\"x\r\n\r\nhi\r\n--b--\r\n"},
        BrokenFormCase{
            "noFilePart", "multipart/form-data; boundary=b",
            "--b\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n60\r\n--b--\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
