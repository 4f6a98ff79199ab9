// The member definitions of DYNARRAY, included by the files that instantiate it for one item type.
#pragma once

#include <chrono>
#include <new>
#include <stdio.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/dynarray.h"
#include "framework/text/strings.h"

// Whether an item matches text in one of the DYNARRAY_SEARCH modes; defined beside each instantiation.
BOOL DynArrayMatches(const STRING &item, const char *text, int mode);
// Both overloads are declared so that Search compiles for either item type. Only the one for the
// instantiated type needs a definition beside that instantiation.
BOOL DynArrayMatches(const WSTRING &item, const char *text, int mode);

// A negative initial gives zero slots. A growby of -1 takes initial as the step, so initial 0 with
// the default growby leaves GrowBy 0, and then Grow, and with it Insert, fails.
template <class ITEM>
DYNARRAY<ITEM>::DYNARRAY(int initial, int growby, const char *typename_)
    : LockOwner(std::thread::id()), LockDepth(0), ppItems(nullptr), ItemCount(0), MaxItems(initial > 0 ? initial : 0),
      GrowBy(growby == -1 ? initial : growby) {
  // Copies at most 31 characters and a terminator; a null typename_ becomes an empty name.
  snprintf(TypeName, sizeof(TypeName), "%s", typename_ ? typename_ : "");
  CreateLock();
  if (MaxItems > 0) {
    // The trailing () zeroes the slots, so every slot past ItemCount holds nullptr.
    ppItems = new (std::nothrow) ITEM *[MaxItems]();
    // When the allocation fails, the array starts with no slots, and the first Insert has to grow
    // it.
    if (!ORLIX_CHECK_TEXT(ppItems != nullptr, "this->ppItems", nullptr))
      MaxItems = 0;
  }
}

// The copy gets its own new mutex; locks are never shared between arrays.
template <class ITEM>
DYNARRAY<ITEM>::DYNARRAY(const DYNARRAY &other)
    : LockOwner(std::thread::id()), LockDepth(0), ppItems(nullptr), ItemCount(0), MaxItems(0), GrowBy(other.GrowBy) {
  memcpy(TypeName, other.TypeName, sizeof(TypeName));
  CreateLock();
  // The source stays locked so that its items cannot change while they are copied. The own lock
  // meets CopyItems' precondition.
  SCOPE source(other);
  SCOPE own(*this);
  CopyItems(other);
}

template <class ITEM> DYNARRAY<ITEM> &DYNARRAY<ITEM>::operator=(const DYNARRAY &other) {
  if (this == &other)
    return *this;
  // Without the self-test, Clear would destroy the very items that are about to be copied.
  SCOPE own(*this);
  SCOPE source(other);
  // Clear frees the slots and sets MaxItems to 0, so CopyItems starts from an empty array;
  // TypeName is kept.
  Clear();
  GrowBy = other.GrowBy;
  CopyItems(other);
  return *this;
}

template <class ITEM> DYNARRAY<ITEM>::~DYNARRAY() { Clear(); }

template <class ITEM> void DYNARRAY<ITEM>::CreateLock() { pLock.reset(new std::timed_mutex()); }

// Runs with both locks held and this array empty.
template <class ITEM> void DYNARRAY<ITEM>::CopyItems(const DYNARRAY &other) {
  if (other.MaxItems > 0) {
    ppItems = new (std::nothrow) ITEM *[other.MaxItems]();
    // When this allocation fails, the array stays empty with MaxItems 0.
    if (!ORLIX_CHECK_TEXT(ppItems != nullptr, "this->ppItems", nullptr))
      return;
  }
  MaxItems = other.MaxItems;
  // Each item is copied deeply, so the two arrays never share an ITEM.
  for (int i = 0; i < other.ItemCount; i++)
    ppItems[i] = new (std::nothrow) ITEM(*other.ppItems[i]);
  ItemCount = other.ItemCount;
}

template <class ITEM> int DYNARRAY<ITEM>::Compare(const ITEM *, const ITEM *, int) const {
  ORLIX_ASSERT_TEXT(FALSE, "FALSE", nullptr);
  return 0;
}

template <class ITEM> int DYNARRAY<ITEM>::Count() const {
  SCOPE scope(*this);
  return ItemCount;
}

// The pointer stays valid until that item is deleted. The lock is released on return, so callers
// that need the index to stay meaningful hold Lock around the call and its use.
template <class ITEM> ITEM *DYNARRAY<ITEM>::Get(int i) const {
  SCOPE scope(*this);
  if (i >= 0 && i < ItemCount)
    return ppItems[i];
  char info[160];
  snprintf(info, sizeof(info), "i= %d, max= %d, count= %d, type= %s, this= %p", i, MaxItems, ItemCount, TypeName,
           static_cast<const void *>(this));
  ORLIX_ASSERT_TEXT(FALSE, "FALSE", info);
  return nullptr;
}

