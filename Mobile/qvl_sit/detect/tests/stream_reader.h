// Reads a structure stream back for the tests: the header, every record with its links, the end
// record and the screen image. Field codes per record kind: w word, l link (must resolve to a
// record), h list head (a link to no record), r rectangle, g region, t narrow text, u wide text,
// b byte, B<n> n bytes, R the row heads of a character list.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stream_testing {

struct StreamRecord {
  DWORD kind;
  DWORD identity;
  std::vector<DWORD> words;      // every word field in order (links included)
  std::vector<std::u16string> texts;
};

struct ParsedStream {
  BYTE header[360];
  std::vector<StreamRecord> records;
  std::vector<DWORD> links;  // every link field, 0 included
  std::vector<DWORD> link_kinds;  // the kind of the record that holds each link
  bool ended = false;
  BYTE image_header[52];
  std::vector<BYTE> image_rows;
  std::string error;
};

inline const char* fields_of(DWORD kind) {
  switch (kind) {
    case 1: return "llhB260wtB8uuuuwllhw";
    case 2: return "llhlw";
    case 3: return "lllllwrgrgwwwwwwwwbuB31wwlwwwwwwwrlwwwwuuwwwwrg";
    case 5: return "wrrgwwlwll";
    case 7: return "wwllll";
    case 8: return "rbwwwwlll";
    case 9: return "lwwl";
    case 10: return "lrllw";
    case 11: return "lrlllwwwb";
    case 12: return "wwRl";
    case 13: return "lllwwwwwwl";
    case 14: return "wwwwwwwl";
    case 15: return "uB92B128B64wwB2";
    case 16: return "wwwww";
    default: return nullptr;
  }
}

using ByteSource = std::function<bool(void*, size_t)>;

class StreamParser {
 public:
  explicit StreamParser(ByteSource source) : read_(std::move(source)) {}

  ParsedStream parse(bool with_image) {
    ParsedStream out;
    if (!read_(out.header, sizeof out.header)) return fail(out, "no header");
    for (;;) {
      DWORD kind, identity;
      if (!word(&kind) || !word(&identity)) return fail(out, "cut in a record header");
      if (kind == 0 && identity == 0) break;
      const char* fields = fields_of(kind);
      if (fields == nullptr) return fail(out, "unknown kind " + std::to_string(kind));
      StreamRecord record{kind, identity, {}, {}};
      if (!read_fields(fields, record, out)) return fail(out, "cut in kind " + std::to_string(kind));
      out.records.push_back(record);
    }
    out.ended = true;
    if (!with_image) return out;
    if (!read_(out.image_header, sizeof out.image_header)) return fail(out, "no image header");
    LONG width, height;
    std::memcpy(&width, out.image_header + 4, 4);
    std::memcpy(&height, out.image_header + 8, 4);
    out.image_rows.resize(static_cast<size_t>(((width * 16 + 31) / 32) * 4 * height));
    if (!read_(out.image_rows.data(), out.image_rows.size())) return fail(out, "image cut");
    return out;
  }

 private:
  static ParsedStream fail(ParsedStream& out, const std::string& why) {
    out.error = why;
    return out;
  }
  bool word(DWORD* value) { return read_(value, 4); }
  bool skip(size_t count) {
    std::vector<BYTE> bytes(count);
    return count == 0 || read_(bytes.data(), count);
  }
  bool text(size_t unit, std::u16string* into) {
    DWORD count;
    if (!word(&count)) return false;
    std::vector<BYTE> bytes(count);
    if (count > 0 && !read_(bytes.data(), count)) return false;
    if (unit == 2 && count >= 2) into->assign(reinterpret_cast<const char16_t*>(bytes.data()), count / 2 - 1);
    if (unit == 1 && count >= 1) into->assign(bytes.begin(), bytes.end() - 1);
    return true;
  }
  bool read_fields(const char* fields, StreamRecord& record, ParsedStream& out) {
    for (const char* at = fields; *at != 0; ++at) {
      DWORD value;
      switch (*at) {
        case 'w': case 'h':
          if (!word(&value)) return false;
          record.words.push_back(value);
          break;
        case 'l':
          if (!word(&value)) return false;
          record.words.push_back(value);
          out.links.push_back(value);
          out.link_kinds.push_back(record.kind);
          break;
        case 'r':
          for (int i = 0; i < 4; ++i) {
            if (!word(&value)) return false;
            record.words.push_back(value);
          }
          break;
        case 'g':
          if (!word(&value) || !skip(value)) return false;
          break;
        case 't': case 'u': {
          std::u16string got;
          if (!text(*at == 'u' ? 2 : 1, &got)) return false;
          record.texts.push_back(got);
          break;
        }
        case 'b':
          if (!skip(1)) return false;
          break;
        case 'B': {
          char* end = nullptr;
          size_t count = std::strtoul(at + 1, &end, 10);
          if (!skip(count)) return false;
          at = end - 1;
          break;
        }
        case 'R': {
          DWORD height = record.words.at(1);
          for (DWORD row = 0; row <= height; ++row) {
            if (!word(&value)) return false;
            out.links.push_back(value);
            out.link_kinds.push_back(record.kind);
          }
          break;
        }
        default:
          return false;
      }
    }
    return true;
  }

  ByteSource read_;
};

// Bytes from a vector, in order.
inline ByteSource from_bytes(const std::string& bytes) {
  auto at = std::make_shared<size_t>(0);
  return [&bytes, at](void* into, size_t count) {
    if (*at + count > bytes.size()) return false;
    std::memcpy(into, bytes.data() + *at, count);
    *at += count;
    return true;
  };
}

}  // namespace stream_testing
