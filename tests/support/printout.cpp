// The test printer's output file and a reader for the PostScript the printer driver writes.
#include "tests/support/printout.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace TESTSUPPORT {

namespace {

// PRINTOUT sets the LPT1: value under this per-user key to the Unix name of its output file, and
// the destructor restores the value found before.
const wchar_t SPOOLERKEY[] = L"Software\\Wine\\Printing\\Spooler";
const wchar_t PORT[] = L"LPT1:";

// Glyph names of the PostScript standard encoding for printable ASCII.
char GlyphCharacter(const std::string &name) {
  static const std::map<std::string, char> names = {
      {"space", ' '},      {"exclam", '!'},       {"quotedbl", '"'},     {"numbersign", '#'},  {"dollar", '$'},
      {"percent", '%'},    {"ampersand", '&'},    {"quotesingle", '\''}, {"quoteright", '\''}, {"parenleft", '('},
      {"parenright", ')'}, {"asterisk", '*'},     {"plus", '+'},         {"comma", ','},       {"hyphen", '-'},
      {"period", '.'},     {"slash", '/'},        {"zero", '0'},         {"one", '1'},         {"two", '2'},
      {"three", '3'},      {"four", '4'},         {"five", '5'},         {"six", '6'},         {"seven", '7'},
      {"eight", '8'},      {"nine", '9'},         {"colon", ':'},        {"semicolon", ';'},   {"less", '<'},
      {"equal", '='},      {"greater", '>'},      {"question", '?'},     {"at", '@'},          {"bracketleft", '['},
      {"backslash", '\\'}, {"bracketright", ']'}, {"asciicircum", '^'},  {"underscore", '_'},  {"grave", '`'},
      {"quoteleft", '`'},  {"braceleft", '{'},    {"bar", '|'},          {"braceright", '}'},  {"asciitilde", '~'}};
  // A one-letter glyph name is the letter itself: "A" gives 'A'. A name missing from the table
  // gives '?', so such a glyph still takes a cell in PageLines.
  if (name.size() == 1 && isalpha(static_cast<unsigned char>(name[0])))
    return name[0];
  auto found = names.find(name);
  return found == names.end() ? '?' : found->second;
}

// Returns an empty text when the Wine function is absent or fails. The name the function hands
// back is freed from the process heap.
std::wstring UnixName(const std::string &path) {
  typedef char *(CDECL * UNIXNAME)(const wchar_t *);
  auto convert = reinterpret_cast<UNIXNAME>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  std::wstring wide(path.begin(), path.end());
  char *name = convert ? convert(wide.c_str()) : nullptr;
  if (!name)
    return L"";
  std::wstring unix(name, name + strlen(name));
  HeapFree(GetProcessHeap(), 0, name);
  return unix;
}

void SetPort(const std::wstring &target) {
  HKEY key;
  // Creates the key when it is missing. When it cannot be opened, nothing is written and LPT1:
  // keeps its earlier target.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, SPOOLERKEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
    return;
  RegSetValueExW(key, PORT, 0, REG_SZ, reinterpret_cast<const BYTE *>(target.c_str()),
                 static_cast<DWORD>((target.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

bool GetPort(std::wstring *target) {
  wchar_t value[MAX_PATH] = L"";
  // size keeps one character free, so the text stays terminated. false, for a missing value, makes
  // the destructor delete the value instead of restoring it.
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, SPOOLERKEY, PORT, RRF_RT_REG_SZ, nullptr, value, &size))
    return false;
  *target = value;
  return true;
}

} // namespace

PSDOCUMENT ReadPostScript(const std::string &content) {
  PSDOCUMENT document;
  std::istringstream lines(content);
  std::string line;
  int x = 0, y = 0;
  while (std::getline(lines, line)) {
    // Strips the carriage return of CRLF lines so that the last word compares equal.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    // Only the first three words are examined. "%%Title: Report" keeps everything after the
    // 9-character tag. "%%Pages: (atend)" is ignored, so Pages changes only at a "%%Pages:" line
    // that carries a number.
    if (first == "%%Title:")
      document.Title = line.substr(9);
    else if (first == "%%Pages:" && second != "(atend)")
      document.Pages = atoi(second.c_str());
    else if (first == "%%Page:")
      document.PageGlyphs.emplace_back();
    else if (second != "" && third == "moveto") {
      // "x y moveto" sets the point used by every following glyphshow. Glyphs before the first
      // "%%Page:" are dropped because no page exists to hold them.
      x = atoi(first.c_str());
      y = atoi(second.c_str());
    } else if (second == "glyphshow" && first.size() > 1 && first[0] == '/' && !document.PageGlyphs.empty())
      document.PageGlyphs.back().push_back(PSGLYPH{x, y, GlyphCharacter(first.substr(1))});
  }
  return document;
}

std::vector<std::string> PageLines(const std::vector<PSGLYPH> &glyphs, int left, int top, int cellwidth,
                                   int cellheight) {
  std::vector<std::string> lines;
  for (const PSGLYPH &glyph : glyphs) {
    if (glyph.X < left || glyph.Y < top)
      continue;
    // Rows are whole cells below top, and columns round to the nearest cell: with left 0 and
    // cellwidth 10, x 14 lands in column 1 and x 15 in column 2. Gaps fill with blanks. Rows
    // without glyphs stay empty. A later glyph in the same cell overwrites an earlier one.
    size_t row = static_cast<size_t>((glyph.Y - top) / cellheight);
    size_t column = static_cast<size_t>((glyph.X - left + cellwidth / 2) / cellwidth);
    if (lines.size() <= row)
      lines.resize(row + 1);
    if (lines[row].size() <= column)
      lines[row].resize(column + 1, ' ');
    lines[row][column] = glyph.Character;
  }
  return lines;
}

std::string TextAt(const std::vector<PSGLYPH> &glyphs, int y) {
  std::vector<PSGLYPH> line;
  // Only glyphs exactly at y are taken. stable_sort orders them by x and keeps glyphs with equal x
  // in document order.
  std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(line), [y](const PSGLYPH &g) { return g.Y == y; });
  std::stable_sort(line.begin(), line.end(), [](const PSGLYPH &a, const PSGLYPH &b) { return a.X < b.X; });
  std::string text;
  for (const PSGLYPH &glyph : line)
    text += glyph.Character;
  return text;
}

// The previous LPT1: target is read in the initialiser list, before SetPort replaces it with the
// Unix name of printout.ps in this object's folder.
PRINTOUT::PRINTOUT() : Output(Folder.File("printout.ps")), HadPrevious(GetPort(&Previous)) {
  SetPort(UnixName(Output));
}

PRINTOUT::~PRINTOUT() {
  // Restores the saved target, or deletes the value when none existed, so the user's spooler
  // setting is left as it was found.
  if (HadPrevious)
    SetPort(Previous);
  else
    RegDeleteKeyValueW(HKEY_CURRENT_USER, SPOOLERKEY, PORT);
}

} // namespace TESTSUPPORT
