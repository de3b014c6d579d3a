#include "PlumoraApp/Account/PlumoraProfileAvatarImageProcessor.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace plumora::PlumoraProfileAvatarImageProcessor {

namespace {

const char* describeKind(ProcessingError::Kind kind)
{
    switch (kind) {
    case ProcessingError::Kind::invalidImage:
        return "Fablewisp couldn't read that image.";
    case ProcessingError::Kind::renderFailed:
        return "Fablewisp couldn't prepare that image for upload.";
    case ProcessingError::Kind::encodingFailed:
        break;
    }
    return "Fablewisp couldn't encode the profile photo.";
}

} // namespace

ProcessingError::ProcessingError(Kind kind) : PlumoraError(describeKind(kind)), m_kind(kind) {}

QByteArray processedJPEGData(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw ProcessingError(ProcessingError::Kind::invalidImage);
    // Decode at a reduced size, so a large photo never sits in memory whole.
    QSize size = reader.size();
    if (size.isValid()) {
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        if (std::max(size.width(), size.height()) > maximumDecodedSide) {
            QSize scaled = size.scaled(maximumDecodedSide, maximumDecodedSide, Qt::KeepAspectRatio);
            // The scaled size applies before the orientation transform.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                scaled.transpose();
            reader.setScaledSize(scaled);
        }
    }
    const QImage decoded = reader.read();
    if (decoded.isNull())
        throw ProcessingError(ProcessingError::Kind::invalidImage);
    const int side = std::min(decoded.width(), decoded.height());
    const QImage square =
        decoded.copy((decoded.width() - side) / 2, (decoded.height() - side) / 2, side, side);
    if (square.isNull())
        throw ProcessingError(ProcessingError::Kind::renderFailed);
    const QImage scaled =
        square.convertToFormat(QImage::Format_RGB32)
            .scaled(outputSide, outputSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull() || scaled.size() != QSize(outputSide, outputSide))
        throw ProcessingError(ProcessingError::Kind::renderFailed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(scaled))
        throw ProcessingError(ProcessingError::Kind::encodingFailed);
    return bytes;
}

} // namespace plumora::PlumoraProfileAvatarImageProcessor
