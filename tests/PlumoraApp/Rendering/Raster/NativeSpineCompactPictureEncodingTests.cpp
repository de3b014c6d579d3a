#include "PlumoraApp/Rendering/Raster/NativeSpineCompactPicture.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "bench_render/PackRenderFrames.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <string>
#include <vector>

using namespace plumora;

namespace {

struct Encoding
{
    std::vector<quint32> words;
    std::vector<std::uint32_t> rowStarts;
};

Encoding encodingOf(const NativeSpineCompactPicture& picture)
{
    return {{picture.words().begin(), picture.words().end()},
            {picture.rowStarts().begin(), picture.rowStarts().end()}};
}

// The encoding pixel by pixel, as simple as it can be written: the fast encoder must give exactly
// its words and row starts. `before` null: against transparent.
Encoding scalarEncoding(const QImage& image, const QRect& part, const QImage* before)
{
    Encoding encoding;
    std::vector<quint32>& words = encoding.words;
    const int width = part.width();
    for (int y = 0; y < part.height(); ++y) {
        encoding.rowStarts.push_back(static_cast<std::uint32_t>(words.size()));
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(part.top() + y)) + part.left();
        const auto reference = [&](int x) {
            return before ? reinterpret_cast<const quint32*>(before->constScanLine(y))[x] : 0u;
        };
        int literalFrom = -1;
        const auto endLiteral = [&](int end) {
            if (literalFrom < 0)
                return;
            words.push_back((static_cast<quint32>(end - literalFrom) << 1) |
                            NativeSpineCompactPicture::literal);
            words.insert(words.end(), row + literalFrom, row + end);
            literalFrom = -1;
        };
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && row[end] == reference(end))
                ++end;
            if (end - x >= 2 || (end > x && end == width)) {
                endLiteral(x);
                words.push_back(static_cast<quint32>(end - x) << 1);
                x = end;
            } else {
                if (literalFrom < 0)
                    literalFrom = x;
                x = std::max(end, x + 1);
            }
        }
        endLiteral(width);
    }
    encoding.rowStarts.push_back(static_cast<std::uint32_t>(words.size()));
    return encoding;
}

// A picture and what it is compared with, drawn from rows of '.' (the reference's pixel: clear,
// or for a change what was there before) and 'x' (another), inside a frame of pixels that are not
// part of it, which an encoder reading outside the part would pick up.
struct Pictures
{
    QImage image;
    QRect part;
    QImage before;
};

Pictures picturesOf(const std::vector<std::string>& rows)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    Pictures made{QImage(width + 3, height + 2, QImage::Format_ARGB32_Premultiplied),
                  QRect(2, 1, width, height), QImage(width, height, QImage::Format_ARGB32_Premultiplied)};
    made.image.fill(0x5a5a5a5a);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(made.image.scanLine(y + 1)) + 2;
        auto* was = reinterpret_cast<quint32*>(made.before.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool held = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.';
            // Differences in any one bit, the sign bit included, and colours of alpha 0.
            was[x] = random.generate();
            line[x] = held ? was[x] : was[x] ^ (1u << random.bounded(32));
        }
    }
    return made;
}

// The same rows against transparent: '.' clear, 'x' a colour that is not.
Pictures ownPicturesOf(const std::vector<std::string>& rows)
{
    Pictures made = picturesOf(rows);
    for (int y = 0; y < made.part.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(made.image.scanLine(y + 1)) + 2;
        for (int x = 0; x < made.part.width(); ++x)
            line[x] =
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.' ? 0u : 0x00ffffffu - x;
    }
    return made;
}

std::string repeated(const std::string& pattern, int width)
{
    std::string row;
    while (static_cast<int>(row.size()) < width)
        row += pattern;
    return row.substr(0, static_cast<std::size_t>(width));
}

struct StretchCase
{
    const char* name;
    std::vector<std::string> rows;
};

// Runs that end where the encoder's words of bits or its vectors end (at 8, 32 and 64 pixels) or
// just past them, and rows whose width is no multiple of either.
std::vector<StretchCase> stretchCases()
{
    std::vector<StretchCase> cases{
        {"runs of one, two and three pixels", {"x.x..x...x", ".x..x...x.", "..x.x...xx"}},
        {"a lone held pixel at the row's start is literal", {".xxxxxx", ".x.x.x."}},
        {"a lone held pixel at the row's end is left out", {"xxxxxx.", "x.x.x.x."}},
        {"a run of two at the row's end", {"xxxxx..", "...xx.."}},
        {"a row of one pixel", {".", "x"}},
        {"a row of two pixels", {"..", ".x", "x.", "xx"}},
        {"all held and all literal rows", {repeated(".", 70), repeated("x", 70), repeated(".", 70)}},
    };
    for (int width : {3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 200}) {
        cases.push_back({"runs of one to three across every width",
                         {repeated("x.x..x...", width), repeated(".x..", width), repeated("..xx.", width),
                          repeated("x", width - 1) + ".", repeated(".", width - 1) + "x"}});
    }
    // Lone and paired held pixels on both sides of the 64-pixel word boundary and the vector ends.
    for (int at : {7, 8, 31, 32, 62, 63, 64, 65, 127}) {
        std::string lone = repeated("x", 140), pair = lone, ending = repeated("x", at + 1);
        lone[static_cast<std::size_t>(at)] = '.';
        pair[static_cast<std::size_t>(at)] = pair[static_cast<std::size_t>(at) + 1] = '.';
        ending[static_cast<std::size_t>(at)] = '.';
        cases.push_back({"held pixels at a word or vector boundary", {lone, pair, ending}});
    }
    return cases;
}

