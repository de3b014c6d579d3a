#include "PlumoraApp/Chat/ComposerAttachmentIntake.h"

#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <algorithm>

namespace plumora::ComposerAttachmentIntake {

namespace {

// Chips draw the picture a few points across; the full picture is only needed for encoding.
constexpr int thumbnailSide = 96;
// A copied file that claims a huge picture is not decoded: the limit is on the decoded size.
constexpr int decodedImageLimitMegabytes = 128;

QString fileName(const QUrl& file)
{
    const QString name = file.isLocalFile() ? QFileInfo(file.toLocalFile()).fileName() : file.fileName();
    return name.isEmpty() ? file.toDisplayString() : name;
}

// Judged by the name alone, as the file chooser's types are: an image without an image
// extension is an ordinary file.
bool namesAnImage(const QUrl& file)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName(file), QMimeDatabase::MatchExtension);
    return type.isValid() && type.name().startsWith(QLatin1String("image/"));
}

QImage loadImage(const QUrl& file)
{
    if (!file.isLocalFile())
        return {};
    QImageReader reader(file.toLocalFile());
    reader.setAllocationLimit(decodedImageLimitMegabytes);
    reader.setAutoTransform(true);
    return reader.read();
}

DesktopChatAttachment plainAttachment(const QString& name)
{
    return {.id = QUuid::createUuid(), .name = name, .thumbnail = {}, .imageData = {}, .mediaType = {}};
}

DesktopChatAttachment imageAttachment(const QString& name, const QImage& image, const ImageEncoder& encode)
{
    DesktopChatAttachment attachment = plainAttachment(name);
    attachment.thumbnail =
        image.width() > thumbnailSide || image.height() > thumbnailSide
            ? image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
    if (const std::optional<EncodedImage> encoded = encode ? encode(image) : std::nullopt) {
        attachment.imageData = encoded->data;
        attachment.mediaType = encoded->mediaType;
    }
    return attachment;
}

} // namespace

int imageCount(const std::vector<DesktopChatAttachment>& attachments)
{
    return static_cast<int>(
        std::count_if(attachments.begin(), attachments.end(),
                      [](const DesktopChatAttachment& a) { return a.imageData.has_value(); }));
}

std::vector<DesktopChatAttachment> importedFiles(const QList<QUrl>& files, int imageCountBefore,
                                                 const ImageEncoder& encode)
{
    std::vector<DesktopChatAttachment> added;
    int images = imageCountBefore;
    for (const QUrl& file : files) {
        const QString name = fileName(file);
        if (!namesAnImage(file)) {
            added.push_back(plainAttachment(name));
            continue;
        }
        if (images >= maximumImages)
            continue;
        const QImage image = loadImage(file);
        if (image.isNull()) {
            added.push_back(plainAttachment(name));
            continue;
        }
        added.push_back(imageAttachment(name, image, encode));
        if (added.back().imageData)
            ++images;
    }
    return added;
}

std::vector<DesktopChatAttachment> acceptedPaste(const std::vector<DesktopChatAttachment>& pasted,
                                                 int imageCountBefore)
{
    std::vector<DesktopChatAttachment> accepted;
    int images = imageCountBefore;
    for (const DesktopChatAttachment& attachment : pasted) {
        if (attachment.imageData) {
            if (images >= maximumImages)
                continue;
            ++images;
        }
        accepted.push_back(attachment);
    }
    return accepted;
}

std::vector<DesktopChatAttachment> clipboardImages(const Pasteboard& clipboard, const ImageEncoder& encode)
{
    std::vector<DesktopChatAttachment> pasted;
    for (const QUrl& file : clipboard.files()) {
        if (static_cast<int>(pasted.size()) == maximumImages)
            break;
        if (!namesAnImage(file))
            continue;
        if (const QImage image = loadImage(file); !image.isNull())
            pasted.push_back(imageAttachment(fileName(file), image, encode));
    }
    if (!pasted.empty())
        return pasted;
    if (const QImage image = clipboard.image(); !image.isNull())
        pasted.push_back(imageAttachment(QStringLiteral("Screenshot"), image, encode));
    return pasted;
}

} // namespace plumora::ComposerAttachmentIntake
