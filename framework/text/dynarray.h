// DYNARRAY: the growable array of owned item copies that locks itself, the base of the string arrays.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/app/orlixtypes.h"

#define DYNARRAY_TYPENAME 32

// Search modes: equal, begins with, contains (all ignoring case), same decimal value.
#define DYNARRAY_SEARCH_EQUAL 0
#define DYNARRAY_SEARCH_PREFIX 1
#define DYNARRAY_SEARCH_CONTAINS 2
#define DYNARRAY_SEARCH_NUMBER 3

// ITEM is STRING or WSTRING. Every operation holds the array's recursive mutex for its whole duration.
template <class ITEM> class DYNARRAY {
public:
  // growby -1 grows by initial slots at a time.
  explicit DYNARRAY(int initial, int growby = -1, const char *typename_ = "");
  DYNARRAY(const DYNARRAY &other);
  DYNARRAY &operator=(const DYNARRAY &other);
  // Orders two items by flags; the plain array has no order and reports the call.
  virtual int Compare(const ITEM *item1, const ITEM *item2, int flags) const;
  virtual ~DYNARRAY();

  int Count() const;
  // The item itself, changeable in place; NULL (after a report) for an index outside the items.
  ITEM *Get(int i) const;
  // Inserts a copy of item before pos (0 to Count); returns pos, or -1 when nothing was inserted.
  int Insert(int pos, const ITEM &item);
  int Add(const ITEM &item);
  BOOL Swap(int pos1, int pos2);
  BOOL DeleteItem(int pos);
  void DeleteAll();
  // Destroys all items and the slots.
  void Clear();
  // For callers that run several operations as one; the lock is recursive.
  BOOL Lock(int timeout = -1) const;
  BOOL Unlock() const;
  // Index of the first item matching text in one of the DYNARRAY_SEARCH modes, or -1.
  int Search(const char *text, int mode) const;
  const char *GetTypeName() const { return TypeName; }
  int GetMaxItems() const { return MaxItems; }

protected:
  char TypeName[DYNARRAY_TYPENAME];

private:
  // Holds the array's lock for one scope.
  class SCOPE {
  public:
    explicit SCOPE(const DYNARRAY &array) : Array(array), Ok(array.Lock(-1)) {}
    ~SCOPE() {
      if (Ok)
        Array.Unlock();
    }
    SCOPE(const SCOPE &) = delete;
    SCOPE &operator=(const SCOPE &) = delete;

  private:
    const DYNARRAY &Array;
    BOOL Ok;
  };

  void CreateLock();
  void CopyItems(const DYNARRAY &other);
  BOOL Grow();

  std::unique_ptr<std::timed_mutex> pLock;
  // The mutex is taken once per thread; nested operations of the owner only count.
  mutable std::atomic<std::thread::id> LockOwner;
  mutable int LockDepth;
  ITEM **ppItems;
  int ItemCount;
  int MaxItems;
  int GrowBy;
};
