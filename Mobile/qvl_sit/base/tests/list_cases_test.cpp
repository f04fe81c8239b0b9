// The three intrusive list classes run one table of cases over a list of three elements A, B
// and C; each row names an operation on one element and the order that must follow, read
// forwards and backwards.
#include <gtest/gtest.h>

#include <string>

#include "list2.h"
#include "list3.h"
#include "list4.h"

namespace {

enum class ListOperation { destroy, disconnect, move_element, move_to_head, move_to_tail };

struct ListCase {
  const char* what;
  ListOperation operation;
  int element;  // 0 A, 1 B, 2 C
  int count;    // for move_element
  const char* order;
};

constexpr ListCase list_cases[] = {
    {"destroying the middle element joins the others", ListOperation::destroy, 1, 0, "AC"},
    {"destroying the last element makes the first the tail", ListOperation::destroy, 2, 0, "AB"},
    {"destroying the first element makes the second the head", ListOperation::destroy, 0, 0, "BC"},
    {"disconnecting the first element", ListOperation::disconnect, 0, 0, "BC"},
    {"move_element +5 on the second stops at the tail", ListOperation::move_element, 1, 5, "ACB"},
    {"move_element -5 on the second stops at the head", ListOperation::move_element, 1, -5, "BAC"},
    {"move_element +1 on the first", ListOperation::move_element, 0, 1, "BAC"},
    {"move_element -2 on the last", ListOperation::move_element, 2, -2, "CAB"},
    {"move_element 0 changes nothing", ListOperation::move_element, 1, 0, "ABC"},
    {"move_to_head on the first changes nothing", ListOperation::move_to_head, 0, 0, "ABC"},
    {"move_to_head on the last", ListOperation::move_to_head, 2, 0, "CAB"},
    {"move_to_tail on the last changes nothing", ListOperation::move_to_tail, 2, 0, "ABC"},
    {"move_to_tail on the first", ListOperation::move_to_tail, 0, 0, "BCA"},
};

struct List2Kind {
  struct Element : List2 {
    Element(List2Kind& kind, char letter) : List2(&kind.head, &kind.tail), name(letter) {}
    char name;
  };
  List2* first() const { return head; }
  List2* last() const { return tail; }
  static bool is_unlinked(const Element& element) {
    return element.next == nullptr && element.prev == nullptr && element.head_address == nullptr &&
           element.tail_address == nullptr;
  }
  void check_positions() const {}
  List2* head = nullptr;
  List2* tail = nullptr;
};

struct List3Kind {
  struct Element : List3 {
    Element(List3Kind& kind, char letter) : List3(&kind.list), name(letter) {}
    char name;
  };
  List3* first() const { return list.first; }
  List3* last() const { return list.last; }
  static bool is_unlinked(const Element& element) {
    return element.next == nullptr && element.prev == nullptr && element.list == nullptr;
  }
  void check_positions() const {}
  LIST3 list = {};
};

struct List4Kind {
  struct Element : List4 {
    Element(List4Kind& kind, char letter) : List4(&kind.list), name(letter) {}
    char name;
  };
  List4* first() const { return list.first; }
  List4* last() const { return list.last; }
  static bool is_unlinked(const Element& element) {
    return element.next == nullptr && element.prev == nullptr && element.list == nullptr &&
           element.index == -1;
  }
  // Every index is the element's distance from the first, and the count is their number.
  void check_positions() const {
    int position = 0;
    for (List4* element = list.first; element != nullptr; element = element->next, ++position) {
      EXPECT_EQ(element->index, position);
      EXPECT_EQ(element->list, &list);
    }
    EXPECT_EQ(list.count, position);
  }
  LIST4 list = {};
};

// The names from first to last; the walk backwards from the last must give the same.
template <class Kind>
std::string order_of(const Kind& kind) {
  using Element = typename Kind::Element;
  std::string forwards, backwards;
  for (auto* node = kind.first(); node != nullptr; node = node->next)
    forwards += static_cast<Element*>(node)->name;
  for (auto* node = kind.last(); node != nullptr; node = node->prev)
    backwards.insert(backwards.begin(), static_cast<Element*>(node)->name);
  EXPECT_EQ(forwards, backwards) << "the prev links disagree with the next links";
  return forwards;
}

template <class Kind>
void run_list_cases() {
  using Element = typename Kind::Element;
  for (const ListCase& row : list_cases) {
    SCOPED_TRACE(row.what);
    Kind kind;
    Element* elements[3] = {new Element(kind, 'A'), new Element(kind, 'B'), new Element(kind, 'C')};
    ASSERT_EQ(order_of(kind), "ABC");
    Element* target = elements[row.element];
    switch (row.operation) {
      case ListOperation::destroy:
        delete target;
        elements[row.element] = nullptr;
        break;
      case ListOperation::disconnect:
        target->disconnect();
        EXPECT_TRUE(Kind::is_unlinked(*target));
        break;
      case ListOperation::move_element:
        target->move_element(row.count);
        break;
      case ListOperation::move_to_head:
        target->move_to_head();
        break;
      case ListOperation::move_to_tail:
        target->move_to_tail();
        break;
    }
    EXPECT_EQ(order_of(kind), row.order);
    kind.check_positions();
    for (Element* element : elements) delete element;
    EXPECT_EQ(kind.first(), nullptr);
    EXPECT_EQ(kind.last(), nullptr);
  }
}

TEST(IntrusiveLists, List2KeepsItsHeadAndTailThroughEveryCase) { run_list_cases<List2Kind>(); }
TEST(IntrusiveLists, List3KeepsItsFirstAndLastThroughEveryCase) { run_list_cases<List3Kind>(); }
TEST(IntrusiveLists, List4KeepsIndexesAndCountThroughEveryCase) { run_list_cases<List4Kind>(); }

TEST(IntrusiveLists, List2WithNullAddressesIsInNoListAndItsMovesChangeNothing) {
  List2Kind kind;
  List2Kind::Element listed(kind, 'A');
  List2 loose(nullptr, nullptr);
  EXPECT_TRUE(loose.next == nullptr && loose.prev == nullptr);
  loose.move_to_head();
  loose.move_to_tail();
  loose.move_element(3);
  loose.move_element(-3);
  EXPECT_TRUE(loose.next == nullptr && loose.prev == nullptr);
  {
    List2 destroyed(nullptr, nullptr);
  }
  EXPECT_EQ(order_of(kind), "A");
}

TEST(IntrusiveLists, AddToTailMovesAnElementFromOneListToTheEndOfAnother) {
  List2Kind from, to;
  List2Kind::Element a(from, 'A'), b(from, 'B'), c(to, 'C');
  a.add_to_tail(&to.head, &to.tail);
  EXPECT_EQ(order_of(from), "B");
  EXPECT_EQ(order_of(to), "CA");
  EXPECT_EQ(a.head_address, &to.head);
  b.add_to_tail(nullptr, nullptr);
  EXPECT_EQ(order_of(from), "");
  EXPECT_TRUE(List2Kind::is_unlinked(b));

  List4Kind two, other;
  List4Kind::Element x(two, 'X'), y(two, 'Y'), z(other, 'Z');
  z.add_to_tail(&two.list);
  EXPECT_EQ(z.index, 2);
  EXPECT_EQ(get_list4(&two.list, 2), &z);
  EXPECT_EQ(other.list.count, 0);
  two.check_positions();
}

}  // namespace
