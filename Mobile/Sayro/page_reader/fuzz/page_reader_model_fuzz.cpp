// libFuzzer target of the page reader building its model from the page server's replies
// (PageReader::build_model): a page server over the real page channel answers each command
// with the reply the input gives it, the reader of a page view asks for the element under the
// cursor and builds its areas, twice (the second build replaces the first), and every area's
// text is read whole. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
//
// Input: byte 0: bit 0 carries the caret (VC_NOT_CARRIED off), bit 1 reads text areas by the
// caret line; then replies, each a command byte, a 16-bit little-endian length and that many
// bytes. A command without a reply is refused; a later reply to the same command replaces the
// earlier one.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <vector>

#include "../../../../tools/fuzz/seed_files.h"
#include "area.h"
#include "control_reader.h"
#include "detect_filter.h"
#include "mstring.h"
#include "page_client.h"
#include "page_reader.h"
#include "page_server.h"
#include "reader_situation.h"
#include "reader_tables_fixture.h"
#include "test_situations.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The replies of the running input, read by the server's thread while the reader waits.
std::map<DWORD, Bytes> replies;

int reply_from_input(PageServer& server, DWORD client_id) {
  DWORD command = server.request().command;
  auto found = replies.find(command);
  if (found == replies.end()) return 0;
  const Bytes& reply = found->second;
  return server.write_reply(client_id, command, PAGE_STATUS_DONE, reply.data(), static_cast<DWORD>(reply.size())) ? 1
                                                                                                                  : 0;
}

const PAGE_HANDLERS& handlers_from_input() {
  static PAGE_HANDLERS table = [] {
    PAGE_HANDLERS made = page_handlers;
    for (DWORD code = 0; code < PAGE_CMD_LIMIT; ++code)
      if (code != PAGE_CMD_REGISTER && code != PAGE_CMD_UNREGISTER) made.by_code[code] = reply_from_input;
    return made;
  }();
  return table;
}

struct ReadyPage : PageStatusSource {
  bool is_busy() override { return false; }
  bool is_compatible_page() override { return false; }
  DWORD ready_state() override { return 4; }
};

struct Reader {
  InstalledReaderTables tables;
  ReadyPage status;
  PageServer* server = nullptr;
  HWND view = nullptr;
  DetectFilter* filter = nullptr;
  TestWindow window_row;
  LIST3 cursors = {nullptr, nullptr};
};
Reader* reader_world = nullptr;

Area* page_area(Reader& world) {
  world.window_row = {world.view, u"Internet Explorer_Server", u"", nullptr};
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {PANE, 0, {0, 40, 240, 240}, nullptr, 0, {}, &world.window_row}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  BuiltSituation built = build_test_situation(spec);
  Area* area = built.areas[1];
  area->filter = world.filter->Open();
  area->detector = 0;
  return area;
}

// Every character of every area's text, read to its length.
DWORD read_texts(Area* area, int depth) {
  DWORD sum = 0;
  for (; area != nullptr && depth < 32; area = area->next_area()) {
    if (area->text != nullptr)
      for (int index = 0; index < area->text->length; ++index) sum += area->text->Get(index)->code;
    sum += read_texts(area->first_child_area(), depth + 1);
  }
  return sum;
}

void append(Bytes& input, DWORD command, const Bytes& reply) {
  input.push_back(static_cast<uint8_t>(command));
  input.push_back(static_cast<uint8_t>(reply.size() & 0xFF));
  input.push_back(static_cast<uint8_t>(reply.size() >> 8));
  input.insert(input.end(), reply.begin(), reply.end());
}
Bytes word(DWORD value) { return Bytes(reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4); }
Bytes text(const char16_t* value) {
  return Bytes(reinterpret_cast<const uint8_t*>(value), reinterpret_cast<const uint8_t*>(value + std::char_traits<char16_t>::length(value)));
}
Bytes rect(RECT value) { return Bytes(reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + sizeof value); }

