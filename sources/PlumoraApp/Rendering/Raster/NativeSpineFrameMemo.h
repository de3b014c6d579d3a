#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineFrameContents.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace plumora {

// Bytes that several memos draw from, so the figures a program shows at once (the desktop's, the
// panel's, the notch's) keep no more together than one budget. Windows may draw on threads of
// their own: taking and giving are guarded.
class NativeSpineMemoBudget
{
public:
    explicit NativeSpineMemoBudget(std::size_t bytes) : m_bytes(bytes) {}
    bool take(std::size_t bytes)
    {
        const std::lock_guard lock(m_mutex);
        if (bytes > m_bytes - m_used)
            return false;
        m_used += bytes;
        return true;
    }
    // Gives `giving` back and takes `taking` in one step, when the budget has room for it then.
    bool exchange(std::size_t giving, std::size_t taking)
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t usedAfterGiving = m_used - std::min(giving, m_used);
        if (taking > m_bytes - usedAfterGiving)
            return false;
        m_used = usedAfterGiving + taking;
        return true;
    }
    void give(std::size_t bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_used -= std::min(bytes, m_used);
    }
    std::size_t used() const
    {
        const std::lock_guard lock(m_mutex);
        return m_used;
    }
    std::size_t available() const
    {
        const std::lock_guard lock(m_mutex);
        return m_bytes - m_used;
    }
    std::size_t size() const { return m_bytes; }

private:
    mutable std::mutex m_mutex;
    const std::size_t m_bytes;
    std::size_t m_used = 0;
};

