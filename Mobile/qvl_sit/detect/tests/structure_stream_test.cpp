// The structure stream: written to "\structs.bin" and to the maintenance client, parsed back.
// Every link names a record of the stream; images, styles and fonts appear once, right after
// their first user; the header, the end record and the screen image have their layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../../base/tests/graphics_process_test.h"
#include "applications.h"
#include "base_bitmap.h"
#include "bitmap.h"
#include "caret_regions.h"
#include "container.h"
#include "fonts.h"
#include "heap_strings.h"
#include "remote_link_fixture.h"
#include "situation.h"
#include "solid.h"
#include "stream_reader.h"
#include "structure_stream.h"
#include "system_colours.h"
#include "tagged_files.h"
#include "text_styles.h"
#include "wininfo.h"

using namespace stream_testing;

namespace {

constexpr int WIDTH = 240;
constexpr int HEIGHT = 320;

// A snapshot: two window records, a display copy with two image pieces sharing one image, a
// solid, a caret region and three characters sharing one style and font.
struct SnapshotFixture {
  SnapshotFixture() {
    situation = new Situation(SITUATION_SNAPSHOT);
    auto* root = new WININFO(nullptr, 1);
    NewString(&root->class_name, u"Desktop");
    auto* child = new WININFO(root, 1);
    NewString(&child->window_text, u"Inbox");
    new WININFO(root, 1);
    situation->window_root = root;
    container = new Container(&containers, 1, 0, WIDTH, HEIGHT, 16);
    situation->display_copy = container;
    situation->display_container = container;
    auto* image = new Base_bitmap(1, 16, 16, 16, 0x1234, 0x5678);
    RECT a = {0, 0, 16, 16}, b = {20, 0, 36, 16}, c = {0, 40, 100, 60};
    new Bitmap(&a, &container->objects, image, 0, 0, 0, 0xCC);
    new Bitmap(&b, &container->objects, image, 20, 0, 0, 0xCC);
    new Solid(&c, &container->objects, 0x00FF00);
    RECT caret = {5, 5, 6, 15};
    new_crsr_rgn(&caret, 0x55, 0, 1, container, 0);
    // The font's destructor frees its name with free().
    font.name = static_cast<WCHAR*>(calloc(16, sizeof(WCHAR)));
    wcscpy(font.name, u"Phone Sans");
    TEXT_STYLE wanted = {0, 400, 9, 12, 10, &font, 0, 0xFFFFFF};
    style = new Base_text(&styles, wanted, 0);
    for (int i = 0; i < 3; ++i)
      add_character(&container->characters, NEW_CHARACTER{10 + 8 * i, 100, 10 + 8 * i, 8,
                                                           DWORD('a' + i), DWORD('a' + i), style});
  }
  ~SnapshotFixture() { delete situation; }

