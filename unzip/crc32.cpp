// CRC-32 by carry-less multiplication where the processor has it, else by slicing: sixteen
// table lookups fold sixteen bytes at a time.
#include "unzip/crc32.h"

#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <wmmintrin.h>
#endif

// Format notes: the ZIP CRC is the reflected form of the polynomial 0x04C11DB7 (bit e of a
// value is the coefficient of x^(31 - e)); 0xEDB88320 is its bit reversal.
#define CRC32_POLYNOMIAL 0xEDB88320u
#define CRC32_SLICES 16

struct CRC32_TABLES {
  uint32_t t[CRC32_SLICES][256];
};

// t[0][b] is the CRC step for byte b; t[k][b] advances t[k-1][b] by one more zero byte, so
// that the bytes of a block can be folded in independently of each other.
static constexpr CRC32_TABLES MakeTables() {
  CRC32_TABLES tables = {};
  for (uint32_t b = 0; b < 256; b++) {
    uint32_t c = b;
    for (int i = 0; i < 8; i++)
      c = c & 1 ? c >> 1 ^ CRC32_POLYNOMIAL : c >> 1;
    tables.t[0][b] = c;
  }
  for (uint32_t b = 0; b < 256; b++)
    for (int k = 1; k < CRC32_SLICES; k++)
      tables.t[k][b] = tables.t[k - 1][b] >> 8 ^ tables.t[0][tables.t[k - 1][b] & 0xFF];
  return tables;
}

static constexpr CRC32_TABLES CRC32_TABLE = MakeTables();

// Runs the CRC register (already complemented) over the data.
static uint32_t SliceBytes(uint32_t crc, const uint8_t *p, size_t size) {
  const auto &t = CRC32_TABLE.t;
  for (; size >= 16; size -= 16, p += 16) {
    // Byte i of the block has 15 - i more bytes to travel through the register.
    uint32_t a, b, c, d;
    memcpy(&a, p, 4);
    memcpy(&b, p + 4, 4);
    memcpy(&c, p + 8, 4);
    memcpy(&d, p + 12, 4);
    a ^= crc;
    crc = t[15][a & 0xFF] ^ t[14][a >> 8 & 0xFF] ^ t[13][a >> 16 & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF] ^
          t[10][b >> 8 & 0xFF] ^ t[9][b >> 16 & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][c >> 8 & 0xFF] ^
          t[5][c >> 16 & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][d >> 8 & 0xFF] ^ t[1][d >> 16 & 0xFF] ^
          t[0][d >> 24];
  }
  for (; size > 0; size--)
    crc = crc >> 8 ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}

#if defined(__x86_64__) || defined(__i386__)

#define CRC32_FOLDLANES 4 // 4 blocks of 16 bytes: 512 bits from one lane's block to its next
#define CRC32_FOLDBLOCK 16

// x^n modulo the polynomial, as a 64-bit operand of the carry-less multiply: the multiply
// of two such operands yields bit k = coefficient of x^(127 - k) of their product times x.
static constexpr uint64_t FoldConstant(unsigned n) {
  uint64_t v = 1; // x^0, normal bit order: bit e is the coefficient of x^e
  for (unsigned i = 0; i < n; i++) {
    v <<= 1;
    if (v >> 32 & 1)
      v ^= 0x104C11DB7ull;
  }
  uint64_t reflected = 0;
  for (unsigned e = 0; e < 32; e++)
    reflected |= (v >> e & 1) << (63 - e);
  return reflected;
}

// A 128-bit block X = H x^64 + L (H in the low half: reflected order) moved d bits further
// is H x^(64+d) + L x^d; one multiply each by x^(63+d) and x^(d-1) gives that (the multiply
// adds a factor x) as a block aligned with the data d bits on.
static inline __attribute__((target("pclmul"))) __m128i Fold(__m128i x, __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11));
}

struct CRC32_FOLDBY {
  uint64_t high; // multiplies H, in the low half of the block
  uint64_t low;  // multiplies L
};

static constexpr CRC32_FOLDBY CRC32_FOLDLANE = {FoldConstant(63 + 512), FoldConstant(512 - 1)};
static constexpr CRC32_FOLDBY CRC32_FOLDNEXT = {FoldConstant(63 + 128), FoldConstant(128 - 1)};

static inline __attribute__((target("pclmul"))) __m128i Constants(const CRC32_FOLDBY &by) {
  return _mm_set_epi64x((long long)by.low, (long long)by.high);
}

// Folds the whole 16-byte blocks of the data into one block, four lanes at a time, and
// returns the register after them; size is a multiple of 16 and at least 64.
static __attribute__((target("pclmul"))) uint32_t FoldBlocks(uint32_t crc, const uint8_t *p, size_t size) {
  __m128i lane[CRC32_FOLDLANES];
  for (int i = 0; i < CRC32_FOLDLANES; i++)
    lane[i] = _mm_loadu_si128((const __m128i *)(p + i * CRC32_FOLDBLOCK));
  lane[0] = _mm_xor_si128(lane[0], _mm_cvtsi32_si128((int)crc));
  const __m128i by4 = Constants(CRC32_FOLDLANE);
  for (p += 64, size -= 64; size >= 64; p += 64, size -= 64)
    for (int i = 0; i < CRC32_FOLDLANES; i++)
      lane[i] = _mm_xor_si128(Fold(lane[i], by4), _mm_loadu_si128((const __m128i *)(p + i * CRC32_FOLDBLOCK)));
  const __m128i by1 = Constants(CRC32_FOLDNEXT);
  __m128i x = lane[0];
  for (int i = 1; i < CRC32_FOLDLANES; i++)
    x = _mm_xor_si128(Fold(x, by1), lane[i]);
  for (; size > 0; p += 16, size -= 16)
    x = _mm_xor_si128(Fold(x, by1), _mm_loadu_si128((const __m128i *)p));
  // The CRC of the folded block from a zero register is the CRC of all blocks.
  uint8_t block[CRC32_FOLDBLOCK];
  _mm_storeu_si128((__m128i *)block, x);
  return SliceBytes(0, block, sizeof block);
}

static bool HasCarrylessMultiply() {
  unsigned a, b, c, d;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_PCLMUL) != 0;
}

uint32_t Crc32Update(uint32_t crc, const void *data, size_t size) {
  static const bool canFold = HasCarrylessMultiply();
  const uint8_t *p = (const uint8_t *)data;
  crc = ~crc;
  if (canFold && size >= 64) {
    size_t whole = size & ~(size_t)(CRC32_FOLDBLOCK - 1);
    crc = FoldBlocks(crc, p, whole);
    p += whole;
    size -= whole;
  }
  return ~SliceBytes(crc, p, size);
}

#else

uint32_t Crc32Update(uint32_t crc, const void *data, size_t size) {
  return ~SliceBytes(~crc, (const uint8_t *)data, size);
}

#endif
