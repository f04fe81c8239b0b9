// Queries and their caches: descriptions, voices, Braille strips, the Braille translation,
// the hand-on of Braille keys and ZymControl.
#include "zym32_fixture.h"

namespace {

class Queries : public Zym32Test {
 protected:
  void SetUp() override {
    Zym32Test::SetUp();
    ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_UNRESTRICTED));
    clear_requests();
  }
};

TEST_F(Queries, DescriptionsTextsAndVoicesAreCopiedNoFurtherThanTheirSize) {
  SYNTH_DESCRIPTION synth{};
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_synth(2, &synth, 44));
  EXPECT_EQ(u"Fake Synth 2", std::u16string(synth.name));
  EXPECT_EQ(fake_param_count, synth.param_count);

  WCHAR text[16];
  DWORD length = 0;
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_param_desc(1, 0, 44, text, &length));
  EXPECT_EQ(6u, length);
  EXPECT_EQ(u"speed", std::u16string(text));
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_param_desc(1, 0, 44, nullptr, nullptr));

  LONG voice[fake_param_count + 1] = {0, 0, 0, -7};
  ASSERT_EQ(DWORD{ZYM_OK}, zym.get_voice(1, 0, voice));
  EXPECT_EQ(100, voice[0]);
  EXPECT_EQ(300, voice[2]);
  EXPECT_EQ(-7, voice[3]);  // the unit has three parameters

  WCHAR entries[4] = {};
  DWORD count = 0;
  ASSERT_EQ(DWORD{ZYM_OK}, zym.get_char_set(1, 0, entries, &count, 44));
  EXPECT_EQ(3u, count);
  EXPECT_EQ(u'c', entries[2]);
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_UNIT}, zym.get_char_set(9, 0, entries, &count, 44));
}

TEST_F(Queries, StripsAreCheckedAgainstTheCachedCountAndRecordSizes) {
  BYTE buffer[400];
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_STRIP}, zym.query_strip(1, 0, buffer, sizeof(STRIP_DESCRIPTION), 44));
  EXPECT_TRUE(requests().empty());  // no strip count asked for yet

  EXPECT_EQ(DWORD{ZYM_ERR_WRONG_VERSION}, zym.query_braille_ex(1, buffer, 289, 44));
  ASSERT_EQ(1u, requests().size());  // refused after the server answered
  EXPECT_EQ(289u, requests()[0].length);
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_braille_ex(1, buffer, sizeof(BRAILLE_DESCRIPTION_EX), 44));
  EXPECT_EQ(16u, reinterpret_cast<BRAILLE_DESCRIPTION_EX*>(buffer)->strip_count);

  clear_requests();
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_STRIP}, zym.query_strip(1, 16, buffer, sizeof(STRIP_DESCRIPTION), 44));
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(DWORD{ZYM_ERR_WRONG_VERSION}, zym.query_strip(1, 15, buffer, 281, 44));
  EXPECT_EQ(1u, requests().size());
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_strip(1, 0, buffer, sizeof(STRIP_DESCRIPTION), 44));
  EXPECT_EQ(40u, reinterpret_cast<STRIP_DESCRIPTION*>(buffer)->width);

  DWORD handle = 0;
  ASSERT_EQ(DWORD{ZYM_OK}, zym.open_braille(1, &handle));
  WORD cells[40] = {0x0101};
  clear_requests();
  EXPECT_EQ(DWORD{ZYM_OK}, zym.set_display_strip(handle, 0, cells));
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_STRIP}, zym.set_display_strip(handle, 3, cells));  // size not asked for
  ASSERT_EQ(1u, requests().size());
  EXPECT_EQ(0x01, requests()[0].data_bytes[0]);
}

TEST_F(Queries, SetDisplayPutsStatusCellsFirstAndTheMainCellsAfterThem) {
  BRAILLE_DESCRIPTION description{};
  ASSERT_EQ(DWORD{ZYM_OK}, zym.query_braille(1, &description, 44));
  EXPECT_EQ(u"Fake Display 1", std::u16string(description.name));
  DWORD handle = 0;
  ASSERT_EQ(DWORD{ZYM_OK}, zym.open_braille(1, &handle));
  WORD status[4] = {0x0201, 0, 0, 0};
  WORD main[40] = {0x0403};
  clear_requests();
  ASSERT_EQ(DWORD{ZYM_OK}, zym.set_display(handle, main, status));
  ASSERT_EQ(1u, requests().size());
  EXPECT_EQ(1, requests()[0].first_flag);
  EXPECT_EQ(1, requests()[0].data_flag);
  EXPECT_EQ(0x01, requests()[0].data_bytes[0]);
  EXPECT_EQ(0x02, requests()[0].data_bytes[1]);
}

