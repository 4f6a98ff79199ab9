// REGISTRY: one open key of the Windows registry, with traced reads, writes and deletes.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "framework/text/strings.h"

#define REGISTRY_READ 256
#define REGISTRY_WRITE 257
#define REGISTRY_CREATE 258

// REGISTRY(app, basekey, user): the user values that name a root.
#define REGISTRY_USER_MACHINE 0
#define REGISTRY_USER_CURRENT 1

// SetAutostart's marker for "the running executable".
#define REGISTRY_AUTOSTART_SELF (reinterpret_cast<const char *>(1))

// Owns the key it opened and closes it when destroyed. Every access is traced at level 2; failures
// are results, never assertion reports (only a bad open mode is reported).
class REGISTRY {
public:
  // Opens basekey\app under root: REGISTRY_READ, REGISTRY_WRITE or REGISTRY_CREATE (create or open,
  // full access). app may be NULL. The key stays closed when opening fails.
  REGISTRY(HKEY root, const char *basekey, const char *app, int mode);
  // Creates (or opens) basekey\app under HKEY_LOCAL_MACHINE for user 0, HKEY_CURRENT_USER for user
  // 1, and under user itself taken as a root handle otherwise.
  REGISTRY(const char *app, const char *basekey, intptr_t user);
  ~REGISTRY();
  REGISTRY(const REGISTRY &) = delete;
  REGISTRY &operator=(const REGISTRY &) = delete;

  BOOL IsOpen() const { return hkey != nullptr; }
  void Close();
  // The full key path below the root; a null STRING unless opening succeeded.
  const STRING &GetKeyName() const { return KeyName; }
  HKEY GetRoot() const { return root; }

  // A NULL value name addresses the key's default value. Each returns TRUE on success.
  // A text is stored as REG_SZ without its terminating NUL.
  BOOL Write(const char *value, const char *text);
  BOOL Write(const char *value, const void *data, unsigned long size);
  BOOL Write(const char *value, unsigned long number);
  BOOL Write(const char *value, int number) { return Write(value, static_cast<unsigned long>(number)); }
  // Reads a value of any type; a REG_SZ loses its trailing zero bytes but never its first byte.
  // text is not touched when the read fails.
  BOOL Read(const char *value, STRING &text);
  // size holds the buffer's capacity on entry and the value's byte count on success (a zero byte
  // follows the data when there is room); 0 on failure. A NULL buffer only asks for the byte count.
  BOOL Read(const char *value, void *buffer, unsigned long *size);
  BOOL DeleteValue(const char *value);
  // Deletes subkey of this key: with tree its whole subtree, otherwise only when it is empty.
  BOOL DeleteKey(const char *subkey, BOOL tree);
  // Sets the per-user autostart entry name to command, or removes it when command is NULL. The
  // command REGISTRY_AUTOSTART_SELF, "<ownfile>", "<self>" or the executable's own path stores that
  // path in double quotes.
  BOOL SetAutostart(const char *name, const char *command);

private:
  void Open(HKEY rootkey, const char *basekey, const char *app, int mode);

  HKEY hkey;
  HKEY root;
  STRING KeyName;
};
