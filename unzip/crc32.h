// CRC-32 of ZIP members: ISO 3309 polynomial, initial value all ones, final complement.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Returns the CRC-32 of the bytes that crc covers followed by size bytes at data; crc is 0
// for the start of the data (the initial value and final complement are applied inside),
// so Crc32Update(Crc32Update(0, a, n), b, m) is the CRC of a followed by b.
uint32_t Crc32Update(uint32_t crc, const void *data, size_t size);
