// The archive wrapper over the unzip engine, as the copy engine drives it.
#include "unzip/unzipper.h"

#include <windows.h>

#include <string>
#include <vector>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "unzip/unzip.h"
#include "unzip/zipmatch.h"

// Support recognises a failed listing by the place its assertion report has always named.
#define UNZIPPER_LISTINGSOURCE "unzipper.cpp"
#define UNZIPPER_LISTINGLINE 88

namespace {

STRING Slashes(const STRING &text) {
  STRING result(text);
  result.Replace("\\", "/", TRUE);
  return result;
}

BOOL Exists(const STRING &path) { return GetFileAttributesA(path.Ptr()) != INVALID_FILE_ATTRIBUTES; }

BOOL IsFolder(const STRING &path) {
  DWORD attributes = GetFileAttributesA(path.Ptr());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file a member becomes below folder.
STRING TargetFile(const STRING &folder, const STRING &member) {
  STRING last = folder.Right(1);
  return folder + (last == "\\" || last == "/" ? "" : "\\") + member;
}

// Creates the missing folders above the folder's last level, which the engine creates itself.
void CreateParents(const STRING &folder) {
  if (IsFolder(folder))
    return;
  for (STRING_SIZE_T i = 1; i < folder.Length(); i++) {
    char c = folder.Ptr()[i];
    BOOL afterDrive = i == 2 && folder.Ptr()[1] == ':';
    if ((c == '\\' || c == '/') && !afterDrive)
      CreateDirectoryA(folder.Left(i).Ptr(), nullptr);
  }
}

// The text of string id with its "%s" replaced by value; no other "%" is read as a format, so a
// translated text cannot take the question apart.
STRING FormatResource(int id, const STRING &value) {
  STRING text = OSYS::GetStringFromResource(id);
  STRING_SIZE_T at = text.Pos("%s");
  if (at >= 0)
    text = text.Left(at) + value + text.Mid(at + 2);
  return text;
}

int RunUnzip(const std::vector<std::string> &arguments) {
  std::vector<char *> argv;
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  return UnzipRun(static_cast<int>(arguments.size()), argv.data());
}

} // namespace

UNZIPPER::UNZIPPER(const STRING &zipname, const STRING &askoverwrite, const STRING &protectedfiles)
    : ZipName(zipname), AskOverwrite(Slashes(askoverwrite)), ProtectedFiles(Slashes(protectedfiles)), Cursor(0) {
  UnzipListing.Clear();
  int error = RunUnzip({"unzip", "-v", ZipName.Ptr()});
  LOGIT("UNZIPPER::UNZIPPER %s lists %d members, total %lld, result %d\n", ZipName.Ptr(), UnzipListing.Count(),
        static_cast<long long>(UnzipListing.Total), error);
  AssertionReport(error == FALSE, "error==FALSE", UNZIPPER_LISTINGSOURCE, UNZIPPER_LISTINGLINE, ZipName.Ptr(), FALSE);
}

UNZIPPER::~UNZIPPER() {
  AskOverwrite.Free();
  ProtectedFiles.Free();
}

int64_t UNZIPPER::First(STRING &name) {
  name = UnzipListing.Name(0);
  Cursor = 1;
  return 0;
}

int64_t UNZIPPER::Next(STRING &name) {
  name = UnzipListing.Name(Cursor);
  return UnzipListing.Size(Cursor++);
}

int UNZIPPER::Extract(const STRING &member, const STRING &folder, int *extracted) {
  CreateParents(folder);
  BOOL wanted = !IsProtected(member, folder) && ReplaceConfirmed(member, folder);
  int result = wanted ? RunEngine(member, folder) : 0;
  LOGIT("UNZIPPER::Extract %s to %s: %s, result %d\n", member.Ptr(), folder.Ptr(), wanted ? "extracted" : "left alone",
        result);
  if (extracted)
    *extracted = wanted ? 1 : 0;
  return result == 0 ? 1 : 0;
}

BOOL UNZIPPER::IsProtected(const STRING &member, const STRING &folder) const {
  BOOL matched = FALSE;
  STRING field;
  for (int i = 0; !(field = ProtectedFiles.Token(i, "|")).IsNull(); i++) {
    STRING pattern = field.Token(0, ";", TOKEN_NOTNULL);
    BOOL wild = pattern.Pos("*") >= 0 || pattern.Pos("?") >= 0;
    if (wild ? ZipMatch(pattern.Ptr(), member.Ptr(), true) : pattern == member)
      matched = TRUE;
  }
  return matched && Exists(TargetFile(folder, member));
}

// The first field naming the member decides; only an existing file needs the question.
BOOL UNZIPPER::ReplaceConfirmed(const STRING &member, const STRING &folder) const {
  STRING field;
  for (int i = 0; !(field = AskOverwrite.Token(i, "|")).IsNull(); i++) {
    if (field.Token(0, ";", TOKEN_NOTNULL) != member)
      continue;
    if (!Exists(TargetFile(folder, member)))
      return TRUE;
    STRING shown = field.Token(1, ";");
    STRING text = FormatResource(IDS_ASK_OVERWRITE, shown.IsEmpty() ? member : shown);
    STRING title = OSYS::GetStringFromResource(IDS_ASK_OVERWRITE_TITLE);
    LOGIT("UNZIPPER::Extract asks %s\n", text.Ptr());
    return YesNoMsgBox(GetActiveWindow(), title.Ptr(), text.Ptr());
  }
  return TRUE;
}

// The member goes to the engine as a pattern that matches only its own name, so names holding
// "*", "?" or "[" are extracted too.
int UNZIPPER::RunEngine(const STRING &member, const STRING &folder) const {
  return RunUnzip({"unzip", "-qq", ZipName.Ptr(), ZipLiteralPattern(member.Ptr()), "-d", folder.Ptr()});
}
