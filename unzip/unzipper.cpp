// The archive wrapper over the unzip engine, as the copy engine drives it.
#include "unzip/unzipper.h"

#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "framework/text/paths.h"
#include "unzip/unzip.h"
#include "unzip/unzipsession.h"
#include "unzip/zipmatch.h"

// Support recognises a failed listing by the place its assertion report has always named.
#define UNZIPPER_LISTINGSOURCE "unzipper.cpp"
#define UNZIPPER_LISTINGLINE 88

namespace {

// Member names are listed with "/" between folders, so both lists get the same separator before
// any comparison; for example "bin\tool.exe" becomes "bin/tool.exe".
STRING Slashes(const STRING &text) {
  STRING result(text);
  result.Replace("\\", "/", TRUE);
  return result;
}

// The file a member becomes below folder.
STRING TargetFile(const STRING &folder, const STRING &member) {
  STRING last = folder.Right(1);
  // A separator is added only when folder lacks one: "C:\out" with "a/b.txt" gives
  // "C:\out\a/b.txt", and "C:\out\" gives the same path without a doubled separator.
  return folder + (last == "\\" || last == "/" ? "" : "\\") + member;
}

// Creates the missing folders above the folder's last level, which the engine creates itself.
void CreateParents(const STRING &folder) {
  // An existing folder already has all its parents, so nothing is walked.
  if (OSYS::IsFolder(folder.Ptr()))
    return;
  STRING_SIZE_T root = PATHS::RootLength(folder);
  // The walk starts past the root so that no drive or root is passed to CreateDirectoryA, and at 1
  // when there is no root so a leading separator never yields an empty name. It stops before the
  // last character, so only prefixes ending at a separator are created and the final level is left
  // to the engine; failures such as an already existing folder are ignored.
  for (STRING_SIZE_T i = root > 0 ? root : 1; i < folder.Length(); i++)
    if (PATHS::IsSeparator(folder.Ptr()[i]))
      CreateDirectoryA(folder.Left(i).Ptr(), nullptr);
}

} // namespace

UNZIPPER::UNZIPPER(const STRING &zipname, const STRING &askoverwrite, const STRING &protectedfiles,
                   UNZIPPERQUESTION question)
    : ZipName(zipname), AskOverwrite(Slashes(askoverwrite)), ProtectedFiles(Slashes(protectedfiles)),
      Question(question), Cursor(0), Session(new UNZIPSESSION) {
  // UnzipListing is filled here from the session's entries, so entries left over from an earlier
  // archive must go first.
  UnzipListing.Clear();
  int error = Session->Open(ZipName.Ptr());
  for (const ZIPMEMBER &member : Session->Members())
    UnzipListing.Add(member.name.c_str(), static_cast<int64_t>(member.header.size));
  LOGIT("UNZIPPER::UNZIPPER %s lists %d members, total %lld, result %d\n", ZipName.Ptr(), UnzipListing.Count(),
        static_cast<long long>(UnzipListing.Total), error);
  // The listing is kept even when Open fails, so the report fires for any nonzero result while
  // whatever members were read stay listed.
  AssertionReport(error == FALSE, "error==FALSE", UNZIPPER_LISTINGSOURCE, UNZIPPER_LISTINGLINE, ZipName.Ptr(), FALSE);
}

UNZIPPER::~UNZIPPER() {
  AskOverwrite.Free();
  ProtectedFiles.Free();
}

// First always returns 0 rather than the first member's size; Cursor 1 makes the following Next
// continue with the second member.
int64_t UNZIPPER::First(STRING &name) {
  name = UnzipListing.Name(0);
  Cursor = 1;
  return 0;
}

int64_t UNZIPPER::Next(STRING &name) {
  name = UnzipListing.Name(Cursor);
  // The size is read before Cursor advances: right after First, Next gives member 1's name and
  // size and leaves Cursor at 2.
  return UnzipListing.Size(Cursor++);
}

int UNZIPPER::Extract(const STRING &member, const STRING &folder, int *extracted) {
  // Parent folders are created even when the member is then left alone.
  CreateParents(folder);
  // Protection is checked first, so the user is never asked about a protected file that already
  // exists.
  BOOL wanted = !IsProtected(member, folder) && ReplaceConfirmed(member, folder);
  int result = wanted ? Session->Extract(member.Ptr(), folder.Ptr()) : 0;
  LOGIT("UNZIPPER::Extract %s to %s: %s, result %d\n", member.Ptr(), folder.Ptr(), wanted ? "extracted" : "left alone",
        result);
  if (extracted)
    *extracted = wanted ? 1 : 0;
  // Leaving a member alone counts as success, because result stays 0; any nonzero engine result
  // becomes 0.
  return result == 0 ? 1 : 0;
}

BOOL UNZIPPER::IsProtected(const STRING &member, const STRING &folder) const {
  BOOL matched = FALSE;
  STRING field;
  for (int i = 0; !(field = ProtectedFiles.Token(i, "|")).IsNull(); i++) {
    STRING pattern = field.Token(0, ";", TOKEN_NOTNULL);
    BOOL wild = pattern.Pos("*") >= 0 || pattern.Pos("?") >= 0;
    // Only fields containing "*" or "?" go through ZipMatch; all others must equal the member's
    // name exactly. Matching ends only with the last field.
    if (wild ? ZipMatch(pattern.Ptr(), member.Ptr(), true) : pattern == member)
      matched = TRUE;
  }
  // A protected name blocks extraction only when its target file exists, so a missing file is
  // still extracted.
  return matched && OSYS::Exists(TargetFile(folder, member).Ptr());
}

// The first field naming the member decides; only an existing file needs the question.
BOOL UNZIPPER::ReplaceConfirmed(const STRING &member, const STRING &folder) const {
  STRING field;
  for (int i = 0; !(field = AskOverwrite.Token(i, "|")).IsNull(); i++) {
    // Unlike the protected list, this list matches exact names only, without wildcards.
    if (field.Token(0, ";", TOKEN_NOTNULL) != member)
      continue;
    if (!OSYS::Exists(TargetFile(folder, member).Ptr()))
      return TRUE;
    STRING shown = field.Token(1, ";");
    if (shown.IsEmpty())
      shown = member;
    // Without a question function the existing file is kept.
    return Question ? Question(shown) : FALSE;
  }
  return TRUE;
}