// Only the pointers move to the bigger slot array and the items stay where they are, so pointers
// from Get survive growth. For example, MaxItems 4 with GrowBy 4 becomes 8.
template <class ITEM> BOOL DYNARRAY<ITEM>::Grow() {
  if (!ORLIX_CHECK_TEXT(GrowBy > 0, "this->ItemCount<this->MaxItems", nullptr))
    return FALSE;
  ITEM **slots = new (std::nothrow) ITEM *[MaxItems + GrowBy]();
  if (!ORLIX_CHECK_TEXT(slots != nullptr, "this->ppItems", nullptr))
    return FALSE;
  for (int i = 0; i < ItemCount; i++)
    slots[i] = ppItems[i];
  delete[] ppItems;
  ppItems = slots;
  MaxItems += GrowBy;
  return TRUE;
}

template <class ITEM> int DYNARRAY<ITEM>::Insert(int pos, const ITEM &item) {
  SCOPE scope(*this);
  if (pos < 0 || pos > ItemCount) {
    char info[32];
    snprintf(info, sizeof(info), "%d/%d", pos, ItemCount);
    ORLIX_ASSERT_TEXT(FALSE, "pos>=0 && pos<=this->ItemCount", info);
    return -1;
  }
  if (ItemCount >= MaxItems && !Grow())
    return -1;
  // The copy is made before any shifting, so a failed allocation leaves the array unchanged.
  ITEM *copy = new (std::nothrow) ITEM(item);
  if (!ORLIX_CHECK_TEXT(copy != nullptr, "buffer", nullptr))
    return -1;
  // Shifts from the end backwards. With 3 items and pos 1, slot 3 takes slot 2 and then slot 2
  // takes slot 1.
  for (int i = ItemCount; i > pos; i--)
    ppItems[i] = ppItems[i - 1];
  ppItems[pos] = copy;
  ItemCount++;
  return pos;
}

template <class ITEM> int DYNARRAY<ITEM>::Add(const ITEM &item) {
  // Holding the lock keeps ItemCount and the Insert on the same count; the nested lock only raises
  // LockDepth to 2.
  SCOPE scope(*this);
  return Insert(ItemCount, item);
}

template <class ITEM> BOOL DYNARRAY<ITEM>::Swap(int pos1, int pos2) {
  SCOPE scope(*this);
  BOOL ok = ORLIX_CHECK_TEXT(pos1 >= 0 && pos1 < ItemCount, "pos1>=0 && pos1<this->ItemCount", nullptr);
  // The second check runs even when the first failed, so both bad positions get reported.
  ok = ORLIX_CHECK_TEXT(pos2 >= 0 && pos2 < ItemCount, "pos2>=0 && pos2<this->ItemCount", nullptr) && ok;
  if (!ok)
    return FALSE;
  ITEM *first = ppItems[pos1];
  ppItems[pos1] = ppItems[pos2];
  ppItems[pos2] = first;
  return TRUE;
}

template <class ITEM> BOOL DYNARRAY<ITEM>::DeleteItem(int pos) {
  SCOPE scope(*this);
  if (!ORLIX_CHECK_TEXT(pos >= 0 && pos < ItemCount, "pos>=0 && pos<this->ItemCount", nullptr))
    return FALSE;
  ITEM *item = ppItems[pos];
  LOGIT(1, "DYNARRAY::DeleteItem is called for pitem= %p\n", static_cast<void *>(item));
  delete item;
  for (int i = pos; i + 1 < ItemCount; i++)
    ppItems[i] = ppItems[i + 1];
  // Clearing the freed last slot keeps every slot past ItemCount at nullptr.
  ppItems[--ItemCount] = nullptr;
  return TRUE;
}

// Deleting from the end avoids shifting. Unlike Clear, the slots are kept for reuse.
template <class ITEM> void DYNARRAY<ITEM>::DeleteAll() {
  SCOPE scope(*this);
  while (ItemCount > 0)
    DeleteItem(ItemCount - 1);
}

template <class ITEM> void DYNARRAY<ITEM>::Clear() {
  SCOPE scope(*this);
  for (int i = 0; i < ItemCount; i++)
    delete ppItems[i];
  delete[] ppItems;
  ppItems = nullptr;
  ItemCount = 0;
  MaxItems = 0;
}

// A thread that already owns the lock only raises LockDepth. Only the owner touches LockDepth, so
// it needs no atomic.
template <class ITEM> BOOL DYNARRAY<ITEM>::Lock(int timeout) const {
  std::thread::id self = std::this_thread::get_id();
  if (LockOwner.load() == self) {
    LockDepth++;
    return TRUE;
  }
  if (timeout < 0)
    pLock->lock();
  else if (!pLock->try_lock_for(std::chrono::milliseconds(timeout)))
    return FALSE;
  LockOwner.store(self);
  LockDepth = 1;
  return TRUE;
}

template <class ITEM> BOOL DYNARRAY<ITEM>::Unlock() const {
  // A thread that does not own the lock gets FALSE and changes nothing.
  if (LockOwner.load() != std::this_thread::get_id())
    return FALSE;
  if (--LockDepth > 0)
    return TRUE;
  // The owner is cleared before the mutex is released, so the next owner never sees a stale id.
  LockOwner.store(std::thread::id());
  pLock->unlock();
  return TRUE;
}

template <class ITEM> int DYNARRAY<ITEM>::Search(const char *text, int mode) const {
  SCOPE scope(*this);
  text = StringCheckNull(text, "Search text");
  // Scans in index order and returns the first match.
  for (int i = 0; i < ItemCount; i++)
    if (DynArrayMatches(*ppItems[i], text, mode))
      return i;
  return -1;
}
