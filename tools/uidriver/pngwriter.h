// Writes 24-bit RGB images as PNG files.
#pragma once

#include <stdint.h>

#include <vector>

// rgb holds height rows of width pixels, top row first, three bytes per pixel.
bool WritePng(const char *path, int width, int height, const std::vector<uint8_t> &rgb);
