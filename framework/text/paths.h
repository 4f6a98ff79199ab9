// The parts of a path, worked out in one place: its root, its folder, its name and joins. Pure text
// rules, no file-system access; "\" and "/" both separate.
#pragma once

#include "framework/text/strings.h"

namespace PATHS {

BOOL IsSeparator(char c);
// Length of the path's root: 3 for "C:\x", 2 for the drive-relative "C:x", 1 for "\x", the share with
// its separator for "\\server\share\x" (the whole text for "\\server\share"), 0 for a relative path.
STRING_SIZE_T RootLength(const STRING &path);
// "C:", "C:\", "C:/" (a drive's root, however many separators follow).
BOOL IsDriveRoot(const STRING &path);
// The folder that holds the path's last component. A root keeps its separator ("C:\x" and "C:\" give
// "C:\", "\x" gives "\"), "C:x" gives "C:", "\\server\share\x" gives "\\server\share"; doubled and
// trailing separators do not count as components. Empty for a bare name.
STRING FolderOf(const STRING &path);
// The last component without separators ("C:\x\" gives "x"); empty for a root.
STRING NameOf(const STRING &path);
// Every component below the root is a name the file system can hold: no control character, none of
// < > : " | ? *, no trailing blank or dot (which the system would drop), not "." or "..", no device
// name such as "CON" or "LPT1.txt".
BOOL HasValidNames(const STRING &path);
// folder, one "\" and name. A bare drive ("C:") stands for its root; an empty folder or an absolute
// name gives name alone.
STRING Join(const STRING &folder, const STRING &name);

// Tells Shortened whether a text fits the room it is shown in (a control's width, a line's characters).
class ROOM {
public:
  virtual ~ROOM() = default;
  virtual BOOL Fits(const STRING &text) const = 0;
};

// The path itself when it fits room; otherwise folders from its middle give way to "...", so that the
// root, the first folder and the last part stay readable ("C:\Program Files\...\QOR\Userfiles"), more
// trailing folders kept before more leading ones. When not even the root, "..." and the last part fit,
// that form is given all the same; a path with fewer than two parts below its root comes back whole.
STRING Shortened(const STRING &path, const ROOM &room);

} // namespace PATHS
