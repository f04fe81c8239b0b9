#include "walk_scan.h"

#include <algorithm>

#include "page_text.h"

size_t past_next_close(std::u16string_view html, size_t from) {
  if (from < html.size() && html.substr(from).starts_with(u"<!--")) {
    // A comment ends at "-->" only: its text may hold ">" ("a > b", tags commented out, a
    // conditional comment's "[if lt IE 9]>").
    size_t end = html.find(u"-->", from + 4);
    return end == std::u16string_view::npos ? html.size() : end + 3;
  }
  size_t close = from < html.size() ? find_char(html, u'>', from) : std::u16string_view::npos;
  return close == std::u16string_view::npos ? html.size() : close + 1;
}

std::u16string without_comments(std::u16string_view html) {
  std::u16string kept;
  for (size_t at = 0, comment = html.find(u"<!--"); at < html.size(); comment = html.find(u"<!--", at)) {
    kept.append(html.substr(at, comment == std::u16string_view::npos ? html.size() - at : comment - at));
    at = comment == std::u16string_view::npos ? html.size() : past_next_close(html, comment);
  }
  return kept;
}

std::u16string tag_text_at(std::u16string_view html, size_t open) {
  size_t end = open + 1;
  while (end < html.size() && html[end] != u'>' && !is_white(html[end])) ++end;
  return trim_text(html.substr(std::min(open + 1, html.size()), end - std::min(open + 1, html.size())));
}

size_t skip_child(std::u16string_view html, size_t after_tag, std::u16string_view child_tag, size_t inner_length) {
  size_t position = std::min(after_tag, html.size());
  if (inner_length > 0 && child_tag != u"!") {
    position += std::min(inner_length, html.size() - position);
    // An LI may be written without its end tag: then what follows its content is the next
    // item's start tag, or the end of its list.
    if (equal_ignoring_case(child_tag, u"LI") && !starts_with_ignoring_case(html.substr(position), u"</LI>"))
      return position;
    return past_next_close(html, position);
  }
  if (inner_length == 0) {
    std::u16string end_tag = u"</" + std::u16string(child_tag) + u">";
    if (html.substr(position).starts_with(end_tag)) position += end_tag.size();
  }
  return position;
}
