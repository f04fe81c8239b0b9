#include "server_list.h"

ServerListNode::ServerListNode(ServerListNode** head) : next_(*head), head_(head) {
  if (next_ != nullptr) next_->previous_ = this;
  *head_ = this;
}

ServerListNode::~ServerListNode() {
  if (previous_ != nullptr) previous_->next_ = next_;
  else if (*head_ == this) *head_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
}