void expectSameEncoding(const Encoding& fast, const Encoding& scalar, const std::string& what)
{
    EXPECT_EQ(fast.rowStarts, scalar.rowStarts) << what;
    ASSERT_EQ(fast.words.size(), scalar.words.size()) << what;
    const auto differ = std::mismatch(fast.words.begin(), fast.words.end(), scalar.words.begin());
    EXPECT_EQ(differ.first, fast.words.end())
        << what << ": word " << (differ.first - fast.words.begin()) << " differs";
}

TEST(CompactPictureEncoding, APictureOfItsOwnKeepsTheScalarEncodersWords)
{
    for (const StretchCase& stretch : stretchCases()) {
        const Pictures pictures = ownPicturesOf(stretch.rows);
        const auto what = std::string(stretch.name) + ", " + std::to_string(pictures.part.width()) + " wide";
        expectSameEncoding(encodingOf(NativeSpineCompactPicture::of(pictures.image, pictures.part)),
                           scalarEncoding(pictures.image, pictures.part, nullptr), what);
    }
}

TEST(CompactPictureEncoding, AChangeKeepsTheScalarEncodersWords)
{
    for (const StretchCase& stretch : stretchCases()) {
        const Pictures pictures = picturesOf(stretch.rows);
        const auto what = std::string(stretch.name) + ", " + std::to_string(pictures.part.width()) + " wide";
        expectSameEncoding(
            encodingOf(NativeSpineCompactPicture::changeOf(pictures.image, pictures.part, pictures.before)),
            scalarEncoding(pictures.image, pictures.part, &pictures.before), what);
    }
}

// Rows of random runs, sparse to dense, at every width up to a few words: whatever the encoder
// finds many pixels at a time, it finds exactly where the scalar one does.
TEST(CompactPictureEncoding, RandomRunsKeepTheScalarEncodersWords)
{
    QRandomGenerator random(5);
    for (int width = 1; width <= 200; ++width) {
        for (int heldInSixteen : {1, 8, 15}) {
            std::vector<std::string> rows;
            for (int y = 0; y < 3; ++y) {
                std::string row;
                while (static_cast<int>(row.size()) < width)
                    row += std::string(1 + random.bounded(4), random.bounded(16) < heldInSixteen ? '.' : 'x');
                rows.push_back(row.substr(0, static_cast<std::size_t>(width)));
            }
            const auto what = std::to_string(width) + " wide, " + rows.front();
            const Pictures change = picturesOf(rows);
            expectSameEncoding(
                encodingOf(NativeSpineCompactPicture::changeOf(change.image, change.part, change.before)),
                scalarEncoding(change.image, change.part, &change.before), "change " + what);
            const Pictures own = ownPicturesOf(rows);
            expectSameEncoding(encodingOf(NativeSpineCompactPicture::of(own.image, own.part)),
                               scalarEncoding(own.image, own.part, nullptr), "own " + what);
        }
    }
}

// A figure's pose and the change to its next: the stretches of drawn edges and soft shading.
TEST(CompactPictureEncoding, AFiguresPoseAndItsChangeKeepTheScalarEncodersWords)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
    ASSERT_TRUE(figure);
    const QSizeF size(203, 261);
    const auto poseAt = [&](double time) {
        return renderfixtures::posedPicture(*figure, "pebble_idle_A", time, size);
    };
    const QImage drawn = poseAt(0.4);
    const QImage next = poseAt(0.4 + 1.0 / 12);
    const QRect part(3, 5, drawn.width() - 7, drawn.height() - 9);
    expectSameEncoding(encodingOf(NativeSpineCompactPicture::of(drawn, part)),
                       scalarEncoding(drawn, part, nullptr), "the pose");
    const QImage before = drawn.copy(part);
    expectSameEncoding(encodingOf(NativeSpineCompactPicture::changeOf(next, part, before)),
                       scalarEncoding(next, part, &before), "the change to the next pose");
    const NativeSpineCompactPicture none = NativeSpineCompactPicture::changeOf(drawn, part, before);
    expectSameEncoding(encodingOf(none), scalarEncoding(drawn, part, &before),
                       "the change of the pose to itself");
    EXPECT_EQ(none.words().size(), static_cast<std::size_t>(part.height())) << "one stretch a row";
}

// What a plan says a picture will take is what the picture it makes takes: the budget weighs the
// plans of a picture and of a change before either is made.
TEST(CompactPictureEncoding, APlanTakesWhatThePictureItMakesTakes)
{
    for (const StretchCase& stretch : stretchCases()) {
        const Pictures change = picturesOf(stretch.rows);
        const NativeSpineCompactPicture::Plan changePlan =
            NativeSpineCompactPicture::planChangeOf(change.image, change.part, change.before);
        EXPECT_EQ(changePlan.byteCount(), changePlan.make().byteCount()) << stretch.name;
        const Pictures own = ownPicturesOf(stretch.rows);
        const NativeSpineCompactPicture::Plan ownPlan =
            NativeSpineCompactPicture::planOf(own.image, own.part);
        EXPECT_EQ(ownPlan.byteCount(), ownPlan.make().byteCount()) << stretch.name;
    }
    EXPECT_TRUE(NativeSpineCompactPicture::planOf(QImage(4, 4, QImage::Format_ARGB32_Premultiplied),
                                                  QRect(2, 2, 3, 1))
                    .make()
                    .isNull())
        << "a part not inside the image";
}

} // namespace
