// The test printer's output: a PostScript printer in the test prefix whose documents land in a file,
// read back into pages of placed characters.
#pragma once

#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace TESTSUPPORT {

// The printer that tools/testprinter adds to the prefix and makes the default.
#define TESTPRINTER_NAME "OrLix Test Printer"

// One character on paper: its glyph's origin in device units and the character ('?' for a glyph
// without an ASCII name).
struct PSGLYPH {
  int X;
  int Y;
  char Character;
};

struct PSDOCUMENT {
  // Title and page count of the document's comments; empty and -1 when missing.
  std::string Title;
  int Pages = -1;
  // The characters of each page in the order they were drawn.
  std::vector<std::vector<PSGLYPH>> PageGlyphs;
};

// Reads what the printer driver wrote. Only the parts the tests need are understood: the document
// comments, "x y moveto" and "/name glyphshow".
PSDOCUMENT ReadPostScript(const std::string &content);

// A page as lines of text, cut into character cells of cellwidth by cellheight from the point (left,
// top): line n holds the characters whose origin lies in row n, each at its column (a later character
// in a cell replaces an earlier one). Characters above or left of the point are left out.
std::vector<std::string> PageLines(const std::vector<PSGLYPH> &glyphs, int left, int top, int cellwidth,
                                   int cellheight);
// The characters drawn on baseline y in their order on paper.
std::string TextAt(const std::vector<PSGLYPH> &glyphs, int y);

// Sends the test printer's jobs into a fresh file for the object's lifetime; each job replaces the
// file's content.
class PRINTOUT {
public:
  PRINTOUT();
  ~PRINTOUT();
  PRINTOUT(const PRINTOUT &) = delete;
  PRINTOUT &operator=(const PRINTOUT &) = delete;

  bool Printed() const { return FileExists(Output); }
  PSDOCUMENT Document() const { return ReadPostScript(ReadFile(Output)); }
  const std::string &Path() const { return Output; }

private:
  TEMPFOLDER Folder;
  std::string Output;
  std::wstring Previous;
  bool HadPrevious;
};

} // namespace TESTSUPPORT