  OsmList* containers = nullptr;
  OsmList* styles = nullptr;
  Situation* situation = nullptr;
  Container* container = nullptr;
  // Held here, not on the heap: the model's library would free a font with its own heap.
  // It goes after the situation, whose characters use it.
  Base_font font;
  Base_text* style = nullptr;
};

size_t first_index_of(const ParsedStream& stream, DWORD kind) {
  for (size_t i = 0; i < stream.records.size(); ++i)
    if (stream.records[i].kind == kind) return i;
  return SIZE_MAX;
}

size_t count_of(const ParsedStream& stream, DWORD kind) {
  return static_cast<size_t>(std::count_if(stream.records.begin(), stream.records.end(),
                                           [kind](const StreamRecord& r) { return r.kind == kind; }));
}

void expect_links_resolve(const ParsedStream& stream) {
  std::set<DWORD> identities;
  for (const StreamRecord& record : stream.records) {
    bool fresh = identities.insert(record.identity).second;
    EXPECT_TRUE(fresh) << "identity written twice, kind " << record.kind;
  }
  for (size_t i = 0; i < stream.links.size(); ++i) {
    DWORD link = stream.links[i];
    if (link == 0) continue;
    EXPECT_TRUE(identities.count(link)) << std::hex << "unresolved link " << link << " in kind "
                                        << std::dec << stream.link_kinds[i];
  }
}

void expect_shared_objects_once(const ParsedStream& stream) {
  EXPECT_EQ(1u, count_of(stream, STREAM_IMAGE));
  EXPECT_EQ(first_index_of(stream, STREAM_IMAGE_PIECE) + 1, first_index_of(stream, STREAM_IMAGE));
  EXPECT_EQ(3u, count_of(stream, STREAM_CHARACTER));
  EXPECT_EQ(1u, count_of(stream, STREAM_TEXT_STYLE));
  EXPECT_EQ(first_index_of(stream, STREAM_CHARACTER) + 1, first_index_of(stream, STREAM_TEXT_STYLE));
  EXPECT_EQ(1u, count_of(stream, STREAM_FONT));
  EXPECT_EQ(first_index_of(stream, STREAM_TEXT_STYLE) + 1, first_index_of(stream, STREAM_FONT));
  size_t font = first_index_of(stream, STREAM_FONT);
  ASSERT_NE(SIZE_MAX, font);
  EXPECT_EQ(u"Phone Sans", stream.records[font].texts.at(0));
}

DWORD header_word(const ParsedStream& stream, int index) {
  DWORD word;
  std::memcpy(&word, stream.header + 4 * index, 4);
  return word;
}

class StructureStreamFile : public GraphicsProcessTest {
 protected:
  static void SetUpTestSuite() { start_graphics("qvl_sit_structure_stream"); }
  std::string read_stream_file() {
    HANDLE file = CreateFileW(u"\\structs.bin", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
  }
};

TEST_F(StructureStreamFile, TheFileHoldsEveryRecordOnceWithLinksThatResolveAndTheScreen) {
  // The live screen's top-left corner is red: the image's last row begins with it.
  HDC screen = GetDC(nullptr);
  RECT corner = {0, 0, 4, 1};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(screen, &corner, red);
  DeleteObject(red);
  ReleaseDC(nullptr, screen);

  ASSERT_EQ(0, process_init());  // the library's own application and the unknown one
  SnapshotFixture snapshot;
  sysc.count = 71;
  StreamOutput(snapshot.situation, STREAM_TO_FILE);
  Applic* first_listed = first_application();
  process_cleanup();
  std::string bytes = read_stream_file();
  ASSERT_FALSE(bytes.empty());
  ParsedStream stream = StreamParser(from_bytes(bytes)).parse(true);
  ASSERT_EQ("", stream.error);
  EXPECT_EQ(2007u, header_word(stream, 0));
  EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(snapshot.situation)), header_word(stream, 4));
  EXPECT_EQ(0, std::memcmp(stream.header + 20, &sysc, STREAM_SYSC_BYTES));
  EXPECT_GE(count_of(stream, STREAM_APPLICATION), 2u);
  EXPECT_GE(count_of(stream, STREAM_PROCESS_ENTRY), 1u);
  ASSERT_EQ(0u, first_index_of(stream, STREAM_APPLICATION));
  EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(first_listed)), header_word(stream, 1));
  EXPECT_EQ(header_word(stream, 1), stream.records[0].identity);
  EXPECT_EQ(1u, count_of(stream, STREAM_SITUATION));
  EXPECT_EQ(3u, count_of(stream, STREAM_WINDOW_RECORD));
  EXPECT_EQ(1u, count_of(stream, STREAM_CONTAINER));
  EXPECT_EQ(2u, count_of(stream, STREAM_OBJECT_LIST));
  EXPECT_EQ(1u, count_of(stream, STREAM_SOLID));
  EXPECT_EQ(2u, count_of(stream, STREAM_IMAGE_PIECE));
  EXPECT_EQ(1u, count_of(stream, STREAM_CARET_REGION));
  EXPECT_EQ(1u, count_of(stream, STREAM_CHARACTER_LIST));
  size_t window = first_index_of(stream, STREAM_WINDOW_RECORD);
  ASSERT_NE(SIZE_MAX, window);
  EXPECT_EQ(u"Desktop", stream.records[window].texts.at(1));
  EXPECT_EQ(u"Inbox", stream.records[window + 1].texts.at(2));
  expect_links_resolve(stream);
  expect_shared_objects_once(stream);

  BITMAPINFOHEADER header;
  std::memcpy(&header, stream.image_header, sizeof header);
  EXPECT_EQ(52u, header.biSize);
  EXPECT_EQ(WIDTH, header.biWidth);
  EXPECT_EQ(HEIGHT, header.biHeight);
  EXPECT_EQ(16, header.biBitCount);
  EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), header.biCompression);
  DWORD masks[3];
  std::memcpy(masks, stream.image_header + 40, sizeof masks);
  EXPECT_EQ(0x7C00u, masks[0]);
  EXPECT_EQ(0x03E0u, masks[1]);
  EXPECT_EQ(0x001Fu, masks[2]);
  size_t top_row = static_cast<size_t>(WIDTH * 2 * (HEIGHT - 1));
  WORD top_left, below;
  std::memcpy(&top_left, stream.image_rows.data() + top_row, 2);
  std::memcpy(&below, stream.image_rows.data() + top_row - WIDTH * 2, 2);
  EXPECT_EQ(0x7C00, top_left) << "the top row comes last";
  EXPECT_NE(0x7C00, below);
  size_t parsed_size = 0;
  ByteSource all = from_bytes(bytes);
  StreamParser counting([&](void* into, size_t count) {
    parsed_size += count;
    return all(into, count);
  });
  counting.parse(true);
  EXPECT_EQ(bytes.size(), parsed_size) << "nothing after the image";
}

