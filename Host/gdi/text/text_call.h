// Keeps the current text call of this thread for host_current_text_call while its glyphs are
// drawn.
#pragma once

#include <host/text_call.h>

namespace host::gdi {

class TextCallScope {
 public:
  explicit TextCallScope(const HOST_TEXT_CALL& call);
  ~TextCallScope();
  TextCallScope(const TextCallScope&) = delete;
  TextCallScope& operator=(const TextCallScope&) = delete;

 private:
  HOST_TEXT_CALL call_;
  const HOST_TEXT_CALL* outer_;
};

}  // namespace host::gdi
