#include "PlumoraPlatformKit/ProcessMemory.h"

#include <QFile>
#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define PLUMORA_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLUMORA_OWN_ALLOCATOR 1
#endif
#endif

namespace plumora::testing {
namespace {

// The process's private dirty memory, in kilobytes: what it costs the system.
qint64 privateDirtyKb()
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    const QRegularExpression line(QStringLiteral("^Private_Dirty:\\s+(\\d+) kB"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromLatin1(file.readAll())); match.hasNext();)
        total += match.next().captured(1).toLongLong();
    return total;
}

// Blocks freed in the middle of the heap, below one still in use, stay with the process until
// they are handed back.
TEST(ProcessMemory, HandsBackBlocksFreedBelowOneInUse)
{
#ifdef PLUMORA_OWN_ALLOCATOR
    GTEST_SKIP() << "the address sanitiser's allocator keeps freed blocks in its own quarantine";
#endif
    constexpr size_t kBlock = 4096;
    constexpr size_t kBlocks = 8192; // 32 MB
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    for (size_t index = 0; index < kBlocks; ++index) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::memset(blocks.back().get(), 1, kBlock);
    }
    auto keptAbove = std::make_unique<char[]>(kBlock);
    std::memset(keptAbove.get(), 1, kBlock);
    blocks.clear();
    blocks.shrink_to_fit();

    const qint64 before = privateDirtyKb();
    ASSERT_GT(before, 0) << "no memory figures in /proc";
    returnFreedMemoryToSystem();
    const qint64 after = privateDirtyKb();
    EXPECT_LT(after, before - 16 * 1024) << before << " kB before, " << after << " kB after";
}

struct ArenaChoiceCase
{
    const char* arenaMax;
    const char* tunables;
    bool chosen;
};

TEST(ProcessMemory, LeavesTheArenaCountToAnEnvironmentThatSetsIt)
{
    const ArenaChoiceCase cases[] = {
        {nullptr, nullptr, false},
        {"", nullptr, false},
        {"8", nullptr, true},
        {nullptr, "glibc.malloc.arena_max=8", true},
        {nullptr, "glibc.malloc.trim_threshold=0:glibc.malloc.arena_max=1", true},
        {nullptr, "glibc.malloc.trim_threshold=0", false},
        {nullptr, "", false},
    };
    for (const ArenaChoiceCase& c : cases)
        EXPECT_EQ(environmentChoosesAllocatorArenas(c.arenaMax, c.tunables), c.chosen)
            << (c.arenaMax ? c.arenaMax : "(unset)") << " / " << (c.tunables ? c.tunables : "(unset)");
}

} // namespace
} // namespace plumora::testing
