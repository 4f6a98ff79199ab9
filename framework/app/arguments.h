// The processed program arguments: command-line splitting and the switch queries.
#pragma once

#include <vector>

#include "framework/text/strings.h"

#define ARGUMENTS_MAXSPLIT 253

class ARGUMENTLIST {
public:
  // Splits a full command line after argument 0: quoted arguments run to the next quote, others to the
  // next blank; past 253 split arguments the rest of the line becomes one last argument.
  static ARGUMENTLIST Split(const char *commandline, const char *argument0);

  void Clear() { Items.clear(); }
  void Add(const STRING &argument) { Items.push_back(argument); }
  int Count() const { return static_cast<int>(Items.size()); }
  const STRING &Get(int index) const { return Items[static_cast<size_t>(index)]; }

  // "/name" or "-name" exactly.
  BOOL TestArg(const char *name) const;
  // The n-th "-name" or "/name:..." argument exists.
  BOOL TestArgValue(const char *name, int n) const;
  // The value of the n-th switch beginning with name; a null STRING when there is none.
  STRING GetArgValue(const char *name, int n) const;

private:
  std::vector<STRING> Items;
};
