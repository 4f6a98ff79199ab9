// The licence agreements built into the program for products that ship no licence file: 8-bit texts
// (code page 1252) with CR LF line ends, "$PROGRAM" standing for the product's name and version.
#pragma once

extern const char LICENSETEXT_ENGLISH[];
extern const char LICENSETEXT_GERMAN[];
