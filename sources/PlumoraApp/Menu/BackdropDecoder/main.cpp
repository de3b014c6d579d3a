// fablewisp-backdrop-decoder <clip> <width> <height> <corner radius>: decodes one pass of the
// menu header's backdrop clip and writes the pictures of its shown slots, made at width x height
// pixels with rounded corners, to its standard output as MenuBackdropStream describes, then
// ends. The program starts it so that it never loads a video decoder itself.

#include "BackdropClipDecoder.h"

#include "PlumoraApp/Menu/MenuBackdropPacing.h"
#include "PlumoraApp/Menu/MenuBackdropPicture.h"
#include "PlumoraApp/Menu/MenuBackdropStream.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

using namespace plumora;

struct Request
{
    QString clip;
    QSize pixels;
    double cornerRadiusPixels = 0;
};

std::optional<Request> requestFrom(int argc, char** argv)
{
    if (argc != 5)
        return std::nullopt;
    bool widthRead = false;
    bool heightRead = false;
    bool radiusRead = false;
    Request request{.clip = QString::fromLocal8Bit(argv[1]),
                    .pixels =
                        QSize(QByteArray(argv[2]).toInt(&widthRead), QByteArray(argv[3]).toInt(&heightRead)),
                    .cornerRadiusPixels = QByteArray(argv[4]).toDouble(&radiusRead)};
    if (!widthRead || !heightRead || !radiusRead || request.pixels.isEmpty() ||
        request.pixels.width() > MenuBackdropStream::kMaxSide ||
        request.pixels.height() > MenuBackdropStream::kMaxSide || request.cornerRadiusPixels < 0)
        return std::nullopt;
    return request;
}

bool send(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Request> request = requestFrom(argc, argv);
    if (!request) {
        std::fputs("usage: fablewisp-backdrop-decoder <clip> <width> <height> <corner radius>\n", stderr);
        return 2;
    }
    BackdropClipDecoder decoder(request->clip);
    if (!decoder.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(decoder.problem()));
        return 1;
    }
    if (!send(MenuBackdropStream::header(request->pixels)))
        return 3;
    int lastSlot = -1;
    bool written = true;
    const bool decoded = decoder.decode([&](qint64 start, const std::function<QImage()>& frame) {
        const std::optional<qint64> slot = MenuBackdropPacing::pictureSlot(start);
        // Frames of a slot already sent, and frames without a start time, show nothing new.
        if (!slot || *slot <= lastSlot)
            return true;
        if (*slot >= MenuBackdropStream::kMaxSlots)
            return false;
        const QImage image = frame();
        if (image.isNull())
            return true;
        lastSlot = int(*slot);
        written = send(MenuBackdropStream::frameRecord(
            lastSlot, MenuBackdropPicture::makePicture(image, request->pixels, request->cornerRadiusPixels)));
        return written;
    });
    if (!written)
        return 3;
    if (!decoded) {
        std::fprintf(stderr, "%s\n", qPrintable(decoder.problem()));
        return 1;
    }
    if (lastSlot < 0) {
        std::fputs("the clip holds no picture\n", stderr);
        return 1;
    }
    return send(MenuBackdropStream::endRecord(lastSlot + 1)) ? 0 : 3;
}