// What was made from a frame (its picture, its hit mask), kept by the frame's exact contents and
// `Drawing`, whatever else the making read. A looping idle shows the same poses loop after loop: a
// frame whose contents are bit for bit one seen before finds what was made from it. With
// Trials::onFirstSighting, what is made for a frame seen the first time is kept on trial, in a
// share of the budget of its own (kTrialShareDivisor), so that the second sighting finds it rather
// than making it again; a trial entry found again is kept as any other, and motion that never
// repeats holds at most that share, its entries giving way to newer ones once unused for
// kTrialGivesWayAfterLooks. A frame whose trial entry was not made or is gone is kept when seen a
// second time. What is kept stays within a byte budget (its own, or one shared with other memos),
// and something unused for a while gives way to something new (a loop longer than the budget keeps
// the part it has rather than replacing each entry just before it comes back). A frame seen again
// one loop after it was first seen may take the room of entries unused for longer than about that
// loop: they belong to no loop shown now (the idle before a new one), and waiting for them to go
// stale would draw the new loop anew several times round.
template <typename Value, typename Drawing> class NativeSpineFrameMemo
{
public:
    static constexpr std::uint64_t kStaleAfterLooks = 256;
    // How often letStaleEntriesGo looks for stale entries: an unused entry goes between
    // kStaleAfterLooks and kStaleAfterLooks + kSweepEveryLooks looks after its last.
    static constexpr std::uint64_t kSweepEveryLooks = 64;
    // Entries unused for fewer looks than this never give way to a new loop's: a loop of poses is
    // longer (an idle of a few seconds at 6 to 24 looks a second).
    static constexpr std::uint64_t kShortestLoopLooks = 32;
    // Trial entries together take at most the budget's size over this: the first time round of
    // a lively idle's loop, and what a clip played once leaves, keep the rest for loops kept.
    static constexpr std::size_t kTrialShareDivisor = 2;
    // A trial entry unused for this many looks gives way to a newer one: longer than a loop of an
    // idle, so a loop whose first time round fills the share keeps the part it holds.
    static constexpr std::uint64_t kTrialGivesWayAfterLooks = 128;

    // Whether what is made at a first sighting is kept on trial: worth it where making costs
    // more than keeping (a picture drawn), not where it is made whether kept or not.
    enum class Trials { none, onFirstSighting };

    explicit NativeSpineFrameMemo(std::size_t byteBudget, Trials trials = Trials::none)
        : NativeSpineFrameMemo(std::make_shared<NativeSpineMemoBudget>(byteBudget), trials)
    {
    }
    explicit NativeSpineFrameMemo(std::shared_ptr<NativeSpineMemoBudget> budget, Trials trials = Trials::none)
        : m_budget(std::move(budget)),
          m_trialBudget(trials == Trials::onFirstSighting ? m_budget->size() / kTrialShareDivisor : 0)
    {
    }
    ~NativeSpineFrameMemo() { clear(); }
    NativeSpineFrameMemo(const NativeSpineFrameMemo&) = delete;
    NativeSpineFrameMemo& operator=(const NativeSpineFrameMemo&) = delete;

    // What was kept for `frame` made as `drawing` says (`drawingHash` its hash), or null. Counts
    // as a look for the ageing. What is made for a frame that `mayComeBack` says cannot be seen
    // again (motion posed at any time, a walk) is not kept on trial.
    const Value* find(const std::shared_ptr<const NativeSpineRenderFrame>& frame, Drawing drawing,
                      std::uint64_t drawingHash, bool mayComeBack = true)
    {
        ++m_looks;
        m_pending.reset();
        m_found.reset();
        if (!frame)
            return nullptr;
        const std::uint64_t hash = nativeSpineMixHash(nativeSpineFrameContentHash(*frame), drawingHash);
        if (const auto found = m_entries.find(hash); found != m_entries.end()) {
            Entry& entry = found->second;
            if (entry.drawing == drawing &&
                (entry.frame == frame || nativeSpineSameFrameContents(*entry.frame, *frame))) {
                entry.lastLook = m_looks;
                if (!entry.proven) {
                    entry.proven = true;
                    m_trialBytes -= entry.bytes;
                    m_seen.erase(hash);
                }
                m_found = hash;
                return &entry.value;
            }
            // Another frame of the same hash: made anew, and not kept over the one there.
            return nullptr;
        }
        m_pending = Pending{hash, frame, std::move(drawing), mayComeBack};
        return nullptr;
    }

    // Whether what is made for the frame of the last find that found nothing may be kept: seen
    // the first time, when the trial share has room or a trial entry that gives way; seen before,
    // when no offer was last turned away for want of room, or as much room has come free since,
    // or an entry has gone stale. What costs work to make and measure is made only then, not
    // every time round a loop longer than the budget.
    bool keepsOffer() const
    {
        if (!m_pending)
            return false;
        const auto seen = m_seen.find(m_pending->hash);
        if (seen == m_seen.end())
            return m_pending->mayComeBack &&
                   (m_trialBytes < m_trialBudget || oldestTrialGivingWay() != m_entries.end());
        if (m_refusedBytes == 0 || m_budget->available() >= m_refusedBytes)
            return true;
        const std::uint64_t unusedFor = givesWayAfter(m_looks - seen->second);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const auto& entry) { return m_looks - entry.second.lastLook >= unusedFor; });
    }

    // Offers what was just made for the frame of the last find that found nothing, `bytes` its
    // size; `make` is called only when it is kept.
    template <typename Make> void offer(std::size_t bytes, Make&& make)
    {
        std::optional<Pending> pending = std::exchange(m_pending, std::nullopt);
        if (!pending)
            return;
        const auto seen = m_seen.find(pending->hash);
        bytes += pending->frame->totalVertexCount() * sizeof(NativeSpineRenderVertex);
        if (seen == m_seen.end()) {
            remember(pending->hash);
            if (!pending->mayComeBack || !makeTrialRoom(bytes))
                return;
            std::optional<Value> value = make();
            if (!value) {
                m_budget->give(bytes);
                return;
            }
            m_bytes += bytes;
            m_trialBytes += bytes;
            m_entries.emplace(pending->hash, Entry{std::move(pending->frame), std::move(pending->drawing),
                                                   std::move(*value), bytes, m_looks, false});
            return;
        }
        if (!makeRoom(bytes, givesWayAfter(m_looks - seen->second))) {
            m_refusedBytes = bytes;
            return;
        }
        m_refusedBytes = 0;
        std::optional<Value> value = make();
        if (!value) {
            m_budget->give(bytes);
            return;
        }
        m_bytes += bytes;
        m_entries.emplace(pending->hash, Entry{std::move(pending->frame), std::move(pending->drawing),
                                               std::move(*value), bytes, m_looks, true});
        m_seen.erase(pending->hash);
    }

    // What the last find found, null when it found nothing.
    const Value* found() const
    {
        const auto found = m_found ? m_entries.find(*m_found) : m_entries.end();
        return found == m_entries.end() ? nullptr : &found->second.value;
    }

    // Lets `change` alter what the last find found, when the budget has room for its size after
    // the change, `bytes`; returns whether it did. For what was found but does not serve the
    // frame as it is shown now, or serves it better with what was learnt since.
    template <typename Change> bool changeFound(std::size_t bytes, Change&& change)
    {
        const auto found = m_found ? m_entries.find(*m_found) : m_entries.end();
        if (found == m_entries.end())
            return false;
        Entry& entry = found->second;
        bytes += entry.frame->totalVertexCount() * sizeof(NativeSpineRenderVertex);
        if (!m_budget->exchange(entry.bytes, bytes))
            return false;
        m_bytes = m_bytes - entry.bytes + bytes;
        entry.bytes = bytes;
        change(entry.value);
        return true;
    }

    void clear()
    {
        m_entries.clear();
        m_budget->give(m_bytes);
        m_bytes = 0;
        m_trialBytes = 0;
        m_seen.clear();
        m_seenOrder.clear();
        m_pending.reset();
        m_found.reset();
        m_refusedBytes = 0;
    }

    // Lets go of what was not looked at in the last kStaleAfterLooks looks, once every
    // kSweepEveryLooks looks (nothing in between); returns the bytes let go. A clip that looped
    // for a while and stopped (a reaction, a walk) would otherwise keep its entries until newer
    // ones need the room, which a figure breathing on a loop the budget holds never asks for.
    std::size_t letStaleEntriesGo()
    {
        if (m_looks - m_lastSweep < kSweepEveryLooks)
            return 0;
        m_lastSweep = m_looks;
        std::size_t freed = 0;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (m_looks - it->second.lastLook < kStaleAfterLooks) {
                ++it;
                continue;
            }
            freed += it->second.bytes;
            if (!it->second.proven)
                m_trialBytes -= it->second.bytes;
            it = m_entries.erase(it);
        }
        m_bytes -= freed;
        m_budget->give(freed);
        return freed;
    }

    std::size_t entryCount() const { return m_entries.size(); }
    std::size_t byteCount() const { return m_bytes; }
    // The bytes of entries on trial, made at a first sighting and not found since.
    std::size_t trialByteCount() const { return m_trialBytes; }

