// MD5 (RFC 1321) and HMAC-MD5 (RFC 2104) over byte buffers: pure computation, no system header.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define MD5_DIGESTSIZE 16
#define MD5_BLOCKSIZE 64

class MD5 {
public:
  MD5();
  void Update(const void *data, size_t length);
  // Writes the digest of everything added so far and starts over.
  void Final(unsigned char digest[MD5_DIGESTSIZE]);
  static void Digest(const void *data, size_t length, unsigned char digest[MD5_DIGESTSIZE]);

private:
  void Reset();
  void Transform(const unsigned char *block);

  uint32_t State[4];
  uint64_t Count;
  unsigned char Pending[MD5_BLOCKSIZE];
};

// A key longer than one block is first reduced to its MD5.
void HmacMd5(const void *key, size_t keylength, const void *data, size_t length, unsigned char digest[MD5_DIGESTSIZE]);
