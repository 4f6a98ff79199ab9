// Compares our inflate and CRC-32 with zlib's and, where it is built for the target, libdeflate's
// on one corpus of deflated members.
#include "bench/inflatebench.h"

#include "unzip/crc32.h"
#include "unzip/inflate.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

// Hands a member's compressed bytes to the decoder from memory. Each Read copies at most what is
// left after the position at, so a read at the end gets zero bytes and still returns true. The
// vector is held by reference and must outlive the source.
class MEMSOURCE : public DECODER_SOURCE {
public:
  explicit MEMSOURCE(const std::vector<uint8_t> &data) : data(data) {}
  bool Read(uint8_t *buffer, size_t wanted, size_t *got) override {
    *got = std::min(wanted, data.size() - at);
    memcpy(buffer, data.data() + at, *got);
    at += *got;
    return true;
  }

private:
  const std::vector<uint8_t> &data;
  size_t at = 0;
};

// Stands for the file write: the CRC is measured separately.
class COUNTSINK : public DECODER_SINK {
public:
  bool Write(const uint8_t *, size_t size) override {
    total += size;
    return true;
  }
  uint64_t total = 0;
};

// Collects all decoded output in the caller's vector; main uses it once to build the whole plain
// text that the CRC timings run over.
class APPENDSINK : public DECODER_SINK {
public:
  explicit APPENDSINK(std::vector<uint8_t> *to) : to(to) {}
  bool Write(const uint8_t *data, size_t size) override {
    to->insert(to->end(), data, data + size);
    return true;
  }

private:
  std::vector<uint8_t> *to;
};

// Folds each written block into a running CRC that starts at 0, so CheckOurs can compare a
// member's decoded output with the CRC stored in the corpus.
class CRCSINK : public DECODER_SINK {
public:
  bool Write(const uint8_t *data, size_t size) override {
    crc = Crc32Update(crc, data, size);
    return true;
  }
  uint32_t crc = 0;
};

// Each member is three 32-bit words in host byte order (uncompressed size, compressed size, CRC)
// followed by that many compressed bytes; a header of {1000, 400, c} gives size 1000, crc c and
// 400 packed bytes. Reading stops at the first header that cannot be read whole, and total sums
// the uncompressed sizes.
static std::vector<MEMBER> LoadCorpus(const char *path, uint64_t *total) {
  std::vector<MEMBER> members;
  std::ifstream in(path, std::ios::binary);
  uint32_t head[3];
  *total = 0;
  while (in.read((char *)head, sizeof head)) {
    MEMBER m = {head[0], head[2], std::vector<uint8_t>(head[1])};
    in.read((char *)m.packed.data(), head[1]);
    *total += m.size;
    members.push_back(std::move(m));
  }
  return members;
}

// Processor seconds one run takes: on a shared machine the wall clock also counts the other
// programs' turns. (The Windows C library's clock() is the wall clock.)
static double Time(const std::function<void()> &run) {
#ifdef _WIN32
  // Only the thread's user time is taken; created, ended and kernel are filled but unused.
  FILETIME created, ended, kernel, user[2];
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user[0]);
  run();
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user[1]);
  auto ticks = [](const FILETIME &t) { return static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
  // FILETIME counts 100-nanosecond ticks, so 25,000,000 ticks divided by 1e7 gives 2.5 s.
  return static_cast<double>(ticks(user[1]) - ticks(user[0])) / 1e7;
#else
  std::clock_t start = std::clock();
  run();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
#endif
}

// Best times of runs taken in turns, so that a change in the machine's load meets every
// candidate alike.
static std::vector<double> BestOf(const std::vector<std::function<void()>> &runs, int rounds) {
  // 1e9 s lies above any real run, so each candidate's first time replaces it.
  std::vector<double> best(runs.size(), 1e9);
  for (int round = 0; round < rounds; round++)
    for (size_t i = 0; i < runs.size(); i++)
      best[i] = std::min(best[i], Time(runs[i]));
  return best;
}

// Proves our inflate correct before anything is timed: every member must decode to DECODE_OK with
// a CRC equal to the stored one, and the first failure ends the benchmark with exit code 1.
static bool CheckOurs(const std::vector<MEMBER> &members) {
  for (const MEMBER &m : members) {
    MEMSOURCE source(m.packed);
    CRCSINK sink;
    DECODE_RESULT result = Inflate({&source, m.packed.size(), &sink, m.size});
    if (result != DECODE_OK || sink.crc != m.crc) {
      printf("our inflate failed on a member of %u bytes: %s\n", m.size, DecodeResultName(result));
      return false;
    }
  }
  return true;
}

// The timed run of our inflate: the output is only counted and nothing is checked, since CheckOurs
// has already done that.
static void RunOurs(const std::vector<MEMBER> &members) {
  for (const MEMBER &m : members) {
    MEMSOURCE source(m.packed);
    COUNTSINK sink;
    Inflate({&source, m.packed.size(), &sink, m.size});
  }
}

