// A minimal PNG encoder: one IHDR, one zlib-compressed IDAT, IEND.
#include "tools/uidriver/pngwriter.h"

#include <stdio.h>
#include <zlib.h>

namespace {

// Big-endian, as PNG stores every integer: 300 gives the bytes 00 00 01 2C.
void PutBig32(std::vector<uint8_t> &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so start is taken after the length is
  // written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBig32(out, static_cast<uint32_t>(crc));
}

} // namespace

bool WritePng(const char *path, int width, int height, const std::vector<uint8_t> &rgb) {
  std::vector<uint8_t> raw;
  size_t stride = static_cast<size_t>(width) * 3;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; y++) {
    // Every scanline begins with filter byte 0 (none), so the rows enter the deflate stream as
    // they are: width 2 and height 1 give 1 + 6 = 7 raw bytes.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<long>(stride * y),
               rgb.begin() + static_cast<long>(stride * (y + 1)));
  }
  // compressBound leaves room for the worst case; compress2 then sets packedsize to the real size.
  uLongf packedsize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedsize);
  if (compress2(packed.data(), &packedsize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  packed.resize(packedsize);
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  // Bit depth 8, color type 2 (RGB), deflate compression, standard filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  FILE *out = fopen(path, "wb");
  if (!out)
    return false;
  bool ok = fwrite(file.data(), 1, file.size(), out) == file.size();
  return fclose(out) == 0 && ok;
}
