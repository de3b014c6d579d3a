#include "PlumoraApp/Menu/MenuBackdropStream.h"

#include "PlumoraApp/Menu/MenuBackdropPictureMemory.h"

#include <QtEndian>

#include <climits>
#include <cstring>

namespace plumora {

namespace {

constexpr char kMagic[4] = {'F', 'W', 'B', 'D'};
constexpr quint32 kVersion = 1;
constexpr quint32 kFrameTag = 1;
constexpr quint32 kEndTag = 2;
constexpr qsizetype kHeaderBytes = 16;
constexpr qsizetype kRecordBytes = 8;

void append(QByteArray& bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

quint32 numberAt(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

QByteArray MenuBackdropStream::header(QSize pixels)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    append(bytes, kVersion);
    append(bytes, quint32(pixels.width()));
    append(bytes, quint32(pixels.height()));
    return bytes;
}

QByteArray MenuBackdropStream::frameRecord(int slot, const QImage& picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    QByteArray bytes;
    bytes.reserve(kRecordBytes + rowBytes * pixels.height());
    append(bytes, kFrameTag);
    append(bytes, quint32(slot));
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    return bytes;
}

QByteArray MenuBackdropStream::endRecord(int passLength)
{
    QByteArray bytes;
    append(bytes, kEndTag);
    append(bytes, quint32(passLength));
    return bytes;
}

MenuBackdropStreamReader::MenuBackdropStreamReader(QSize pixels, int maxSlots)
    : m_pixels(pixels), m_maxSlots(maxSlots), m_frameBytes(qsizetype(pixels.width()) * pixels.height() * 4)
{
}

MenuBackdropStreamReader::Read MenuBackdropStreamReader::take(QByteArrayView bytes)
{
    Read read;
    if (m_problem)
        return read;
    if (ended()) {
        if (!bytes.isEmpty())
            fail(QStringLiteral("bytes after the end of the stream"));
        return read;
    }
    m_pending.append(bytes);
    while (!m_problem && !ended() && takeOne(read)) {
    }
    if (ended() && !m_pending.isEmpty())
        fail(QStringLiteral("bytes after the end of the stream"));
    return read;
}

void MenuBackdropStreamReader::finish()
{
    if (!m_problem && !ended())
        fail(m_expecting == Expecting::header && m_pending.isEmpty()
                 ? QStringLiteral("the stream is empty")
                 : QStringLiteral("the stream stopped short"));
}

bool MenuBackdropStreamReader::takeOne(Read& read)
{
    switch (m_expecting) {
    case Expecting::header:
        return takeHeader();
    case Expecting::record:
        return takeRecord(read);
    case Expecting::framePixels:
        return takeFramePixels(read);
    }
    return false;
}

bool MenuBackdropStreamReader::takeHeader()
{
    if (m_pending.size() < kHeaderBytes)
        return false;
    if (std::memcmp(m_pending.constData(), kMagic, sizeof kMagic) != 0) {
        fail(QStringLiteral("not a backdrop stream"));
        return false;
    }
    if (numberAt(m_pending, 4) != kVersion) {
        fail(QStringLiteral("a backdrop stream of version %1").arg(numberAt(m_pending, 4)));
        return false;
    }
    const QSize sent(int(qMin<quint32>(numberAt(m_pending, 8), INT_MAX)),
                     int(qMin<quint32>(numberAt(m_pending, 12), INT_MAX)));
    if (sent != m_pixels) {
        fail(QStringLiteral("pictures of %1x%2 where %3x%4 were asked for")
                 .arg(sent.width())
                 .arg(sent.height())
                 .arg(m_pixels.width())
                 .arg(m_pixels.height()));
        return false;
    }
    m_pending.remove(0, kHeaderBytes);
    m_expecting = Expecting::record;
    return true;
}

bool MenuBackdropStreamReader::takeRecord(Read& read)
{
    if (m_pending.size() < kRecordBytes)
        return false;
    const quint32 tag = numberAt(m_pending, 0);
    const quint32 number = numberAt(m_pending, 4);
    if (tag == kFrameTag) {
        if (number >= quint32(m_maxSlots)) {
            fail(QStringLiteral("slot %1 beyond the limit of %2").arg(number).arg(m_maxSlots));
            return false;
        }
        if (int(number) <= m_lastSlot) {
            fail(QStringLiteral("slot %1 after slot %2").arg(number).arg(m_lastSlot));
            return false;
        }
        m_slotOfPixels = int(number);
        m_expecting = Expecting::framePixels;
    } else if (tag == kEndTag) {
        if (m_lastSlot < 0) {
            fail(QStringLiteral("the stream ended without a picture"));
            return false;
        }
        if (number <= quint32(m_lastSlot) || number > quint32(m_maxSlots)) {
            fail(QStringLiteral("a pass of %1 slots after slot %2").arg(number).arg(m_lastSlot));
            return false;
        }
        m_passLength = int(number);
        read.passLength = m_passLength;
    } else {
        fail(QStringLiteral("a record of unknown kind %1").arg(tag));
        return false;
    }
    m_pending.remove(0, kRecordBytes);
    return true;
}

bool MenuBackdropStreamReader::takeFramePixels(Read& read)
{
    if (m_pending.size() < m_frameBytes)
        return false;
    QImage picture = pictureOutsideTheHeap(m_pixels);
    const qsizetype rowBytes = qsizetype(m_pixels.width()) * 4;
    for (int y = 0; y < m_pixels.height(); ++y)
        std::memcpy(picture.scanLine(y), m_pending.constData() + y * rowBytes, size_t(rowBytes));
    m_pending.remove(0, m_frameBytes);
    m_lastSlot = m_slotOfPixels;
    read.frames.push_back({m_slotOfPixels, std::move(picture)});
    m_expecting = Expecting::record;
    return true;
}

void MenuBackdropStreamReader::fail(QString problem)
{
    m_problem = std::move(problem);
    m_pending.clear();
}

} // namespace plumora
