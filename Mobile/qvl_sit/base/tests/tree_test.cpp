// Trees: sibling order after removals and moves, group moves, refused moves and the
// destruction of a subtree.
#include <gtest/gtest.h>
#include <host/debug_sink.h>

#include <string>

#include "tree.h"

namespace {

// A named node that notes its destruction in a log.
struct Node : Tree {
  Node(Tree* parent, char letter, std::string* destroyed = nullptr)
      : Tree(parent), name(letter), log(destroyed) {}
  ~Node() override {
    if (log != nullptr) *log += name;
  }
  char name;
  std::string* log;
};

// The names of the node's children, first to last; the walk back from the last must agree.
std::string children_of(const Tree& parent) {
  std::string forwards, backwards;
  for (Tree* child = parent.first_child; child != nullptr; child = child->next) {
    forwards += static_cast<Node*>(child)->name;
    EXPECT_EQ(child->parent, &parent);
  }
  for (Tree* child = parent.last_child; child != nullptr; child = child->prev)
    backwards.insert(backwards.begin(), static_cast<Node*>(child)->name);
  EXPECT_EQ(forwards, backwards) << "the previous-sibling links disagree";
  return forwards;
}

bool is_unlinked(const Tree& node) {
  return node.parent == nullptr && node.next == nullptr && node.prev == nullptr;
}

struct RemovalCase {
  const char* what;
  bool sibling_before, sibling_after;
  int children;
  const char* order;
};

TEST(Trees, DisconnectItemPutsTheChildrenInTheNodesPlace) {
  constexpr RemovalCase cases[] = {
      {"two children between two siblings", true, true, 2, "PXYN"},
      {"no children between two siblings", true, true, 0, "PN"},
      {"the first child with children", false, true, 2, "XYN"},
      {"the last child with children", true, false, 2, "PXY"},
      {"the only child with one child", false, false, 1, "X"},
  };
  for (const RemovalCase& row : cases) {
    SCOPED_TRACE(row.what);
    Tree root;
    if (row.sibling_before) new Node(&root, 'P');
    Node* node = new Node(&root, 'M');
    if (row.sibling_after) new Node(&root, 'N');
    if (row.children > 0) new Node(node, 'X');
    if (row.children > 1) new Node(node, 'Y');
    node->disconnect_item();
    EXPECT_EQ(children_of(root), row.order);
    EXPECT_TRUE(is_unlinked(*node));
    EXPECT_TRUE(node->first_child == nullptr && node->last_child == nullptr);
    delete node;
  }
}

TEST(Trees, SiblingMovesAndAddAfterKeepTheParentsEnds) {
  Tree root;
  Node* a = new Node(&root, 'A');
  Node* b = new Node(&root, 'B');
  Node* c = new Node(&root, 'C');
  c->move_to_head();
  EXPECT_EQ(children_of(root), "CAB");
  c->move_to_head();
  EXPECT_EQ(children_of(root), "CAB");
  c->move_to_tail();
  EXPECT_EQ(children_of(root), "ABC");
  Node* d = new Node(nullptr, 'D');
  d->add_after(c);
  EXPECT_EQ(children_of(root), "ABCD");
  a->disconnect_add_after(b);
  EXPECT_EQ(children_of(root), "BACD");
  d->disconnect_add_to_head(&root);
  EXPECT_EQ(children_of(root), "DBAC");
  Node* e = new Node(nullptr, 'E');
  e->add_to_head(&root);
  EXPECT_EQ(children_of(root), "EDBAC");
}

class GroupMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    a = new Node(&old_parent, 'A');
    b = new Node(&old_parent, 'B');
    c = new Node(&old_parent, 'C');
    new Node(&new_parent, 'Z');
  }
  Tree old_parent, new_parent;
  Node *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(GroupMoves, ToTheTailAppendsTheWholeGroupInOrder) {
  b->add_group_to_tail(&new_parent);
  EXPECT_EQ(children_of(new_parent), "ZABC");
  EXPECT_EQ(children_of(old_parent), "");
}

TEST_F(GroupMoves, ToTheHeadPutsTheWholeGroupInFrontInOrder) {
  b->add_group_to_head(&new_parent);
  EXPECT_EQ(children_of(new_parent), "ABCZ");
  EXPECT_EQ(children_of(old_parent), "");
}

TEST_F(GroupMoves, ToTheirOwnParentGoRoundOnceAndStop) {
  b->add_group_to_tail(&old_parent);
  EXPECT_EQ(children_of(old_parent), "ABC");
  c->add_group_to_head(&old_parent);
  EXPECT_EQ(children_of(old_parent), "ABC");
}

TEST_F(GroupMoves, UnderAMemberOrItsSubtreeAreRefused) {
  Node* inside = new Node(c, 'I');
  host::debug_sink::clear();
  for (Tree* place : {static_cast<Tree*>(b), static_cast<Tree*>(inside)}) {
    a->add_group_to_tail(place);
    a->add_group_to_head(place);
    EXPECT_EQ(children_of(old_parent), "ABC");
    EXPECT_EQ(children_of(*c), "I");
  }
#ifdef DEBUG
  EXPECT_NE(host::debug_sink::contents().find(u"refused"), std::u16string::npos);
#endif
}

TEST(Trees, NodesAreNeverMovedUnderTheirOwnSubtree) {
  Tree root;
  Node* a = new Node(&root, 'A');
  Node* child = new Node(a, 'X');
  Node* grandchild = new Node(child, 'Y');
  a->disconnect_add_to_tail(grandchild);
  a->disconnect_add_to_head(child);
  a->disconnect_add_after(grandchild);
  a->disconnect_add_after(a);
  EXPECT_EQ(children_of(root), "A");
  EXPECT_EQ(children_of(*a), "X");
  EXPECT_EQ(children_of(*child), "Y");
  EXPECT_EQ(children_of(*grandchild), "");
}

TEST(Trees, DestroyingASubtreeRunsEachDestructorOnceAndUnlinksItsRoot) {
  std::string destroyed;
  Tree top;
  new Node(&top, 'P', &destroyed);
  Node* root = new Node(&top, 'R', &destroyed);
  new Node(&top, 'N', &destroyed);
  Node* a = new Node(root, 'a', &destroyed);
  Node* b = new Node(root, 'b', &destroyed);
  new Node(a, '1', &destroyed);
  new Node(a, '2', &destroyed);
  new Node(b, '3', &destroyed);
  delete root;
  // A node's own destructor runs before its children go, first child first.
  EXPECT_EQ(destroyed, "Ra12b3");
  EXPECT_EQ(children_of(top), "PN");
}

}  // namespace
