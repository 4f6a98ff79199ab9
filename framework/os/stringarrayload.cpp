// STRINGARRAY::Load: reads a text file line by line, lines of any length.
#include <stdio.h>

#include <vector>

#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/stringarray.h"

#define STRINGARRAY_LINEBUFFER 32768

namespace {

// Reads what fgets would (up to a line end, at most size - 1 bytes) but keeps NUL bytes; returns the count.
int ReadPiece(FILE *stream, char *buffer, int size) {
  int n = 0;
  int c;
  while (n < size - 1 && (c = getc(stream)) != EOF) {
    buffer[n++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  return n;
}

// Collects the lines of one stream and inserts them at the front of the array, in file order.
class LINEREADER {
public:
  LINEREADER(STRINGARRAY &array, BOOL unescape)
      : Array(array), Unescape(unescape), Lines(0), Pending(""), Buffer(STRINGARRAY_LINEBUFFER) {}
  int ReadAll(FILE *stream) {
    char *buffer = Buffer.data();
    int n;
    while ((n = ReadPiece(stream, buffer, STRINGARRAY_LINEBUFFER)) > 0) {
      BOOL complete = buffer[n - 1] == '\n';
      Pending.AppendBytes(buffer, complete ? n - 1 : n);
      if (complete)
        Store();
    }
    if (Pending.Length() > 0)
      Store();
    return Lines;
  }

private:
  void Store() {
    Array.Insert(Lines++, Unescape ? Pending.Unescape(FALSE) : Pending);
    Pending.Make(0, "");
  }

  STRINGARRAY &Array;
  BOOL Unescape;
  int Lines;
  STRING Pending;
  std::vector<char> Buffer;
};

} // namespace

int STRINGARRAY::Load(const char *path, BOOL unescape) {
  FILENAME file(path);
  LOGIT("STRINGARRAY::Load %s (%ld bytes)\n", file.Ptr(), static_cast<long>(file.GetSize()));
  OWNEDSTREAM stream(FILENAME::fsopen(file, "r", -1));
  int lines = 0;
  if (stream.Get()) {
    // Lines are inserted one at a time: hold the lock so no other thread's item lands between them.
    Lock(-1);
    lines = LINEREADER(*this, unescape).ReadAll(stream.Get());
    Unlock();
  }
  LOGIT("STRINGARRAY::Load returns %d, %s\n", lines, OSYS::GetLastErrorString().Ptr());
  return lines;
}