TEST_F(Queries, KeyEventsAndKeyChecksGoToTheUnitNamedByTheNotification) {
  DWORD unit = 0, strip = 0, length = 0;
  BYTE event[12] = {};
  clear_requests();
  ASSERT_EQ(DWORD{ZYM_OK}, zym.get_button_pressed(ZYM_NOTIFY_STRIP_KEY + 1 * 256 + 2 * 65536, 0x99, &unit, &strip,
                                                  event, &length));
  EXPECT_EQ(1u, unit);
  EXPECT_EQ(2u, strip);
  EXPECT_EQ(3u, length);
  EXPECT_EQ(3, event[2]);
  ASSERT_EQ(1u, requests().size());
  EXPECT_EQ(0x99u, requests()[0].item);
  EXPECT_EQ(1, requests()[0].data_flag);
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_UNIT},
            zym.get_button_pressed(ZYM_NOTIFY_STRIP_KEY + 5 * 256, 0x99, &unit, &strip, nullptr, &length));
  EXPECT_EQ(1u, zym.is_key_valid(1, 0x3));   // the server's answer
  EXPECT_EQ(0u, zym.is_key_valid(7, 0x3));   // no such unit
}

TEST_F(Queries, CharactersBecomeComputerBrailleCells) {
  struct Case {
    WCHAR character;
    WORD cell;
  } cases[] = {{u'A', 0x41}, {u'a', 0x01}, {u'1', 0x04}, {u'@', 0x42}, {u' ', 0},
               {u'!', 0x36}, {u'0', 0x38}, {u'{', 0x26}, {u'_', 0x2A}, {127, 0x6A},
               {200, 0xFF}, {31, 0xFF}};
  for (const Case& c : cases) {
    WORD cell = 0x1234;
    EXPECT_EQ(DWORD{ZYM_OK}, zym.translate_braille(&c.character, 1, &cell, 0xFF));
    EXPECT_EQ(c.cell, cell) << static_cast<int>(c.character);
  }
}

struct KeySender {
  ZymExports* zym;
  WPARAM wparam;
};

DWORD WINAPI pass_key_from_another_client(LPVOID parameter) {
  auto* sender = static_cast<KeySender*>(parameter);
  sender->zym->init(3, nullptr, client_message);
  sender->zym->pass_key_on(sender->wparam, 0x55);
  return 0;
}

TEST_F(Queries, KeysOfABrailleUnitAreHandedOnToTheReaderWhenItHasTheUnitOpen) {
  ASSERT_EQ(ZYM_OK, zym.end());
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
  DWORD handle = 0;
  ASSERT_EQ(DWORD{ZYM_OK}, zym.open_braille(1, &handle));
  struct Case {
    WPARAM wparam;
    bool delivered;
  } cases[] = {{ZYM_NOTIFY_KEYS + 1 * 256, true}, {ZYM_NOTIFY_KEYS + 2 * 256, false}};
  for (const Case& c : cases) {
    KeySender sender{&zym, c.wparam};
    HANDLE thread = CreateThread(nullptr, 0, pass_key_from_another_client, &sender, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, bounded_wait_ms));
    CloseHandle(thread);
    MSG message{};
    EXPECT_EQ(c.delivered, PeekMessageW(&message, window, client_message, client_message, PM_REMOVE) != FALSE);
    if (c.delivered) {
      EXPECT_EQ(c.wparam, message.wParam);
      EXPECT_EQ(0x55, message.lParam);
    }
  }
}

TEST_F(Queries, ControlCountsUnitsHoldsAndQuitsTheServer) {
  EXPECT_EQ(2, zym.control(ZYM_CONTROL_SYNTH_COUNT, 0));
  EXPECT_EQ(1, zym.control(ZYM_CONTROL_BRAILLE_COUNT, 0));
  EXPECT_EQ(0, zym.control(ZYM_CONTROL_HOLD, 0));
  EXPECT_EQ(0u, record_of_thread(GetCurrentThreadId())->hold);  // only the reader may hold
  EXPECT_EQ(0, zym.control(99, 0));
  HWND server = view.block->server_window;
  EXPECT_EQ(0, zym.control(ZYM_CONTROL_QUIT_SERVER, 0));
  for (int i = 0; i < 2000 && IsWindow(server); ++i) Sleep(5);
  EXPECT_FALSE(IsWindow(server));
  EXPECT_EQ(LONG{ZYM_ERR_NOT_RUNNING}, zym.control(ZYM_CONTROL_HOLD, 0));
}

}  // namespace