// zlib streaming through a 64 KB output buffer, as the extractor would use it.
static void RunZlib(const std::vector<MEMBER> &members, std::vector<uint8_t> *input) {
  // Static, so the one 64 KB output buffer is reused across members and rounds; its contents are
  // overwritten each time because only speed counts here.
  static uint8_t chunk[65536];
  for (const MEMBER &m : members) {
    z_stream z = {};
    // Window bits of -15 make zlib read raw deflate data with a 32 KB window and no zlib header or
    // trailer.
    inflateInit2(&z, -15);
    // The copy into the shared buffer charges zlib the same read that our decoder pays through its
    // source.
    z.next_in = (Bytef *)ReadPacked(m, input);
    z.avail_in = (uInt)m.packed.size();
    int status;
    // Refills the output buffer as long as inflate returns Z_OK; Z_STREAM_END or any error ends
    // the member.
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      status = inflate(&z, Z_NO_FLUSH);
    } while (status == Z_OK);
    inflateEnd(&z);
  }
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: inflate_bench CORPUS\n");
    return 2;
  }
  uint64_t total;
  std::vector<MEMBER> members = LoadCorpus(argv[1], &total);
  uint64_t packed = 0;
  uint32_t largest = 0;
  // The largest compressed size sizes the shared input buffer, and the largest uncompressed size
  // goes to AddLibdeflate.
  size_t largestPacked = 0;
  for (const MEMBER &m : members) {
    packed += m.packed.size();
    largest = std::max(largest, m.size);
    largestPacked = std::max(largestPacked, m.packed.size());
  }
  printf("corpus: %zu members, %.1f MB, deflated to %.1f MB\n", members.size(), total / 1e6, packed / 1e6);
  if (!CheckOurs(members))
    return 1;

  std::vector<uint8_t> input(largestPacked);
  std::vector<BENCHCANDIDATE> others = {{"zlib (64 KB chunks)", [&] { RunZlib(members, &input); }}};
  AddLibdeflate(members, largest, largestPacked, &others);
  // Ours goes first, so best[0] is ours and best[i + 1] belongs to others[i].
  std::vector<std::function<void()>> runs = {[&] { RunOurs(members); }};
  for (const BENCHCANDIDATE &other : others)
    runs.push_back(other.run);
  std::vector<double> best = BestOf(runs, 5);
  printf("\n%-26s %10s %12s\n", "inflate", "MB/s", "ours/them");
  printf("%-26s %10.0f %12s\n", "ours (64 KB chunks)", total / 1e6 / best[0], "");
  // MB/s is total / 1e6 / seconds, so 500 MB in 2 s prints 250. The ratio is their time over ours:
  // 2.0 s against 1.0 s prints 2.00, meaning ours is twice as fast.
  for (size_t i = 0; i < others.size(); i++)
    printf("%-26s %10.0f %12.2f\n", others[i].name, total / 1e6 / best[i + 1], best[i + 1] / best[0]);

  std::vector<uint8_t> plain;
  // Reserving the total decoded size keeps the appends from reallocating.
  plain.reserve(total);
  for (const MEMBER &m : members) {
    MEMSOURCE source(m.packed);
    APPENDSINK sink(&plain);
    Inflate({&source, m.packed.size(), &sink, m.size});
  }
  // Ten passes each, so that even a coarse processor clock sees them.
  uint32_t ourCrc = 0, zlibCrc = 0;
  // Each pass starts again from 0 over the same text, so the last values of ourCrc and zlibCrc can
  // be compared.
  std::vector<double> crcBest = BestOf({[&] {
                                          for (int i = 0; i < 10; i++)
                                            ourCrc = Crc32Update(0, plain.data(), plain.size());
                                        },
                                        [&] {
                                          for (int i = 0; i < 10; i++)
                                            zlibCrc = (uint32_t)crc32(0, plain.data(), (uInt)plain.size());
                                        }},
                                       3);
  double crcOurs = crcBest[0], crcZlib = crcBest[1];
  printf("\n%-26s %10s %12s\n", "crc-32", "MB/s", "ours/them");
  // The byte count is ten times the total because of the ten passes: 100 MB hashed in 0.5 s prints
  // 2000.
  printf("%-26s %10.0f %12s\n", "ours", 10 * total / 1e6 / crcOurs, "");
  printf("%-26s %10.0f %12.2f\n", "zlib", 10 * total / 1e6 / crcZlib, crcZlib / crcOurs);
  // The timings are printed first; differing CRCs then turn the run into exit code 1.
  if (ourCrc != zlibCrc) {
    printf("CRC mismatch: %08x vs %08x\n", ourCrc, zlibCrc);
    return 1;
  }
  return 0;
}
