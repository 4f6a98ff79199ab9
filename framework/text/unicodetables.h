// The generated code-unit tables behind UNICODE, one row of 256 per page.
#pragma once

#include <stdint.h>

#define UNICODE_PAGECOUNT 10
// A byte the character set leaves undefined.
#define UNICODE_UNDEFINED 0xFFFF

// Rows in page order: 1252, 437, 1250, 1251, 1253, 737, 866, 852, Mac Roman (999), KOI8-R (878).
extern const uint16_t UNICODE_PAGEUNITS[UNICODE_PAGECOUNT][256];
