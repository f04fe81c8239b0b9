#include "gdi/text/text_call.h"

namespace host::gdi {
namespace {

// Plain data in the static thread-local block: a driver filter asks for it on every glyph of
// a text, so it is read without a call into the dynamic loader.
__thread const HOST_TEXT_CALL* current_call [[gnu::tls_model("initial-exec")]] = nullptr;

}  // namespace

TextCallScope::TextCallScope(const HOST_TEXT_CALL& call) : call_(call), outer_(current_call) {
  current_call = &call_;
}

TextCallScope::~TextCallScope() { current_call = outer_; }

}  // namespace host::gdi

BOOL WINAPI host_current_text_call(HOST_TEXT_CALL* call) {
  if (host::gdi::current_call == nullptr || call == nullptr) return FALSE;
  *call = *host::gdi::current_call;
  return TRUE;
}
