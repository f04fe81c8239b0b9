// Output calls: appends in chunks, open and close, handle checks, the index cache and faults
// in the caller's memory.
#include "zym32_fixture.h"

namespace {

class Output : public Zym32Test {
 protected:
  void SetUp() override {
    Zym32Test::SetUp();
    ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_UNRESTRICTED));
    ASSERT_EQ(ZYM_OK, zym.open_synth(1, &synth));
    clear_requests();
  }
  DWORD synth = 0;
};

// Text whose characters tell their position.
std::u16string numbered_text(size_t length) {
  std::u16string text(length, u'x');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(u'A' + i % 26);
  return text;
}

TEST_F(Output, AppendsGoInChunksOfAtMost65536CharactersWithTheSameMarkAndFlags) {
  struct Case {
    const char* what;
    size_t text_length;
    DWORD length_argument;
    std::vector<DWORD> chunks;
  } cases[] = {{"empty, zero-terminated", 0, 0, {}},
               {"65537 given", 65537, 65537, {65536, 1}},
               {"100000 zero-terminated", 100000, 0, {65536, 34464}},
               {"5 of a longer text", 9, 5, {5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_requests();
    std::u16string text = numbered_text(c.text_length);
    EXPECT_EQ(DWORD{ZYM_OK}, zym.append(synth, text.c_str(), c.length_argument, 77, nullptr, 0x11));
    std::vector<FakeRequest> sent = requests();
    ASSERT_EQ(c.chunks.size(), sent.size());
    size_t start = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(DWORD{ZYM_REQ_APPEND}, sent[i].code);
      EXPECT_EQ(1u, sent[i].unit);
      EXPECT_EQ(c.chunks[i], sent[i].length);
      EXPECT_EQ(77u, sent[i].mark);
      EXPECT_EQ(0x11u, sent[i].flags);
      EXPECT_EQ(1, sent[i].data_flag);
      EXPECT_EQ(0, sent[i].first_flag);
      EXPECT_EQ(text[start], sent[i].text_start[0]);
      EXPECT_EQ(text[start + c.chunks[i] - 1], sent[i].text_end);
      start += c.chunks[i];
    }
  }
}

TEST_F(Output, VoiceValuesGoWithTheTextInTheVoiceArea) {
  LONG voice[fake_param_count] = {-1, 55, 7};
  EXPECT_EQ(DWORD{ZYM_OK}, zym.append(synth, u"hi", 2, 0, voice, 0));
  std::vector<FakeRequest> sent = requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(1, sent[0].first_flag);
  EXPECT_EQ(-1, sent[0].first_voice);
}

TEST_F(Output, ASecondOpenAnswers4AndCloseClearsTheOpenFlag) {
  DWORD again = 0;
  EXPECT_EQ(DWORD{ZYM_ERR_ALREADY_OPEN}, zym.open_synth(1, &again));
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(DWORD{ZYM_OK}, zym.close_synth(synth));
  EXPECT_EQ(0, record_of_thread(GetCurrentThreadId())->synth_open[1]);
  EXPECT_EQ(DWORD{ZYM_ERR_BAD_HANDLE}, zym.speak(synth, 0, 0));
  EXPECT_EQ(DWORD{ZYM_OK}, zym.open_synth(1, &again));
  EXPECT_EQ(synth, again);
}

TEST_F(Output, BadUnitsAndHandlesAreRefusedWithoutARequest) {
  DWORD handle = 0;
  DWORD braille_handle = 1 ^ ZYM_BRAILLE_HANDLE_BIT;
  struct Case {
    const char* what;
    DWORD result;
    DWORD expected;
  } cases[] = {
      {"open unit 0", zym.open_synth(0, &handle), ZYM_ERR_BAD_UNIT},
      {"open unit 3 (no window)", zym.open_synth(3, &handle), ZYM_ERR_BAD_UNIT},
      {"open unit 50", zym.open_synth(50, &handle), ZYM_ERR_BAD_UNIT},
      {"speak unit 2 not open", zym.speak(2 ^ ZYM_SYNTH_HANDLE_BIT, 0, 0), ZYM_ERR_BAD_HANDLE},
      {"mute a Braille handle", zym.mute(braille_handle), ZYM_ERR_BAD_HANDLE},
      {"close unit 2 not open", zym.close_synth(2 ^ ZYM_SYNTH_HANDLE_BIT), ZYM_ERR_BAD_UNIT},
      {"clear a display not open", zym.clear_display(braille_handle), ZYM_ERR_BAD_UNIT},
      {"set a display not open", zym.set_display(braille_handle, nullptr, nullptr), ZYM_ERR_BAD_HANDLE},
      {"index of a bad handle", zym.index(12345, nullptr, nullptr), ZYM_ERR_BAD_HANDLE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.result) << c.what;
  EXPECT_TRUE(requests().empty());
}

TEST_F(Output, FaultsInTheCallersMemoryAnswer1) {
  void* bad = no_access_memory();
  DWORD out = 0;
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.append(synth, static_cast<const WCHAR*>(bad), 0, 0, nullptr, 0));
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.append(synth, static_cast<const WCHAR*>(bad), 4, 0, nullptr, 0));
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.query_synth(1, static_cast<SYNTH_DESCRIPTION*>(bad), 44));
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.index(synth, static_cast<DWORD*>(bad), &out));
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.get_voice(1, 0, static_cast<LONG*>(bad)));
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.translate_braille(static_cast<const WCHAR*>(bad), 3, nullptr, 0));
  DWORD opened = 0;
  EXPECT_EQ(DWORD{ZYM_ERR_FAULT}, zym.open_synth(2, static_cast<DWORD*>(bad)));
  EXPECT_EQ(DWORD{ZYM_OK}, zym.open_synth(2, &opened));  // the faulted open sent nothing
  VirtualFree(bad, 0, MEM_RELEASE);
}

class Index : public Zym32Test {
 protected:
  void SetUp() override {
    Zym32Test::SetUp();
    ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
    ASSERT_EQ(ZYM_OK, zym.open_synth(1, &synth));
    SetForegroundWindow(window);
  }
  DWORD synth = 0;
};

TEST_F(Index, TheActiveClientAsksTheServerAndAnInactiveOneAnswersFromItsCacheAsSilent) {
  ASSERT_EQ(DWORD{ZYM_OK}, zym.append(synth, u"one", 3, 41, nullptr, 0));
  ASSERT_EQ(DWORD{ZYM_OK}, zym.speak(synth, 0, 0));
  EXPECT_EQ(own_offset(), view.block->active_client);
  EXPECT_EQ(0u, record_of_thread(GetCurrentThreadId())->stale[1]);
  DWORD mark = 0, speaking = 0;
  clear_requests();
  EXPECT_EQ(DWORD{ZYM_OK}, zym.index(synth, &mark, &speaking));
  EXPECT_EQ(41u, mark);
  EXPECT_EQ(fake_speaking_state, speaking);
  ASSERT_EQ(1u, requests().size());
  EXPECT_EQ(DWORD{ZYM_REQ_INDEX}, requests()[0].code);

  view.block->active_client = ZYM_NO_OFFSET;  // another client took over
  clear_requests();
  EXPECT_EQ(DWORD{ZYM_OK}, zym.index(synth, &mark, &speaking));
  EXPECT_EQ(41u, mark);
  EXPECT_EQ(fake_speaking_state & ~1u, speaking);
  EXPECT_TRUE(requests().empty());
}

}  // namespace
