/*
 * Checks the pooled memory blocks and the life slots declared in BlockMemory.h. Each test takes
 * blocks through take, which fills them with a byte pattern, and hands them back through give with
 * the size they were asked for. While blocks are live, expectDisjointAndIntact proves that no two
 * share memory and that the patterns have survived. Further tests carry blocks across threads and
 * follow a life slot's generation through release and reuse.
 */
#include "engine/blocks/BlockMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace m3 {
namespace block_memory_test {

// Keeps the requested size next to the address because the release call needs both, and the
// pattern so that a later check knows what the bytes should be.
struct Block {
    unsigned char* memory;
    std::size_t size;
    unsigned char pattern;
};

Block take(std::size_t size, unsigned char pattern) {
    auto* memory = static_cast<unsigned char*>(pooledBlockMemory(size));
    std::memset(memory, pattern, size);
    return {memory, size, pattern};
}

void give(const Block& block) {
    releasePooledBlockMemory(block.memory, block.size);
}

// Live blocks never overlap and keep what was written into them.
void expectDisjointAndIntact(std::vector<Block> blocks) {
    // Sorted by address, comparing neighbours is enough: if no block reaches into the next one, no
    // two blocks in the list overlap.
    std::sort(blocks.begin(), blocks.end(),
              [](const Block& a, const Block& b) { return a.memory < b.memory; });
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        ASSERT_TRUE(std::all_of(b.memory, b.memory + b.size, [&](unsigned char c) { return c == b.pattern; }))
            << "block " << i << " of " << b.size << " bytes was overwritten";
        if (i + 1 < blocks.size()) {
            ASSERT_LE(b.memory + b.size, blocks[i + 1].memory) << "blocks overlap";
        }
    }
}

constexpr std::size_t kSizes[] = {1, 8, 16, 17, 40, 96, 200, 512, 1024, 1025, 4096};

TEST(BlockMemoryTest, FreedBlocksAreReusedWithinTheirSizeClass) {
    std::vector<Block> first;
    for (int n = 0; n < 50; ++n) {
        first.push_back(take(96, 1));
    }
    std::set<unsigned char*> addresses;
    for (const Block& b : first) {
        addresses.insert(b.memory);
        give(b);
    }
    std::vector<Block> second;
    for (int n = 0; n < 50; ++n) {
        // Nothing is given back inside this loop, so each of the 50 takes must find another freed
        // address. One handed out twice shows up as an overlap below.
        second.push_back(take(90, 2));  // the same 16-byte class
        EXPECT_EQ(addresses.count(second.back().memory), 1u);
    }
    expectDisjointAndIntact(second);
    for (const Block& b : second) give(b);
}

TEST(BlockMemoryTest, MixedSizesNeverOverlap) {
    std::vector<Block> live;
    unsigned char pattern = 0;
    for (int round = 0; round < 20; ++round) {
        for (const std::size_t size : kSizes) {
            // 20 rounds of 11 sizes make 220 blocks, so the patterns run from 1 to 220 without
            // wrapping and no two blocks share one.
            live.push_back(take(size, ++pattern));
        }
        // Free every third block so later rounds take recycled memory.
        for (std::size_t i = live.size(); i-- > 0;) {
            // Walking from the back keeps the indexes still to be visited valid after an erase.
            // With 11 live blocks, 9, 6, 3 and 0 go and 7 stay.
            if (i % 3 == 0) {
                give(live[i]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    expectDisjointAndIntact(live);
    for (const Block& b : live) give(b);
}

// A thread's free blocks go to the shared list when it ends; blocks it made may be freed later
// elsewhere; a new thread then draws on them without handing one out twice.
TEST(BlockMemoryTest, BlocksSurviveTheirThreadAndMoveBetweenThreads) {
    std::vector<Block> fromWorker;
    std::thread worker([&] {
        std::vector<Block> freed;
        for (int n = 0; n < 300; ++n) {
            fromWorker.push_back(take(kSizes[n % std::size(kSizes)], static_cast<unsigned char>(n)));
            freed.push_back(take(kSizes[(n + 3) % std::size(kSizes)], 0));
        }
        for (const Block& b : freed) give(b);
    });
    // The join comes before fromWorker is read here, and it also guarantees that the worker has
    // ended before the second thread starts taking blocks.
    worker.join();
    expectDisjointAndIntact(fromWorker);

    std::vector<Block> fromSecond;
    std::thread second([&] {
        for (int n = 0; n < 300; ++n) {
            // The shift by 7 gives this block another pattern than the first worker's block of the
            // same n and size, so memory handed out twice would show as overwritten.
            fromSecond.push_back(take(kSizes[n % std::size(kSizes)], static_cast<unsigned char>(n + 7)));
        }
    });
    second.join();
    std::vector<Block> all = fromWorker;
    all.insert(all.end(), fromSecond.begin(), fromSecond.end());
    expectDisjointAndIntact(all);
    for (const Block& b : all) give(b);
}

TEST(BlockMemoryTest, LifeSlotsMoveOnAndAreReused) {
    LifeSlot* slot = acquireLifeSlot();
    const std::uint64_t generation = slot->generation;
    releaseLifeSlot(slot);
    // The generation moves at release and not at the next acquire: the slot taken again below
    // still reads generation + 1.
    EXPECT_EQ(slot->generation, generation + 1);  // a ref taken before reads stale
    LifeSlot* again = acquireLifeSlot();
    EXPECT_EQ(again, slot);  // recycled, with its new generation
    EXPECT_EQ(again->generation, generation + 1);
    releaseLifeSlot(again);
    releaseLifeSlot(nullptr);
}

}  // namespace block_memory_test
}  // namespace m3
