#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// The pictures of the backdrop's clip as its decoder program sends them down a pipe: a header
// (magic, version, the pictures' width and height), then one record per shown slot, in rising
// slot order (its number, then the premultiplied ARGB pixels row by row), then an end record with
// the number of slots in a pass. Numbers are 32-bit little-endian.
namespace MenuBackdropStream {

// The longest clip a pass may hold, in slots: half a minute at the shown rate.
inline constexpr int kMaxSlots = 360;
// The largest picture asked for, per side in pixels.
inline constexpr int kMaxSide = 4096;

QByteArray header(QSize pixels);
// `picture` is premultiplied ARGB at the header's size.
QByteArray frameRecord(int slot, const QImage& picture);
QByteArray endRecord(int passLength);

} // namespace MenuBackdropStream

// Reads the stream as it arrives, checking it against what was asked: the size, the slot limit,
// the order. The first fault stops the reading; nothing after it is taken.
class MenuBackdropStreamReader
{
public:
    struct Frame
    {
        int slot = 0;
        QImage picture;
    };
    // What a piece of the stream completed, in order.
    struct Read
    {
        std::vector<Frame> frames;
        // The stream's end arrived: the number of slots in a pass.
        std::optional<int> passLength;
    };

    explicit MenuBackdropStreamReader(QSize pixels, int maxSlots = MenuBackdropStream::kMaxSlots);

    Read take(QByteArrayView bytes);
    // The input is over: a stream that did not reach its end record is short.
    void finish();

    bool ended() const { return m_passLength.has_value(); }
    // The number of slots in a pass, once the end arrived.
    std::optional<int> passLength() const { return m_passLength; }
    const std::optional<QString>& problem() const { return m_problem; }

private:
    enum class Expecting { header, record, framePixels };

    // Takes one complete part from the pending bytes; false when more bytes are needed.
    bool takeOne(Read& read);
    bool takeHeader();
    bool takeRecord(Read& read);
    bool takeFramePixels(Read& read);
    void fail(QString problem);

    QSize m_pixels;
    int m_maxSlots;
    qsizetype m_frameBytes;
    QByteArray m_pending;
    Expecting m_expecting = Expecting::header;
    int m_lastSlot = -1;
    int m_slotOfPixels = 0;
    std::optional<int> m_passLength;
    std::optional<QString> m_problem;
};

} // namespace plumora
