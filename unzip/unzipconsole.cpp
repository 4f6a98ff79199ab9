// The engine's messages on a standard stream, and in the trace.
#include "unzip/unzipconsole.h"

#include "framework/app/orlix.h"

void UNZIPCONSOLE::Message(const char *text) {
  fputs(text, Stream);
  fflush(Stream);
  if (Trace)
    LOGIT("UNZIP::UnzipRun %s\n", Trimmed(text).c_str());
}

std::string UNZIPCONSOLE::Trimmed(const char *text) {
  std::string line(text);
  line.erase(0, line.find_first_not_of('\n'));
  while (!line.empty() && line.back() == '\n')
    line.pop_back();
  return line;
}
