// The guard pages the decoder tests run on: the buffer is usable to its last byte and the byte after
// it lies in a page that faults.
#include "guardedbuffer.h"

#include <gtest/gtest.h>

#ifdef _WIN32
TEST(GUARDEDBUFFER, EndsRightBeforeAGuardPage) {
  for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(70000)}) {
    GUARDEDBUFFER buffer(size);
    ASSERT_NE(buffer.Data(), nullptr) << size;
    if (size)
      memset(buffer.Data(), 0xA5, size);
    MEMORY_BASIC_INFORMATION after = {};
    ASSERT_NE(VirtualQuery(buffer.Data() + size, &after, sizeof(after)), 0u);
    EXPECT_EQ(after.Protect, static_cast<DWORD>(PAGE_NOACCESS)) << size;
  }
}
#endif
