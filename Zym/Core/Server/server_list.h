// The server's intrusive lists (drivers, units): a node links itself at the head of its list
// when it is made and unlinks itself when it is destroyed.
#pragma once

class ServerListNode {
 public:
  explicit ServerListNode(ServerListNode** head);
  virtual ~ServerListNode();
  ServerListNode(const ServerListNode&) = delete;
  ServerListNode& operator=(const ServerListNode&) = delete;

  ServerListNode* next() const { return next_; }

 private:
  ServerListNode* next_;
  ServerListNode* previous_ = nullptr;
  ServerListNode** head_;
};

// Visits every node of a list as T, newest first; the visit may delete the node it is given.
template <class T, class Visit>
void for_each_node(ServerListNode* head, Visit visit) {
  for (ServerListNode* node = head; node != nullptr;) {
    ServerListNode* following = node->next();
    visit(static_cast<T*>(node));
    node = following;
  }
}
