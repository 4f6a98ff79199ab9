// The ring buffer: wrapping, delimiters, waiting readers and writers, and a stream that never drains.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/net/ringbuffers.h"
#include "tests/framework/os/oslog.h"

namespace {

std::string ReadString(RINGBUFFER &ring, int room, int timeout = 0, const char *delimiters = nullptr) {
  std::string out(static_cast<size_t>(room), '\0');
  int n = room;
  ring.Read(&out[0], &n, timeout, delimiters);
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(RingBuffer, WrapsAroundTheEndAndEmptiesCompletely) {
  RINGBUFFER ring(16);
  ASSERT_TRUE(ring.Write("0123456789", 10));
  EXPECT_EQ(ReadString(ring, 4), "0123");
  ASSERT_TRUE(ring.Write("abcdefgh", 8));
  EXPECT_EQ(ring.Avail(), 14);
  EXPECT_EQ(ReadString(ring, 14), "456789abcdefgh");
  EXPECT_EQ(ring.Avail(), 0);
  // Empty again, so a full buffer's worth fits in one write.
  EXPECT_TRUE(ring.Write("ABCDEFGHIJKLMNOP", 16));
  EXPECT_EQ(ReadString(ring, 16), "ABCDEFGHIJKLMNOP");
}

TEST(RingBuffer, ReadStopsAfterTheFirstDelimiter) {
  RINGBUFFER ring(16);
  ring.Write("ab\ncd", 5);
  EXPECT_EQ(ReadString(ring, 16, 0, "\n"), "ab\n");
  EXPECT_EQ(ReadString(ring, 16, 0, "\n"), "cd");
}

// A NUL inside a line is data: only the delimiters given end the read.
TEST(RingBuffer, NulByteIsNoDelimiter) {
  RINGBUFFER ring(16);
  ring.Write("a\0b\nc", 5);
  EXPECT_EQ(ReadString(ring, 16, 0, "\n"), std::string("a\0b\n", 4));
}

TEST(RingBuffer, EmptyBufferReadsNothingAtOnceOrAfterItsTimeout) {
  RINGBUFFER ring(16);
  double start = OSTEST::NowMs();
  EXPECT_EQ(ReadString(ring, 4, 0), "");
  EXPECT_LT(OSTEST::NowMs() - start, 100);
  start = OSTEST::NowMs();
  EXPECT_EQ(ReadString(ring, 4, 300), "");
  EXPECT_GE(OSTEST::NowMs() - start, 250);
}

TEST(RingBuffer, WaitingReaderWakesWhenAWriterDelivers) {
  RINGBUFFER ring(16);
  std::thread writer([&ring] {
    Sleep(100);
    ring.Write("xy", 2);
  });
  double start = OSTEST::NowMs();
  EXPECT_EQ(ReadString(ring, 4, 5000), "xy");
  EXPECT_LT(OSTEST::NowMs() - start, 2000);
  writer.join();
}

TEST(RingBuffer, FullBufferMakesTheWriterWaitForRoom) {
  RINGBUFFER ring(8);
  ring.Write("12345678", 8);
  double start = 0;
  std::thread writer([&ring, &start] {
    start = OSTEST::NowMs();
    ring.Write("ab", 2);
  });
  Sleep(250);
  EXPECT_EQ(ReadString(ring, 3), "123");
  writer.join();
  EXPECT_GE(OSTEST::NowMs() - start, 200);
  EXPECT_EQ(ReadString(ring, 8), "45678ab");
}

TEST(RingBuffer, WriteLargerThanTheBufferIsRefusedInsteadOfWaitingForEver) {
  RINGBUFFER ring(8);
  EXPECT_FALSE(ring.Write("123456789", 9));
  EXPECT_EQ(ring.Avail(), 0);
}

// Regression: the counts only restarted when the buffer ran empty, so a stream that always kept a
// byte waiting ran them past 2^31 and then read from a negative position.
TEST(RingBuffer, StreamThatNeverDrainsStaysInOrderPastTwoGigabytes) {
  const int size = 1 << 20, chunk = 1 << 16;
  RINGBUFFER ring(size);
  std::vector<unsigned char> in(chunk), out(chunk);
  ASSERT_TRUE(ring.Write("!", 1));
  unsigned char expected = '!';
  for (long long total = 0; total < (1LL << 31) + 4 * chunk; total += chunk) {
    in[0] = in[chunk - 1] = static_cast<unsigned char>(total / chunk % 251);
    ASSERT_TRUE(ring.Write(in.data(), chunk));
    int n = chunk;
    ASSERT_TRUE(ring.Read(out.data(), &n, 0, nullptr));
    ASSERT_EQ(n, chunk);
    ASSERT_EQ(out[0], expected) << "after " << total << " bytes";
    ASSERT_EQ(ring.Avail(), 1);
    expected = in[chunk - 1];
  }
}

} // namespace
