#include "PlumoraApp/Menu/MenuBackdropStream.h"

#include <QtEndian>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QSize kAsked(4, 2);

// A picture whose every pixel tells the slot it was made for.
QImage slotPicture(int slot)
{
    QImage image(kAsked, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(slot, 255 - slot, 7, 255));
    return image;
}

QByteArray number(quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray goodHeader()
{
    return MenuBackdropStream::header(kAsked);
}

QByteArray frames(std::initializer_list<int> pictureSlots)
{
    QByteArray bytes;
    for (const int slot : pictureSlots)
        bytes += MenuBackdropStream::frameRecord(slot, slotPicture(slot));
    return bytes;
}

struct StreamCase
{
    const char* name;
    QByteArray stream;
    // The slots of the pictures read, in order, before any fault.
    std::vector<int> pictureSlots;
    std::optional<int> passLength;
    // A part of the problem's text; empty for a good stream.
    const char* problem;
};

class BackdropStreamReading : public ::testing::TestWithParam<StreamCase>
{
};

std::vector<int> slotsOf(const std::vector<MenuBackdropStreamReader::Frame>& read)
{
    std::vector<int> pictureSlots;
    for (const auto& frame : read)
        pictureSlots.push_back(frame.slot);
    return pictureSlots;
}

void expectRead(const StreamCase& expected, const std::vector<MenuBackdropStreamReader::Frame>& read,
                const MenuBackdropStreamReader& reader)
{
    EXPECT_EQ(slotsOf(read), expected.pictureSlots);
    for (const auto& frame : read)
        EXPECT_EQ(frame.picture, slotPicture(frame.slot)) << "slot " << frame.slot;
    EXPECT_EQ(reader.passLength(), expected.passLength);
    if (std::string(expected.problem).empty()) {
        EXPECT_EQ(reader.problem(), std::nullopt) << reader.problem()->toStdString();
    } else {
        ASSERT_TRUE(reader.problem().has_value());
        EXPECT_TRUE(reader.problem()->contains(QLatin1String(expected.problem)))
            << reader.problem()->toStdString();
    }
}

TEST_P(BackdropStreamReading, AtOnce)
{
    MenuBackdropStreamReader reader(kAsked, 8);
    MenuBackdropStreamReader::Read read = reader.take(GetParam().stream);
    reader.finish();
    expectRead(GetParam(), read.frames, reader);
    EXPECT_EQ(read.passLength, GetParam().passLength);
}

// A pipe hands the stream over in pieces of any size; a byte at a time splits every number and
// every row.
TEST_P(BackdropStreamReading, AByteAtATime)
{
    MenuBackdropStreamReader reader(kAsked, 8);
    std::vector<MenuBackdropStreamReader::Frame> read;
    for (const char byte : GetParam().stream) {
        MenuBackdropStreamReader::Read piece = reader.take(QByteArrayView(&byte, 1));
        for (auto& frame : piece.frames)
            read.push_back(std::move(frame));
    }
    reader.finish();
    expectRead(GetParam(), read, reader);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackdropStreamReading,
    ::testing::Values(
        StreamCase{"aWholePass",
                   goodHeader() + frames({0, 1, 2}) + MenuBackdropStream::endRecord(3),
                   {0, 1, 2},
                   3,
                   ""},
        StreamCase{
            "aSkippedSlot", goodHeader() + frames({0, 2}) + MenuBackdropStream::endRecord(4), {0, 2}, 4, ""},
        StreamCase{"nothingAtAll", {}, {}, std::nullopt, "empty"},
        StreamCase{"notABackdropStream",
                   QByteArray("RIFF") + goodHeader().mid(4) + frames({0}),
                   {},
                   std::nullopt,
                   "not a backdrop stream"},
        StreamCase{"anotherVersion",
                   goodHeader().left(4) + number(2) + goodHeader().mid(8),
                   {},
                   std::nullopt,
                   "version 2"},
        StreamCase{"picturesOfAnotherSize",
                   MenuBackdropStream::header(QSize(4000, 4000)) + number(1) + number(0),
                   {},
                   std::nullopt,
                   "4000x4000 where 4x2"},
        StreamCase{"aHeaderCutShort", goodHeader().left(10), {}, std::nullopt, "stopped short"},
        StreamCase{
            "aPictureCutShort", goodHeader() + frames({0, 1}).chopped(3), {0}, std::nullopt, "stopped short"},
        StreamCase{"noEnd", goodHeader() + frames({0, 1}), {0, 1}, std::nullopt, "stopped short"},
        StreamCase{
            "aSlotBeyondTheLimit", goodHeader() + frames({0, 8}), {0}, std::nullopt, "beyond the limit"},
        StreamCase{
            "aSlotSentTwice", goodHeader() + frames({0, 1, 1}), {0, 1}, std::nullopt, "slot 1 after slot 1"},
        StreamCase{"slotsGoingBack", goodHeader() + frames({2, 1}), {2}, std::nullopt, "slot 1 after slot 2"},
        StreamCase{"anUnknownRecord",
                   goodHeader() + frames({0}) + number(7) + number(0),
                   {0},
                   std::nullopt,
                   "unknown kind 7"},
        StreamCase{"anEndWithoutAPicture",
                   goodHeader() + MenuBackdropStream::endRecord(1),
                   {},
                   std::nullopt,
                   "without a picture"},
        StreamCase{"aPassShorterThanItsPictures",
                   goodHeader() + frames({0, 3}) + MenuBackdropStream::endRecord(3),
                   {0, 3},
                   std::nullopt,
                   "a pass of 3 slots after slot 3"},
        StreamCase{"aPassBeyondTheLimit",
                   goodHeader() + frames({0}) + MenuBackdropStream::endRecord(9),
                   {0},
                   std::nullopt,
                   "a pass of 9 slots"},
        StreamCase{"bytesAfterTheEnd",
                   goodHeader() + frames({0}) + MenuBackdropStream::endRecord(1) + "x",
                   {0},
                   1,
                   "after the end"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