// Seeds: the elements of the phone's own pages (data/Web) as the page server answers for them,
// one of each kind the reader models, with the page's title and status.
struct SeedElement {
  const char* name;
  uint8_t flags;
  std::vector<std::pair<DWORD, Bytes>> answers;
};
std::vector<fuzz_seeds::Seed> seeds() {
  const RECT control = {20, 60, 120, 80};
  const std::vector<std::pair<DWORD, Bytes>> page = {{PAGE_CMD_STATUS, word(3)},
                                                     {PAGE_CMD_TITLE, text(u"Le Quotidien &ndash; Actualit&eacute;s")},
                                                     {PAGE_CMD_INDEX, word(12)}};
  const SeedElement elements[] = {
      {"text_block", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"La m&eacute;t&eacute;o de demain &amp; apr&egrave;s-demain")}}},
      {"text_in_link", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"Weather")}, {PAGE_CMD_IN_LINK, word(1)}}},
      {"non_ascii", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"\u6771\u4eac\u306f\u6674\u308c Tokyo")}, {PAGE_CMD_TITLE, text(u"\u65e5\u672c\u30cb\u30e5\u30fc\u30b9")}}},
      {"ordered_item", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"Zpr\u00e1vy z domova")}, {PAGE_CMD_ORDERED_LIST_COUNT, word(4)}, {PAGE_CMD_ITEM_NUMBER, word(2)}, {PAGE_CMD_RECT, rect(control)}}},
      {"list_item", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"Startseite")}, {PAGE_CMD_LIST_COUNT, word(5)}, {PAGE_CMD_LIST_LEVEL, word(2)}}},
      {"blank_link", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_A)}, {PAGE_CMD_ELEMENT_TEXT, text(u"   ")}, {PAGE_CMD_HREF, text(u"weather.html")}, {PAGE_CMD_IN_LINK, word(1)}}},
      {"image", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_IMG)}, {PAGE_CMD_VALUE_TEXT, text(u"Logo")}}},
      {"select", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_SELECT)}, {PAGE_CMD_VALUE_TEXT, text(u"Praha")}, {PAGE_CMD_SELECT_SIZE, word(1)}, {PAGE_CMD_OPTION_COUNT, word(3)}, {PAGE_CMD_RECT, rect(control)}}},
      {"checkbox", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_INPUT)}, {PAGE_CMD_INPUT_TYPE, text(u"checkbox")}, {PAGE_CMD_VALUE_TEXT, text(u"1")}}},
      {"submit", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_INPUT)}, {PAGE_CMD_INPUT_TYPE, text(u"submit")}, {PAGE_CMD_VALUE_TEXT, text(u"Suchen")}}},
      {"password", 0, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_INPUT)}, {PAGE_CMD_INPUT_TYPE, text(u"password")}, {PAGE_CMD_VALUE_TEXT, text(u"secret")}, {PAGE_CMD_CARET_POSITION, word(3)}}},
      {"textarea_caret", 2, {{PAGE_CMD_ELEMENT_KIND, word(PAGE_ELEMENT)}, {PAGE_CMD_TAG_ID, word(TAG_TEXTAREA)}, {PAGE_CMD_INPUT_TYPE, text(u"textarea")}, {PAGE_CMD_CARET_LINE_TEXT, text(u"second line")}, {PAGE_CMD_CARET_POSITION, word(7)}}},
      {"loading", 1, {{PAGE_CMD_STATUS, word(1)}, {PAGE_CMD_ELEMENT_KIND, word(PAGE_TEXT_BLOCK)}, {PAGE_CMD_ELEMENT_TEXT, text(u"Loading")}}},
  };
  std::vector<fuzz_seeds::Seed> made;
  for (const SeedElement& element : elements) {
    Bytes input{element.flags};
    for (const auto& [command, reply] : page) append(input, command, reply);
    for (const auto& [command, reply] : element.answers) append(input, command, reply);
    made.push_back({element.name, input});
  }
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_seeds::write_when_asked(seeds());
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = u"Internet Explorer_Server";
  RegisterClassW(&window_class);
  reader_world = new Reader;
  Reader& world = *reader_world;
  world.view = CreateWindowExW(0, u"Internet Explorer_Server", u"", WS_POPUP | WS_VISIBLE, 0, 40, 240, 200, nullptr,
                               nullptr, nullptr, nullptr);
  world.server = new PageServer(handlers_from_input());
  if (world.view == nullptr || !world.server->start(&world.status)) __builtin_trap();
  auto* made = new DetectFilter(static_cast<Detect_Atlas*>(nullptr));
  made->record.detector = 1u << DETECTOR_DOM;
  made->record.dom = PAGE_READER_KIND;
  world.filter = made->Open();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Reader& world = *reader_world;
  replies.clear();
  for (size_t at = 1; at + 3 <= size;) {
    DWORD command = data[at];
    size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length > size - at) length = size - at;
    replies[command] = Bytes(data + at, data + at + length);
    at += length;
  }
  DWORD flags = (data[0] & 1) != 0 ? 0 : VC_NOT_CARRIED;
  Area* area = page_area(world);
  ReaderSituation situation{nullptr, 1};
  situation.reading_mode = (data[0] & 2) != 0 ? READ_PHYSICAL_WITH_CURSOR_KEYS : 0;
  current_situation = &situation;
  auto* reader = new PageReader(area, flags, nullptr, &world.cursors);
  reader->register_client();
  for (int build = 0; build < 2; ++build) {
    reader->ReportAreas();
    if (reader->model_root != nullptr) read_texts(reader->model_root, 0);
    Area* element = reader->model_element();
    if (element != nullptr && element->text != nullptr && element->text->length < 0) __builtin_trap();
  }
  current_situation = nullptr;
  while (world.cursors.first != nullptr) delete world.cursors.first;
  destroy_all_test_situations();
  close_reader_page_channel();
  return 0;
}