TEST_F(StructureStreamFile, OtherModesWriteNothing) {
  SnapshotFixture snapshot;
  DeleteFileW(u"\\structs.bin");
  StreamOutput(snapshot.situation, 845);
  StreamOutput(snapshot.situation, 848);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"\\structs.bin"));
}

using StructureStreamClient = remote_testing::RemoteLinkTest;

TEST_F(StructureStreamClient, TheClientGetsTheStreamAfterItsAnswerAndMaySendAgain) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  EXPECT_EQ(2007u, (client->receive_word(), client->receive_word()));
  SnapshotFixture snapshot;
  // No container copy: neither the container nor the image is written.
  snapshot.situation->display_copy = nullptr;
  snapshot.situation->display_container = nullptr;
  StreamOutput(snapshot.situation, STREAM_TO_CLIENT);
  snapshot.situation->display_copy = snapshot.container;
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(REMOTE_LINK_MAGIC, answer.magic);
  EXPECT_EQ(REMOTE_STREAM_FOLLOWS, answer.word);
  ParsedStream stream = StreamParser([&](void* into, size_t count) {
                          return client->receive(into, static_cast<int>(count));
                        }).parse(false);
  ASSERT_EQ("", stream.error);
  EXPECT_EQ(3u, count_of(stream, STREAM_WINDOW_RECORD));
  EXPECT_EQ(0u, count_of(stream, STREAM_CONTAINER));
  expect_links_resolve(stream);
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word()) << "armed again";
  EXPECT_EQ(static_cast<DWORD>(REMOTE_ECHO), client->receive_word());
}

struct StreamJob {
  Situation* situation;
};

DWORD WINAPI stream_to_client(void* job) {
  StreamOutput(static_cast<StreamJob*>(job)->situation, STREAM_TO_CLIENT);
  return 0;
}

TEST_F(StructureStreamClient, AClientThatGoesAwayEndsTheStreamAtOnce) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  client->receive_word();
  client->receive_word();
  SnapshotFixture snapshot;
  snapshot.situation->display_copy = nullptr;
  snapshot.situation->display_container = nullptr;
  StreamJob job = {snapshot.situation};
  HANDLE streaming = CreateThread(nullptr, 0, stream_to_client, &job, 0, nullptr);
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(REMOTE_STREAM_FOLLOWS, answer.word);
  client->close();
  // Every value would wait its 5 s for a client that is gone; the stream ends at the first.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(streaming, 30000));
  CloseHandle(streaming);
  snapshot.situation->display_copy = snapshot.container;
  // Whatever was dropped concerned the client that went: the next one is served.
  auto next = connect();
  ASSERT_TRUE(next->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, next->receive_word());
  EXPECT_EQ(2007u, next->receive_word());
}

}  // namespace
