// OWNED, the one owner of the system's handles: closes what it holds when it goes, cannot be copied,
// can be moved, and leaves GetLastError() as it found it across the close.
#pragma once

// Code that also uses Winsock 2 includes <winsock2.h> before this header.
#include <stdio.h>
#include <windows.h>

// A TRAITS class names the handle type, its empty value, which values are valid and how one closes.
template <class TRAITS> class OWNED {
public:
  typedef typename TRAITS::TYPE TYPE;

  OWNED() : Value(TRAITS::Empty()) {}
  explicit OWNED(TYPE value) : Value(value) {}
  ~OWNED() { Reset(); }
  OWNED(const OWNED &) = delete;
  OWNED &operator=(const OWNED &) = delete;
  // A moved-from owner is empty and closes nothing.
  OWNED(OWNED &&other) noexcept : Value(other.Release()) {}
  OWNED &operator=(OWNED &&other) noexcept {
    if (this != &other)
      Reset(other.Release());
    return *this;
  }

  TYPE Get() const { return Value; }
  BOOL IsValid() const { return TRAITS::IsValid(Value) ? TRUE : FALSE; }
  // Hands the value to the caller, who closes it from now on; the owner is empty.
  TYPE Release() {
    TYPE value = Value;
    Value = TRAITS::Empty();
    return value;
  }
  // Closes the value held (when valid) and holds value instead.
  void Reset(TYPE value = TRAITS::Empty()) {
    TYPE old = Value;
    Value = value;
    if (!TRAITS::IsValid(old))
      return;
    DWORD error = GetLastError();
    TRAITS::Close(old);
    SetLastError(error);
  }
  // The place a system call stores a new value through (RegOpenKeyEx, CoCreateInstance, ...); what
  // was held is closed first.
  TYPE *Receive() {
    Reset();
    return &Value;
  }

private:
  TYPE Value;
};

// Kernel objects: files, processes, threads, events, mutexes. Both empty values count as invalid,
// since the system returns NULL from some calls and INVALID_HANDLE_VALUE from others.
struct HANDLETRAITS {
  typedef HANDLE TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr && value != INVALID_HANDLE_VALUE; }
  static void Close(TYPE value) { CloseHandle(value); }
};

struct FINDTRAITS {
  typedef HANDLE TYPE;
  static TYPE Empty() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(TYPE value) { return value != nullptr && value != INVALID_HANDLE_VALUE; }
  static void Close(TYPE value) { FindClose(value); }
};

struct KEYTRAITS {
  typedef HKEY TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { RegCloseKey(value); }
};

struct MODULETRAITS {
  typedef HMODULE TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { FreeLibrary(value); }
};

// Fonts, pens, brushes, bitmaps, regions.
template <class GDIOBJECT> struct GDITRAITS {
  typedef GDIOBJECT TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { DeleteObject(value); }
};

// A device context made by CreateDC or CreateCompatibleDC.
struct DCTRAITS {
  typedef HDC TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { DeleteDC(value); }
};

struct STREAMTRAITS {
  typedef FILE *TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { fclose(value); }
};

// Memory the shell or COM hands out through CoTaskMemAlloc (item lists, strings).
template <class POINTER> struct COTASKTRAITS {
  typedef POINTER TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { CoTaskMemFree(value); }
};

// A COM interface pointer: closing releases one reference.
template <class INTERFACE> struct COMTRAITS {
  typedef INTERFACE *TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { value->Release(); }
};

// The thread's COM initialisation: the result of CoInitialize(Ex); every success is undone once.
struct COMINITTRAITS {
  typedef HRESULT TYPE;
  static TYPE Empty() { return E_FAIL; }
  static bool IsValid(TYPE value) { return SUCCEEDED(value); }
  static void Close(TYPE) { CoUninitialize(); }
};

struct SOCKETTRAITS {
  typedef SOCKET TYPE;
  static TYPE Empty() { return INVALID_SOCKET; }
  static bool IsValid(TYPE value) { return value != INVALID_SOCKET; }
  static void Close(TYPE value) { closesocket(value); }
};

// Memory the system hands out with LocalAlloc (texts and descriptors of the security calls).
struct LOCALTRAITS {
  typedef HLOCAL TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { LocalFree(value); }
};

typedef OWNED<HANDLETRAITS> OWNEDHANDLE;
typedef OWNED<FINDTRAITS> OWNEDFIND;
typedef OWNED<KEYTRAITS> OWNEDKEY;
typedef OWNED<MODULETRAITS> OWNEDMODULE;
typedef OWNED<GDITRAITS<HFONT>> OWNEDFONT;
typedef OWNED<GDITRAITS<HBITMAP>> OWNEDBITMAP;
typedef OWNED<DCTRAITS> OWNEDDC;
typedef OWNED<STREAMTRAITS> OWNEDSTREAM;
typedef OWNED<COMINITTRAITS> OWNEDCOMINIT;
typedef OWNED<SOCKETTRAITS> OWNEDSOCKET;
typedef OWNED<LOCALTRAITS> OWNEDLOCAL;
template <class POINTER> using OWNEDCOTASK = OWNED<COTASKTRAITS<POINTER>>;
template <class INTERFACE> using OWNEDCOM = OWNED<COMTRAITS<INTERFACE>>;
