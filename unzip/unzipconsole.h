// Where the engine's messages go: a standard stream, and the trace for the error stream.
#pragma once

#include <stdio.h>

#include <string>

#include "framework/text/strings.h"
#include "unzip/zipdirectory.h"

class UNZIPCONSOLE : public ZIPREPORT {
public:
  // With trace, every message is also written to the trace as one line.
  UNZIPCONSOLE(FILE *stream, BOOL trace) : Stream(stream), Trace(trace) {}
  void Message(const char *text) override;

private:
  static std::string Trimmed(const char *text);

  FILE *Stream;
  BOOL Trace;
};