private:
    // How many unkept frames are remembered for a second sighting: a few loops of a long idle.
    static constexpr std::size_t kSeenFrames = 512;

    struct Entry
    {
        std::shared_ptr<const NativeSpineRenderFrame> frame;
        Drawing drawing;
        Value value;
        std::size_t bytes = 0;
        std::uint64_t lastLook = 0;
        // Found since it was made, or made at a second sighting; else on trial.
        bool proven = true;
    };
    struct Pending
    {
        std::uint64_t hash = 0;
        std::shared_ptr<const NativeSpineRenderFrame> frame;
        Drawing drawing;
        bool mayComeBack = true;
    };

    // How long an entry must have gone unused to give way to a frame seen again `period` looks
    // after it was first seen.
    static std::uint64_t givesWayAfter(std::uint64_t period)
    {
        return std::min(kStaleAfterLooks, std::max(kShortestLoopLooks, period + period / 4));
    }

    void erase(typename std::unordered_map<std::uint64_t, Entry>::iterator entry)
    {
        m_bytes -= entry->second.bytes;
        if (!entry->second.proven)
            m_trialBytes -= entry->second.bytes;
        m_budget->give(entry->second.bytes);
        m_entries.erase(entry);
    }

    // The trial entry unused for longest, when it has been unused for kTrialGivesWayAfterLooks.
    auto oldestTrialGivingWay() const
    {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!it->second.proven && m_looks - it->second.lastLook >= kTrialGivesWayAfterLooks &&
                (oldest == m_entries.end() || it->second.lastLook < oldest->second.lastLook))
                oldest = it;
        }
        return oldest;
    }

    // Takes `bytes` for a trial entry from the trial share and the budget, letting trial entries
    // that give way go for it; never the room of an entry found again.
    bool makeTrialRoom(std::size_t bytes)
    {
        if (bytes > m_trialBudget)
            return false;
        while (m_trialBytes + bytes > m_trialBudget || !m_budget->take(bytes)) {
            const auto oldest = oldestTrialGivingWay();
            if (oldest == m_entries.end())
                return false;
            erase(m_entries.find(oldest->first));
        }
        return true;
    }

    // Takes `bytes` from the budget, letting this memo's trial entries go for it, then its
    // entries unused for `unusedFor` looks, the longest unused first.
    bool makeRoom(std::size_t bytes, std::uint64_t unusedFor)
    {
        while (!m_budget->take(bytes)) {
            auto trial = m_entries.end();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (!it->second.proven &&
                    (trial == m_entries.end() || it->second.lastLook < trial->second.lastLook))
                    trial = it;
            }
            if (trial != m_entries.end()) {
                erase(trial);
                continue;
            }
            auto oldest = m_entries.end();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (oldest == m_entries.end() || it->second.lastLook < oldest->second.lastLook)
                    oldest = it;
            }
            if (oldest == m_entries.end() || m_looks - oldest->second.lastLook < unusedFor)
                return false;
            erase(oldest);
        }
        return true;
    }

    void remember(std::uint64_t hash)
    {
        if (!m_seen.emplace(hash, m_looks).second)
            return;
        m_seenOrder.push_back(hash);
        while (m_seenOrder.size() > kSeenFrames) {
            m_seen.erase(m_seenOrder.front());
            m_seenOrder.pop_front();
        }
    }

    std::shared_ptr<NativeSpineMemoBudget> m_budget;
    const std::size_t m_trialBudget;
    std::size_t m_bytes = 0;
    std::size_t m_trialBytes = 0;
    std::uint64_t m_looks = 0;
    std::uint64_t m_lastSweep = 0;
    // What the last offer turned away for want of room asked for; 0 once one is kept.
    std::size_t m_refusedBytes = 0;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    // Hashes of frames looked up and not kept, with the look that first saw each; oldest first.
    std::unordered_map<std::uint64_t, std::uint64_t> m_seen;
    std::deque<std::uint64_t> m_seenOrder;
    std::optional<Pending> m_pending;
    // The hash of what the last find found, for changeFound.
    std::optional<std::uint64_t> m_found;
};

} // namespace plumora
