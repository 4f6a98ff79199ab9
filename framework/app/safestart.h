// Keeps DLLs planted beside the program (download folders) out of the process.
#pragma once

// Restricts the implicit library search to the system folder where the system offers it.
void RestrictLibrarySearch();
