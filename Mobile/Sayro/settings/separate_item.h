// A spoken piece that forms an item of its own in an utterance (an option's announcement, a
// status item).
#pragma once

#include "utterance.h"

// The piece forms an item of its own: what the utterance held is closed with an end of
// phrase before it, and the piece after it when it added anything.
class SeparateItem {
 public:
  explicit SeparateItem(UString* utterance) : utterance_(utterance) {
    if (utterance_ == nullptr) return;
    saved_flags_ = utterance_->pending_flags;
    if (utterance_->block_count != 0) close_item();
    blocks_ = utterance_->block_count;
  }
  ~SeparateItem() {
    if (utterance_ == nullptr) return;
    if (utterance_->block_count != blocks_)
      close_item();
    else
      utterance_->pending_flags = saved_flags_;
  }
  SeparateItem(const SeparateItem&) = delete;
  SeparateItem& operator=(const SeparateItem&) = delete;

 private:
  void close_item() {
    utterance_->flush();
    utterance_->pending_flags |= PENDING_END_OF_PHRASE;
  }
  UString* utterance_;
  DWORD saved_flags_ = 0;
  DWORD blocks_ = 0;
};
