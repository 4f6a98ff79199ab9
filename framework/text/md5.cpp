// MD5 and HMAC-MD5, written from RFC 1321 and RFC 2104.
#include "framework/text/md5.h"

#include <string.h>

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
const unsigned SHIFTS[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                             14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                             4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// Entry i is added in step i of Transform.
const uint32_t SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// SHIFTS holds only values from 4 to 23, so the right shift is never by 32.
uint32_t RotateLeft(uint32_t value, unsigned bits) { return (value << bits) | (value >> (32 - bits)); }

// The message is read as little-endian 32-bit words.
uint32_t LoadWord(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The inverse of LoadWord: the low byte goes first, as MD5 stores its length and digest.
void StoreWord(uint32_t value, unsigned char *p) {
  for (int i = 0; i < 4; i++)
    p[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

MD5::MD5() { Reset(); }

void MD5::Reset() {
  State[0] = 0x67452301;
  State[1] = 0xefcdab89;
  State[2] = 0x98badcfe;
  State[3] = 0x10325476;
  Count = 0;
}

// Four rounds of sixteen steps; round r uses F, G, H or I and takes the words in its own order.
void MD5::Transform(const unsigned char *block) {
  uint32_t words[16];
  for (int i = 0; i < 16; i++)
    words[i] = LoadWord(block + 4 * i);
  // The chaining value is kept aside in State so that it can be added back after the 64 steps.
  uint32_t a = State[0], b = State[1], c = State[2], d = State[3];
  for (unsigned i = 0; i < 64; i++) {
    uint32_t f;
    unsigned g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // The message word index for each step: i in round 1, (5i+1) mod 16, (3i+5) mod 16 and 7i
      // mod 16 in the later rounds. Step 16, for example, reads word 1.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Rotates the registers: d, c and b move one place, and a takes the old d. Only b gets the new
    // mixed value.
    uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + SINES[i] + words[g], SHIFTS[i]);
    a = next;
  }
  // Adding the result to the previous state is what makes this a one-way compression of the block.
  State[0] += a;
  State[1] += b;
  State[2] += c;
  State[3] += d;
}

void MD5::Update(const void *data, size_t length) {
  const unsigned char *bytes = static_cast<const unsigned char *>(data);
  // The bytes already waiting in Pending. For example, Count 70 means 6 bytes are held, and 58
  // more are needed to fill a block.
  size_t held = static_cast<size_t>(Count % MD5_BLOCKSIZE);
  Count += length;
  if (held) {
    size_t take = MD5_BLOCKSIZE - held < length ? MD5_BLOCKSIZE - held : length;
    memcpy(Pending + held, bytes, take);
    bytes += take;
    length -= take;
    // The block is still not full, so everything stays pending for the next Update or Final.
    if (held + take < MD5_BLOCKSIZE)
      return;
    Transform(Pending);
  }
  // Full blocks are hashed straight from the caller's buffer without copying.
  for (; length >= MD5_BLOCKSIZE; bytes += MD5_BLOCKSIZE, length -= MD5_BLOCKSIZE)
    Transform(bytes);
  if (length)
    memcpy(Pending, bytes, length);
}

// Padding: a 1 bit, zeros up to 56 bytes modulo 64, then the message length in bits, little-endian.
void MD5::Final(unsigned char digest[MD5_DIGESTSIZE]) {
  // The bit length is taken before padding, because the padding Updates raise Count.
  uint64_t bits = Count * 8;
  static const unsigned char ONE = 0x80;
  static const unsigned char ZEROS[MD5_BLOCKSIZE] = {0};
  Update(&ONE, 1);
  size_t held = static_cast<size_t>(Count % MD5_BLOCKSIZE);
  // held is counted after the 0x80 byte. With 3 message bytes, held is 4 and 52 zeros reach 56.
  // With held 60, 60 zeros reach 120, which is 56 modulo 64.
  Update(ZEROS, held <= 56 ? 56 - held : 120 - held);
  unsigned char length[8];
  StoreWord(static_cast<uint32_t>(bits), length);
  StoreWord(static_cast<uint32_t>(bits >> 32), length + 4);
  // The 8 length bytes complete the final block, so Pending is empty when State is read.
  Update(length, 8);
  for (int i = 0; i < 4; i++)
    StoreWord(State[i], digest + 4 * i);
  // Resetting lets the same object hash a new message.
  Reset();
}

void MD5::Digest(const void *data, size_t length, unsigned char digest[MD5_DIGESTSIZE]) {
  MD5 md5;
  md5.Update(data, length);
  md5.Final(digest);
}

// HMAC(K, m) = MD5((K ^ opad) || MD5((K ^ ipad) || m)), K padded with zeros to one block.
void HmacMd5(const void *key, size_t keylength, const void *data, size_t length, unsigned char digest[MD5_DIGESTSIZE]) {
  unsigned char block[MD5_BLOCKSIZE] = {0};
  // The 16-byte digest fills the front of the block, and the rest stays zero.
  if (keylength > MD5_BLOCKSIZE)
    MD5::Digest(key, keylength, block);
  else if (keylength)
    memcpy(block, key, keylength);
  unsigned char pad[MD5_BLOCKSIZE];
  for (int i = 0; i < MD5_BLOCKSIZE; i++)
    pad[i] = block[i] ^ 0x36;
  MD5 inner;
  inner.Update(pad, sizeof(pad));
  inner.Update(data, length);
  unsigned char innerdigest[MD5_DIGESTSIZE];
  inner.Final(innerdigest);
  for (int i = 0; i < MD5_BLOCKSIZE; i++)
    pad[i] = block[i] ^ 0x5c;
  MD5 outer;
  outer.Update(pad, sizeof(pad));
  outer.Update(innerdigest, sizeof(innerdigest));
  outer.Final(digest);
}
