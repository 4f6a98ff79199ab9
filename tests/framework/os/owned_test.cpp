// OWNED: both empty values of a kernel handle, the last error across the close, moves and releases.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "framework/os/owned.h"

namespace {

// Manual-reset, unsignalled, unnamed event. Any open kernel handle would do here, since the tests
// only ask whether it is still open.
HANDLE NewEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

// TRUE while handle still names an open object.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  // Any failure counts as closed. The tests call this after an owner should or should not have
  // closed the event.
  return GetHandleInformation(handle, &flags) != FALSE;
}

} // namespace

TEST(Owned, BothEmptyValuesAreInvalidAndCloseNothing) {
  OWNEDHANDLE none;
  OWNEDHANDLE invalid(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(invalid.IsValid());
  // A known error is set before the Reset. The check below then shows that resetting an owner of
  // INVALID_HANDLE_VALUE leaves the last error as it was.
  SetLastError(1234);
  invalid.Reset();
  EXPECT_EQ(GetLastError(), 1234u);
  EXPECT_FALSE(OWNEDFIND().IsValid());
  EXPECT_FALSE(OWNEDFIND(nullptr).IsValid());
}

TEST(Owned, ADistinctLastErrorSurvivesTheClose) {
  HANDLE event = NewEvent();
  ASSERT_NE(event, nullptr);
  {
    OWNEDHANDLE owner(event);
    // The error is set inside the scope, so the owner's destructor closes the event after it. The
    // check below shows the close left that error in place.
    SetLastError(ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(IsOpen(event)) << "the owner closed the handle";
}

TEST(Owned, AMovedFromOwnerIsEmptyAndClosesNothing) {
  HANDLE event = NewEvent();
  OWNEDHANDLE first(event);
  OWNEDHANDLE second(std::move(first));
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(second.Get(), event);
  // first gave its handle to second, so this Reset must leave the event open.
  first.Reset();
  EXPECT_TRUE(IsOpen(event));
  OWNEDHANDLE third;
  // Move assignment into an empty owner: ownership passes on, and only third's Reset closes the
  // event.
  third = std::move(second);
  EXPECT_FALSE(second.IsValid());
  EXPECT_TRUE(IsOpen(event));
  third.Reset();
  EXPECT_FALSE(IsOpen(event));
}

TEST(Owned, ReleaseHandsTheHandleOverAndResetReplacesIt) {
  HANDLE one = NewEvent(), two = NewEvent();
  OWNEDHANDLE owner(one);
  // Replacing the handle closes the old one first, and owner then holds two.
  owner.Reset(two);
  EXPECT_FALSE(IsOpen(one)) << "the old handle is closed when replaced";
  HANDLE released = owner.Release();
  EXPECT_EQ(released, two);
  EXPECT_FALSE(owner.IsValid());
  EXPECT_TRUE(IsOpen(two));
  // Release gave up ownership, so the test closes two itself.
  CloseHandle(two);
}

TEST(Owned, ReceiveTakesWhatTheSystemStores) {
  OWNEDKEY key;
  // Receive gives RegOpenKeyExA a place to store the opened key. The owner holds that key
  // afterwards, as IsValid and the query through Get show.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
  EXPECT_TRUE(key.IsValid());
  EXPECT_EQ(RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
}
