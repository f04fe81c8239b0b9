// One entry of an elements list: its text, its place on the screen and what its maker keeps
// with it. A focus that offers lists builds them of these, and is asked to act on one.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include "list2.h"

// What the user asked to do with a chosen element.
enum LIST_ACTION : long {
  LIST_ACTION_LEFT_CLICK = 1,
  LIST_ACTION_RIGHT_CLICK = 2,
  LIST_ACTION_MOVE = 3,  // move the reading cursor there
};

// What a focus answers for an element it acted on whose acting is said without the list (a
// link followed to a new page, which the page says); any other non-zero answer: acted on.
constexpr int LIST_ITEM_SAYS_ITSELF = 2;

struct list_element : public List2 {
  // Appended to the list; the texts are copied (tab, line feed and carriage return become
  // blanks).
  list_element(const WCHAR* text, const WCHAR* extra_text, DWORD flags, DWORD index, DWORD value,
               long left, long top, long right, long bottom, List2** head, List2** tail);
  // As above, with a reference taken to the maker's object (none for null).
  list_element(const WCHAR* text, const WCHAR* extra_text, DWORD flags, DWORD index, DWORD value,
               long left, long top, long right, long bottom, List2** head, List2** tail,
               IUnknown* object);
  // A copy in no list: the texts copied, the object's reference taken once more.
  list_element(const list_element& other);
  ~list_element() override;
  list_element& operator=(const list_element&) = delete;

  BSTR text = nullptr;
  BSTR extra_text = nullptr;
  DWORD flags = 0;  // bit 0: in the first group of sort order 3
  DWORD index = 0;  // collection sequence number
  DWORD value = 0;  // the list maker's own value
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
  // A counted interface of the list's maker: each element and each copy holds one reference.
  IUnknown* object = nullptr;
};
