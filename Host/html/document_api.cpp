// The host's calls on documents: the browser's link and form observers, focus and selection,
// text area lines, the scroll position, and the test switches (failing members, tree changes).
#include <host/html_switches.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "html/flavour_objects.h"

namespace host {

using namespace html;

bool set_html_link_observer(IUnknown* document, HtmlLinkObserver observer) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  core->link_observer = std::move(observer);
  return true;
}

bool set_html_form_observer(IUnknown* document, HtmlFormObserver observer) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  core->form_observer = std::move(observer);
  return true;
}

bool html_focus(IUnknown* document, IUnknown** element, LONG* selection_start, LONG* selection_end) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  if (element != nullptr) {
    *element = nullptr;
    if (core->focused != nullptr) {
      IUnknown* object = element_object(core->focused);
      object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(element));
      object->Release();
    }
  }
  if (selection_start != nullptr) *selection_start = core->selection_start;
  if (selection_end != nullptr) *selection_end = core->selection_end;
  return true;
}

bool set_html_selection(IUnknown* document, LONG selection_start, LONG selection_end) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  if (core->focused == nullptr || !is_text_field(*core->focused)) return false;
  LONG length = static_cast<LONG>(core->focused->value.size());
  core->selection_start = std::clamp<LONG>(selection_start, 0, length);
  core->selection_end = std::clamp<LONG>(selection_end, core->selection_start, length);
  return true;
}

bool html_text_area_line(IUnknown* element, LONG line, LONG* base_line, LONG* text_height) {
  Node* node = node_behind(element);
  if (node == nullptr || base_line == nullptr || text_height == nullptr) return false;
  CoreLock lock(node->document->lock());
  return text_area_line_metrics(node, line, base_line, text_height);
}

bool html_scroll_position(IUnknown* document, LONG* x, LONG* y) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr || x == nullptr || y == nullptr) return false;
  CoreLock lock(core->lock());
  *x = core->scroll_x;
  *y = core->scroll_y;
  return true;
}

namespace {

struct MemberFailure {
  std::string interface_name, member;
  HtmlMemberFailure how;
  HRESULT error;
};

std::mutex failures_lock;
std::vector<MemberFailure> failures;

void fault_now() {
  static void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

void detach(Node* node) {
  if (node->parent == nullptr) return;
  auto& siblings = node->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  node->parent = nullptr;
}

bool is_within(const Node* node, const Node* ancestor) {
  for (; node != nullptr; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

}  // namespace

void fail_html_member(const char* interface_name, const char* member, HtmlMemberFailure how, HRESULT error) {
  std::lock_guard<std::mutex> lock(failures_lock);
  failures.push_back({interface_name, member, how, error});
  any_member_failures = true;
}

void clear_html_member_failures() {
  std::lock_guard<std::mutex> lock(failures_lock);
  failures.clear();
  any_member_failures = false;
}

bool remove_html_element(IUnknown* element) {
  Node* node = node_behind(element);
  if (node == nullptr || node->parent == nullptr) return false;
  CoreLock lock(node->document->lock());
  detach(node);
  if (node->document->focused != nullptr && is_within(node->document->focused, node)) node->document->focused = nullptr;
  ++node->document->tree_version;
  node->document->invalidate_layout();
  return true;
}

bool move_html_element(IUnknown* element, IUnknown* new_parent, LONG index) {
  Node* node = node_behind(element);
  Node* parent = node_behind(new_parent);
  if (node == nullptr || parent == nullptr || node->document != parent->document || is_within(parent, node) ||
      !parent->is_element())
    return false;
  CoreLock lock(node->document->lock());
  detach(node);
  auto& children = parent->children;
  size_t at = index < 0 ? 0 : std::min<size_t>(static_cast<size_t>(index), children.size());
  children.insert(children.begin() + at, node);
  node->parent = parent;
  ++node->document->tree_version;
  node->document->invalidate_layout();
  return true;
}

namespace html {

std::atomic<bool> any_member_failures{false};

HRESULT member_failure(const char* interface_name, const char* member) {
  if (!any_member_failures) return S_OK;
  const MemberFailure* found = nullptr;
  MemberFailure chosen;
  {
    std::lock_guard<std::mutex> lock(failures_lock);
    for (const MemberFailure& f : failures)
      if (f.interface_name == interface_name && f.member == member) found = &f;
    if (found == nullptr) return S_OK;
    chosen = *found;
  }
  if (chosen.how == HtmlMemberFailure::fault) fault_now();
  return chosen.error;
}

}  // namespace html
}  // namespace host
