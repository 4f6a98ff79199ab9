// Parsing of the unzip engine's arguments.
#include "unzip/unzipoptions.h"

#include <string.h>

namespace {

const char USAGE[] = "usage: unzip [-options] archive[.zip] [member ...] [-x excluded ...] [-d folder]\n"
                     "  archive may hold wildcards; member and excluded names are patterns (*, ?, [set])\n"
                     "  -l  list members             -v  list members quietly into the listing\n"
                     "  -t  test members             -c, -p  write members to standard output\n"
                     "  -f  freshen existing files   -u  update: freshen and add new files\n"
                     "  -n  never replace files      -o  replace files (the default here)\n"
                     "  -j  leave out member folders -d  extract below folder\n"
                     "  -q  quiet (-qq quieter)      -s  blanks in names become _\n"
                     "  -U  keep the case of names   -V  keep ;version numbers\n"
                     "  -z  show the archive comment -x  exclude the names that follow\n";

std::string Slashes(const char *argument) {
  std::string text(argument);
  for (char &c : text)
    if (c == '\\')
      c = '/';
  return text;
}

// For counting options a negated letter resets the count to 0, otherwise it grows by one, so "-qq"
// gives 2 and "-q-q" gives 0.
int Count(bool flag, int value, bool negate) { return negate ? 0 : value + (flag ? 1 : 0); }

// Applies one letter of an option group; false for a letter the engine does not know.
bool ApplyLetter(char letter, bool negate, UNZIPOPTIONS *o) {
  // on is the plain value of a boolean letter; a "-" just before the letter in the group turns it
  // off instead.
  bool on = !negate;
  switch (letter) {
  case 'a':
    o->textMode = Count(true, o->textMode, negate);
    return true;
  case 'b':
    o->binary = on;
    return true;
  case 'c':
    o->toConsole = on;
    return true;
  case 'p':
    o->toPipe = on;
    return true;
  // These letters are accepted inside a group but change nothing; "-d" and "-x" given as whole
  // arguments are handled by UnzipParseOptions.
  case 'd':
  case 'e':
  case 'x':
    return true;
  case 'f':
    o->freshen = on;
    return true;
  case 'j':
    o->junkPaths = on;
    return true;
  case 'l':
    o->listShort = on;
    return true;
  case 'n':
    o->never = on;
    return true;
  case 'o':
    o->overwrite = on;
    return true;
  case 'q':
    o->quiet = Count(true, o->quiet, negate);
    return true;
  case 's':
    o->blanks = on;
    return true;
  case 't':
    o->test = on;
    return true;
  case 'u':
    o->update = on;
    return true;
  case 'v':
    o->listVerbose = on;
    return true;
  case 'z':
    o->comment = on;
    return true;
  case 'U':
    o->keepCase = on;
    return true;
  case 'V':
    o->keepVersion = on;
    return true;
  case '$':
    o->volumeLabels = on;
    return true;
  }
  return false;
}

bool ApplyGroup(const char *group, UNZIPOPTIONS *o) {
  bool negate = false;
  // Scanning starts after the leading "-"; a "-" inside the group negates only the letter right
  // after it, so "-o-q" sets overwrite and clears quiet.
  for (const char *p = group + 1; *p; p++) {
    if (*p == '-') {
      negate = true;
      continue;
    }
    // The first unknown letter stops the group, and the letters before it have already been
    // applied to o.
    if (!ApplyLetter(*p, negate, o))
      return false;
    negate = false;
  }
  return true;
}

// "-c", "-l", "-p", "-t", "-u" and "-v" each choose what the call does: only one may be given.
int Modes(const UNZIPOPTIONS &o) {
  // Each of the six mode flags adds one; UnzipParseOptions rejects any result above 1.
  return (o.toConsole ? 1 : 0) + (o.toPipe ? 1 : 0) + (o.listShort ? 1 : 0) + (o.test ? 1 : 0) + (o.update ? 1 : 0) +
         (o.listVerbose ? 1 : 0);
}

int Invalid(ZIPREPORT &report, const char *message) {
  report.Message(message);
  report.Message(USAGE);
  return UNZIP_BADOPTIONS;
}

bool IsOption(const char *argument, const char *option) { return strcmp(argument, option) == 0; }

} // namespace

int UnzipParseOptions(int argc, char **argv, UNZIPOPTIONS *o, bool *none, ZIPREPORT &report) {
  *none = false;
  bool excluding = false;
  for (int i = 1; i < argc; i++) {
    // A null argv entry is treated as an empty argument.
    const char *argument = argv[i] ? argv[i] : "";
    // "-d" is recognised anywhere, before or after the archive, and takes the next argument as the
    // root; a later "-d" replaces an earlier one.
    if (IsOption(argument, "-d")) {
      if (i + 1 >= argc)
        return Invalid(report, "error:  must specify directory to which to extract with -d option\n");
      o->haveRoot = true;
      o->root = Slashes(argv[++i]);
    } else if (!o->archive.empty() && IsOption(argument, "-x")) {
      excluding = true;
    } else if (o->archive.empty() && argument[0] == '-' && argument[1]) {
      if (!ApplyGroup(argument, o))
        return Invalid(report, "error:  unknown option\n");
    } else if (o->archive.empty()) {
      o->archive = Slashes(argument);
    } else {
      (excluding ? o->excludes : o->includes).push_back(Slashes(argument));
    }
  }
  // These checks run after all arguments are read, so the order in which the letters were given
  // does not matter.
  if (Modes(*o) > 1 || (o->freshen && o->never))
    return Invalid(report, "error:  -fn or any combination of -c, -l, -p, -t, -u and -v options invalid\n");
  // "-n" takes precedence: "-o" is cleared with a caution rather than rejected.
  if (o->never && o->overwrite) {
    report.Message("caution:  both -n and -o specified; ignoring -o\n");
    o->overwrite = false;
  }
  // A missing archive is not an error: the usage is written, *none tells the caller there is
  // nothing to do, and the result stays UNZIP_OK.
  if (o->archive.empty()) {
    report.Message(USAGE);
    *none = true;
  }
  return UNZIP_OK;
}
