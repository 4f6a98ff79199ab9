// The archive wrapper of the copy engine: lists an archive once, hands out its member names and
// sizes, and extracts one member at a time under the rules for protected files and for files
// whose replacement the user must confirm. The archive stays open from listing to the last
// extraction, its directory read once.
#pragma once

#include <stdint.h>

#include <memory>

#include "framework/text/strings.h"

class UNZIPSESSION;

// Asks the user whether the existing file shown (a member's name or the name given for it) may be
// replaced; TRUE to replace it. The program above the engine supplies it.
typedef BOOL (*UNZIPPERQUESTION)(const STRING &shown);

class UNZIPPER {
public:
  // Lists the archive into UnzipListing. askoverwrite and protectedfiles are lists of fields
  // separated by "|", each a member name or pattern with an optional second part after ";"
  // (in askoverwrite the name shown in the question). Without a question an existing file that
  // askoverwrite names is kept.
  UNZIPPER(const STRING &zipname, const STRING &askoverwrite, const STRING &protectedfiles,
           UNZIPPERQUESTION question = nullptr);
  ~UNZIPPER();
  UNZIPPER(const UNZIPPER &) = delete;
  UNZIPPER &operator=(const UNZIPPER &) = delete;

  // Puts the first member's name into name (empty when there is none) and returns 0.
  int64_t First(STRING &name);
  // Puts the next member's name into name and returns its uncompressed size; an empty name
  // (and 0) after the last member.
  int64_t Next(STRING &name);
  // Extracts member (a name as listed) below folder. Returns 1 when it was extracted or left
  // alone by the rules, 0 when the engine failed; stores 1 (extracted) or 0 (left alone)
  // through extracted when that is not null.
  int Extract(const STRING &member, const STRING &folder, int *extracted = nullptr);

private:
  BOOL IsProtected(const STRING &member, const STRING &folder) const;
  BOOL ReplaceConfirmed(const STRING &member, const STRING &folder) const;

  STRING ZipName;
  STRING AskOverwrite;
  STRING ProtectedFiles;
  UNZIPPERQUESTION Question;
  int Cursor;
  std::unique_ptr<UNZIPSESSION> Session;
};
