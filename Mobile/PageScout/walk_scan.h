// The scan of an element's inner HTML that both walks share: text runs between child tags, the
// tag text after "<", and how far a child's content is skipped. Every position stays within
// the text whatever lengths a child reports.
#pragma once

#include <string>
#include <string_view>

// The position after the next ">" at or after `from` (after the "-->" of a comment that opens
// at `from`), or the end.
size_t past_next_close(std::u16string_view html, size_t from);
// The markup without its comments, whose text may hold tags the page does not show.
std::u16string without_comments(std::u16string_view html);
// The tag text after the "<" at `open`: up to the first white space or ">".
std::u16string tag_text_at(std::u16string_view html, size_t open);

// Where the scan goes on after a child whose own start tag ends at `after_tag`: past its content
// (of `inner_length`) and the next ">" (its end tag); an LI without its end tag stops at the end
// of its content, where the next item's start tag or the end of the list stands; an empty child
// (or a frame, whose content the document does not show) passes over its own end tag.
size_t skip_child(std::u16string_view html, size_t after_tag, std::u16string_view child_tag, size_t inner_length);
