#include "platform/base/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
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

}  // namespace block_pool_test
}  // namespace m3::plat
