// Compares our inflate and CRC-32 with zlib's and libdeflate's on one corpus of deflated members.
#include "unzip/crc32.h"
#include "unzip/inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

struct MEMBER {
  uint32_t size;
  uint32_t crc;
  std::vector<uint8_t> packed;
};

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

class CRCSINK : public DECODER_SINK {
public:
  bool Write(const uint8_t *data, size_t size) override {
    crc = Crc32Update(crc, data, size);
    return true;
  }
  uint32_t crc = 0;
};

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

// Best time of a few runs, in seconds.
static double Time(const std::function<void()> &run) {
  double best = 1e9;
  for (int i = 0; i < 3; i++) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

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

static void RunOurs(const std::vector<MEMBER> &members) {
  for (const MEMBER &m : members) {
    MEMSOURCE source(m.packed);
    COUNTSINK sink;
    Inflate({&source, m.packed.size(), &sink, m.size});
  }
}

// zlib streaming through a 64 KB output buffer, as the extractor would use it.
static void RunZlib(const std::vector<MEMBER> &members) {
  static uint8_t chunk[65536];
  for (const MEMBER &m : members) {
    z_stream z = {};
    inflateInit2(&z, -15);
    z.next_in = (Bytef *)m.packed.data();
    z.avail_in = (uInt)m.packed.size();
    int status;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      status = inflate(&z, Z_NO_FLUSH);
    } while (status == Z_OK);
    inflateEnd(&z);
  }
}

// libdeflate decodes whole buffers only: its best case.
static void RunLibdeflate(const std::vector<MEMBER> &members, std::vector<uint8_t> &out) {
  libdeflate_decompressor *d = libdeflate_alloc_decompressor();
  for (const MEMBER &m : members)
    libdeflate_deflate_decompress(d, m.packed.data(), m.packed.size(), out.data(), m.size, nullptr);
  libdeflate_free_decompressor(d);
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
  for (const MEMBER &m : members) {
    packed += m.packed.size();
    largest = std::max(largest, m.size);
  }
  printf("corpus: %zu members, %.1f MB, deflated to %.1f MB\n", members.size(), total / 1e6, packed / 1e6);
  if (!CheckOurs(members))
    return 1;

  std::vector<uint8_t> out(largest);
  double ours = Time([&] { RunOurs(members); });
  double zlib = Time([&] { RunZlib(members); });
  double libdeflate = Time([&] { RunLibdeflate(members, out); });
  printf("\n%-26s %10s %12s\n", "inflate", "MB/s", "ours/them");
  printf("%-26s %10.0f %12s\n", "ours (64 KB chunks)", total / 1e6 / ours, "");
  printf("%-26s %10.0f %12.2f\n", "zlib (64 KB chunks)", total / 1e6 / zlib, zlib / ours);
  printf("%-26s %10.0f %12.2f\n", "libdeflate (whole buffer)", total / 1e6 / libdeflate, libdeflate / ours);

  std::vector<uint8_t> plain;
  plain.reserve(total);
  for (const MEMBER &m : members) {
    size_t at = plain.size();
    plain.resize(at + m.size);
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    libdeflate_deflate_decompress(d, m.packed.data(), m.packed.size(), plain.data() + at, m.size, nullptr);
    libdeflate_free_decompressor(d);
  }
  uint32_t ourCrc = 0, zlibCrc = 0;
  double crcOurs = Time([&] { ourCrc = Crc32Update(0, plain.data(), plain.size()); });
  double crcZlib = Time([&] { zlibCrc = (uint32_t)crc32(0, plain.data(), (uInt)plain.size()); });
  printf("\n%-26s %10s %12s\n", "crc-32", "MB/s", "ours/them");
  printf("%-26s %10.0f %12s\n", "ours", total / 1e6 / crcOurs, "");
  printf("%-26s %10.0f %12.2f\n", "zlib", total / 1e6 / crcZlib, crcZlib / crcOurs);
  if (ourCrc != zlibCrc) {
    printf("CRC mismatch: %08x vs %08x\n", ourCrc, zlibCrc);
    return 1;
  }
  return 0;
}
