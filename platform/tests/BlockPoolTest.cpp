#include "platform/base/BlockPool.h"

#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace m3::plat {
namespace block_pool_test {

TEST(BlockPoolTest, AFreedBlockIsTakenBackOnlyByARequestOfItsSizeClass) {
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {40, 40, true},      // the same size
        {33, 64, true},      // 33..64 share a class
        {64, 65, false},     // the next class
        {100, 20, false},    // a smaller class
        {4096, 4096, true},  // the largest pooled class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.freed) + " then " + std::to_string(c.asked));
        void* freed = BlockPool::allocate(c.freed);
        BlockPool::release(freed, c.freed);
        void* asked = BlockPool::allocate(c.asked);
        EXPECT_EQ(asked == freed, c.reused);
        BlockPool::release(asked, c.asked);
        if (!c.reused) {
            void* back = BlockPool::allocate(c.freed);  // what was freed is still there for its class
            EXPECT_EQ(back, freed);
            BlockPool::release(back, c.freed);
        }
    }
}

// Blocks handed out at once never overlap, however they were freed and taken back before.
// A block waiting in its free list is poisoned, so a use after release is still reported.
TEST(BlockPoolTest, AReleasedBlockIsPoisonedUntilItIsTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
    char* block = static_cast<char*>(BlockPool::allocate(48));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 47));
    BlockPool::release(block, 48);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
    char* again = static_cast<char*>(BlockPool::allocate(60));
    ASSERT_EQ(again, block);
    EXPECT_FALSE(__asan_address_is_poisoned(again));
    EXPECT_FALSE(__asan_address_is_poisoned(again + 59));
    BlockPool::release(again, 60);
#else
    GTEST_SKIP() << "poisoning is AddressSanitizer's";
#endif
}

TEST(BlockPoolTest, LiveBlocksNeverShareBytes) {
    const std::size_t sizes[] = {1, 31, 32, 33, 200, 1000, 4096, 5000};
    std::vector<std::pair<unsigned char*, std::size_t>> live;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < 40; ++i) {
            const std::size_t size = sizes[i % std::size(sizes)];
            auto* block = static_cast<unsigned char*>(BlockPool::allocate(size));
            std::memset(block, static_cast<int>(live.size() % 251), size);
            live.emplace_back(block, size);
        }
        for (std::size_t i = 0; i < live.size(); ++i) {
            const auto [block, size] = live[i];
            for (std::size_t b = 0; b < size; ++b)
                ASSERT_EQ(block[b], i % 251) << "block " << i << " byte " << b;
        }
        // Every other block back, in the middle of the list: the next round takes them again.
        std::vector<std::pair<unsigned char*, std::size_t>> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) {
                BlockPool::release(live[i].first, live[i].second);
            } else {
                kept.push_back(live[i]);
            }
        }
        live = kept;
        for (std::size_t i = 0; i < live.size(); ++i)
            std::memset(live[i].first, static_cast<int>(i % 251), live[i].second);
    }
    for (const auto& [block, size] : live) BlockPool::release(block, size);
}

TEST(BlockPoolTest, ThePoolAllocatorServesSharedObjectsAndContainers) {
    auto shared = std::allocate_shared<std::string>(PoolAllocator<std::string>(), 100, 'x');
    std::weak_ptr<std::string> watch = shared;
    std::vector<int, PoolAllocator<int>> numbers;
    for (int i = 0; i < 2000; ++i) numbers.push_back(i);  // past the largest class too
    EXPECT_EQ(*shared, std::string(100, 'x'));
    EXPECT_EQ(numbers[1999], 1999);
    shared.reset();
    EXPECT_TRUE(watch.expired());
}

// Each size below is a class no other test takes, so the counts start from an empty class.
TEST(BlockPoolTest, ANewPeakAsksTheHeapRarelyAndAPeakReachedBeforeNeverAgain) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    constexpr std::size_t kSize = 3000;
    constexpr std::size_t kPeak = 300;
    std::vector<void*> live;
    live.reserve(kPeak);
    const std::int64_t before = test::HeapCount::now();
    for (std::size_t i = 0; i < kPeak; ++i) live.push_back(BlockPool::allocate(kSize));
    const std::int64_t growing = test::HeapCount::now() - before;
    EXPECT_GT(growing, 0);
    EXPECT_LE(growing, 16) << "one heap request per block would be " << kPeak;
    EXPECT_EQ(std::set<void*>(live.begin(), live.end()).size(), kPeak);

    // Up and down to the same peak, in another order: all of it comes back from the pool.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = round % 2; i < live.size(); i += 2) BlockPool::release(live[i], kSize);
        for (std::size_t i = round % 2; i < live.size(); i += 2) live[i] = BlockPool::allocate(kSize);
    }
    for (void* block : live) BlockPool::release(block, kSize);
    const std::int64_t again = test::HeapCount::now();
    for (void*& block : live) block = BlockPool::allocate(kSize);
    EXPECT_EQ(test::HeapCount::now() - again, 0);
    for (void* block : live) BlockPool::release(block, kSize);
}

// A block outlives the thread that took it, and what an ended thread held free is taken by the
// next thread that runs dry instead of new memory.
TEST(BlockPoolTest, BlocksOutliveTheirThreadAndItsFreeBlocksGoToTheNextThread) {
    constexpr std::size_t kSize = 3500;
    std::vector<unsigned char*> kept;
    std::set<void*> leftFree;
    std::thread worker([&] {
        std::vector<unsigned char*> taken;
        for (int i = 0; i < 8; ++i) {
            taken.push_back(static_cast<unsigned char*>(BlockPool::allocate(kSize)));
            std::memset(taken.back(), 0x5a, kSize);
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (i % 2 == 0) {
                kept.push_back(taken[i]);
            } else {
                BlockPool::release(taken[i], kSize);
                leftFree.insert(taken[i]);
            }
        }
    });
    worker.join();
    for (unsigned char* block : kept) {
        for (std::size_t b = 0; b < kSize; b += 97) ASSERT_EQ(block[b], 0x5a);
        std::memset(block, 0x11, kSize);  // still ours to write after the thread is gone
    }
    std::vector<void*> taken;
    for (std::size_t i = 0; i < leftFree.size(); ++i) {
        taken.push_back(BlockPool::allocate(kSize));
        EXPECT_EQ(leftFree.count(taken.back()), 1U) << "block " << i << " is not one the thread left";
    }
    for (void* block : taken) BlockPool::release(block, kSize);
    for (unsigned char* block : kept) BlockPool::release(block, kSize);
}

// The bytes past a request and the gap after each block stay poisoned, so an overrun into the
// next block cut from the same slab is still reported.
TEST(BlockPoolTest, BytesPastARequestAreNotAddressable) {
#if defined(__SANITIZE_ADDRESS__)
    auto* first = static_cast<char*>(BlockPool::allocate(2040));
    auto* second = static_cast<char*>(BlockPool::allocate(2040));
    EXPECT_FALSE(__asan_address_is_poisoned(first + 2039));
    EXPECT_TRUE(__asan_address_is_poisoned(first + 2040));
    EXPECT_TRUE(__asan_address_is_poisoned(first + 2047));
    EXPECT_TRUE(__asan_address_is_poisoned(first + 2048));
    EXPECT_FALSE(__asan_address_is_poisoned(second));
    BlockPool::release(second, 2040);
    BlockPool::release(first, 2040);
#else
    GTEST_SKIP() << "poisoning is AddressSanitizer's";
#endif
}

}  // namespace block_pool_test
}  // namespace m3::plat
