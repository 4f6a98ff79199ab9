// The 96-byte block cache: short texts recycle their buffers, up to 127 of them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/text/blockcache.h"
#include "framework/text/strings.h"

TEST(BlockCache, RecyclesShortTextBuffersUpTo127) {
  std::vector<std::unique_ptr<STRING>> texts;
  // While all 300 strings are alive, no buffer is cached.
  for (int i = 0; i < 300; i++)
    texts.emplace_back(new STRING("short"));
  EXPECT_EQ(BlockCacheCount(), 0);
  texts.resize(290);
  // Freeing 10 strings caches their 10 buffers. Clearing the rest stops at BLOCKCACHE_MAXCACHED.
  EXPECT_EQ(BlockCacheCount(), 10);
  texts.clear();
  EXPECT_EQ(BlockCacheCount(), BLOCKCACHE_MAXCACHED);
  const void *recycled = nullptr;
  {
    // A new short string takes a buffer from the cache. Once that string is freed, the next one
    // gets the same buffer back.
    STRING again("x");
    recycled = again.Data();
    EXPECT_EQ(BlockCacheCount(), BLOCKCACHE_MAXCACHED - 1);
  }
  STRING reuse("y");
  EXPECT_EQ(reuse.Data(), recycled);
}

TEST(BlockCache, OtherSizesBypassTheCache) {
  int before = BlockCacheCount();
  { STRING longer(std::string(200, 'x').c_str()); }
  EXPECT_EQ(BlockCacheCount(), before);
}
