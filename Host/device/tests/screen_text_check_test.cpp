// The off-screen model against what the phone shows. For every sample application and the
// home screen, after each of a few key steps, the texts on the screen are gathered from the
// window system (window texts, list and combo items, check box and radio labels, the glyph
// layers a check box is drawn with, edit lines)
// and from what each application paints itself (its title band, soft-key bar and own rows, by
// its layout), never from the model. Each must be held by the model on a row within the band
// where it is shown, the highlighted rows must be the ones the application highlights, and no
// model row may hold text that is no longer shown.
#include "booted_phone.h"
#include "../model_view.h"

#include "common/app_frame.h"
#include "common/soft_key_bar.h"
#include "shell/task_list.h"

#include <algorithm>
#include <sstream>

namespace {

using phone_test::BootedPhone;

// A text on the screen and the screen rows [top, bottom) it is drawn within.
struct Shown {
  std::string text;
  long top;
  long bottom;
  bool highlighted;
};

std::string narrow(const std::u16string& text) {
  std::string result;
  for (char16_t c : text) result += c < 0x80 ? static_cast<char>(c) : '?';
  return result;
}

std::u16string window_text(HWND window) {
  WCHAR text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

std::u16string class_of(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  std::u16string lower = name;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c += 32;
  return lower;
}

RECT screen_rect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

HWND focus_of(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// The height of a line of the control's font, as the control lays its lines out.
long line_height_of(HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

void add(std::vector<Shown>& shown, const std::u16string& text, long top, long bottom, bool highlighted = false) {
  // Spaces around a text are not drawn as anything the model can hold.
  std::string narrowed = narrow(text);
  size_t first = narrowed.find_first_not_of(' ');
  if (first == std::string::npos) return;
  narrowed = narrowed.substr(first, narrowed.find_last_not_of(' ') - first + 1);
  shown.push_back({narrowed, top, bottom, highlighted});
}

void add_edit_lines(HWND edit, std::vector<Shown>& shown) {
  RECT place = screen_rect(edit);
  long height = line_height_of(edit);
  int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  for (int line = 0; line < lines; ++line) {
    WCHAR text[256] = {};
    *reinterpret_cast<WORD*>(text) = 255;
    LRESULT length = SendMessageW(edit, EM_GETLINE, line, reinterpret_cast<LPARAM>(text));
    long top = place.top + line * height;
    if (top + height > place.bottom) break;  // below the field: not shown
    add(shown, std::u16string(text, static_cast<size_t>(length)), top, top + height + 2);
  }
}

void add_list_items(HWND list, std::vector<Shown>& shown) {
  RECT place = screen_rect(list);
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  int first = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  long height = static_cast<long>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  for (int index = first; index < count; ++index) {
    long top = place.top + (index - first) * height;
    if (top + height > place.bottom) break;
    WCHAR text[256] = {};
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    add(shown, text, top, top + height, index == selected);
  }
}

bool is_check_box(HWND button) {
  switch (GetWindowLongW(button, GWL_STYLE) & 0x1F) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

// A check box's box is drawn as glyphs of the window-symbol font laid one over the other: the
// four frame layers, then the mark when checked (or in the third state), else the interior. The
// model holds them as the box's row.
void add_check_box_layers(HWND button, std::vector<Shown>& shown) {
  RECT place = screen_rect(button);
  bool marked = SendMessageW(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED;
  add(shown, marked ? u"cdefb" : u"cdefg", place.top, place.bottom);
}

// The texts the standard controls under `parent` show.
void add_control_texts(HWND parent, HWND focus, std::vector<Shown>& shown) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    std::u16string kind = class_of(child);
    RECT place = screen_rect(child);
    if (kind == u"static" || kind == u"button") {
      add(shown, window_text(child), place.top, place.bottom);
      if (kind == u"button" && is_check_box(child)) add_check_box_layers(child, shown);
    } else if (kind == u"edit") {
      add_edit_lines(child, shown);
    } else if (kind == u"listbox") {
      add_list_items(child, shown);
    } else if (kind == u"combobox") {
      // A drop-down list shows its selection, on the highlight while it has the focus.
      add(shown, window_text(child), place.top, place.bottom, focus == child);
    }
    add_control_texts(child, focus, shown);
  }
}

// What a sample application paints itself, by its layout.
struct SampleApplication {
  const char* name;
  const char* path;
  const char16_t* window_class;
  const char16_t* soft_keys[2];
  std::vector<std::string> keys;  // the steps after it opened, each checked
};

const SampleApplication samples[] = {
    {"contacts", "\\Program Files\\Contacts\\contacts.exe", u"ContactsList", {u"Call", u"Menu"},
     {"key down", "key down", "key up"}},
    {"message editor", "\\Program Files\\Messages\\messages.exe", u"MessageEditor", {u"Send", u"Menu"},
     {"type  Ok", "key back", "key up", "key down"}},
    {"sound settings", "\\Windows\\settings.exe", u"SoundSettings", {u"Done", u"Menu"},
     {"key down", "key enter", "key down", "key down", "key down", "key enter", "key down", "key right"}},
    {"agenda", "\\Program Files\\Agenda\\agenda.exe", u"Agenda", {u"Open", u"Menu"},
     {"key down", "key down", "key up"}},
};

// The agenda draws its heading, its rows and its "New" button itself: rows of 24 pixels below
// the title band and a 26-pixel heading; a row is highlighted when its right end (column 230,
// right of every text) is on the highlight colour.
void add_agenda_texts(const host::Screen& screen, std::vector<Shown>& shown) {
  constexpr long heading_top = apps::title_height, first_row = apps::title_height + 26 + 1, row = 24;
  add(shown, u"Monday 14 December", heading_top, first_row);
  const char16_t* rows[][2] = {{u"09:00", u"Team meeting"}, {u"12:30", u"Lunch with Ben"},
                               {u"15:00", u"Dentist"}, {u"18:45", u"Train home"}};
  uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
  uint32_t highlight_rgb = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
  for (long i = 0; i < 4; ++i) {
    long top = first_row + i * row;
    bool lit = (screen.at(230, top + row / 2) & 0xF8F8F8) == (highlight_rgb & 0xF8F8F8);
    add(shown, rows[i][0], top, top + row, lit);
    add(shown, rows[i][1], top, top + row, lit);
  }
  long button_top = first_row + 4 * row + 6;
  add(shown, u"New", button_top, button_top + 22);
}

// The frame every sample application draws: its title band and its soft-key bar.
void add_frame_texts(HWND window, const SampleApplication& app, std::vector<Shown>& shown) {
  RECT client = screen_rect(window);
  add(shown, window_text(window), client.top, client.top + apps::title_height);
  RECT bar = apps::soft_key_bar_rect(client);
  for (const char16_t* label : app.soft_keys) add(shown, label, bar.top, bar.bottom);
}

// The home screen: "Home", a heading and the running applications (or "none"), 20-pixel lines.
void add_home_texts(HWND home, std::vector<Shown>& shown) {
  RECT place = screen_rect(home);
  add(shown, window_text(home), place.top + 8, place.top + 28);
  add(shown, u"Running applications:", place.top + 40, place.top + 60);
  DWORD shell_process = 0;
  GetWindowThreadProcessId(home, &shell_process);
  std::vector<shell::Task> tasks = shell::running_tasks(shell_process);
  long top = place.top + 60;
  if (tasks.empty()) add(shown, u"none", top, top + 20);
  for (const shell::Task& task : tasks) {
    add(shown, task.title, top, top + 20);
    top += 20;
  }
}

std::vector<Shown> shown_by_application(HWND window, const SampleApplication& app, const host::Screen& screen) {
  std::vector<Shown> shown;
  add_frame_texts(window, app, shown);
  add_control_texts(window, focus_of(window), shown);
  if (std::u16string(app.window_class) == u"Agenda") add_agenda_texts(screen, shown);
  return shown;
}

bool in_band(const phone::ModelRow& row, const Shown& text) {
  return row.baseline >= text.top && row.baseline < text.bottom;
}

std::string describe(const std::vector<phone::ModelRow>& rows) {
  std::ostringstream out;
  out << "the model holds:\n";
  for (const phone::ModelRow& row : rows)
    out << "  y " << row.baseline << (row.highlighted ? " > " : "   ") << row.text << "\n";
  return out.str();
}

// The model's rows against the texts shown: each shown text on a row of its band (highlighted
// as shown), and every row made up of shown texts only.
void check_model_against(const std::vector<Shown>& shown, const std::vector<phone::ModelRow>& rows) {
  for (const Shown& text : shown) {
    auto holder = std::find_if(rows.begin(), rows.end(), [&](const phone::ModelRow& row) {
      return in_band(row, text) && row.text.find(text.text) != std::string::npos;
    });
    if (holder == rows.end()) {
      ADD_FAILURE() << "\"" << text.text << "\" shown at y " << text.top << ".." << text.bottom
                    << " is not in the model; " << describe(rows);
      continue;
    }
    EXPECT_EQ(text.highlighted, holder->highlighted)
        << "\"" << text.text << "\" is " << (text.highlighted ? "" : "not ") << "highlighted on the screen; "
        << describe(rows);
  }
  for (const phone::ModelRow& row : rows) {
    std::string rest = row.text;
    std::vector<const Shown*> here;
    for (const Shown& text : shown)
      if (in_band(row, text)) here.push_back(&text);
    std::sort(here.begin(), here.end(), [](const Shown* a, const Shown* b) { return a->text.size() > b->text.size(); });
    for (const Shown* text : here) {
      size_t at = rest.find(text->text);
      if (at != std::string::npos) rest.erase(at, text->text.size());
    }
    rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
    EXPECT_EQ("", rest) << "row \"" << row.text << "\" at y " << row.baseline
                        << " holds text that is not on the screen; " << describe(rows);
  }
}

class ScreenTextCheck : public BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    ASSERT_EQ("", phone::start_model_view());
  }
  void TearDown() override {
    phone::stop_model_view();
    BootedPhone::TearDown();
  }
};

TEST_F(ScreenTextCheck, EveryTextEachSampleApplicationShowsIsInTheModelAfterEveryKey) {
  phone::Player player = make_player();
  for (const SampleApplication& app : samples) {
    SCOPED_TRACE(app.name);
    play(player, std::string("start ") + app.path + "\n");
    HWND window = FindWindowW(app.window_class, nullptr);
    ASSERT_NE(nullptr, window);
    {
      SCOPED_TRACE("opened");
      check_model_against(shown_by_application(window, app, screen()), phone::model_rows());
    }
    for (const std::string& key : app.keys) {
      SCOPED_TRACE(key);
      play(player, key + "\n");
      check_model_against(shown_by_application(window, app, screen()), phone::model_rows());
    }
  }
}

TEST_F(ScreenTextCheck, TextsApartOnOneRowArePrintedWithASpaceBetweenThem) {
  phone::Player player = make_player();
  play(player, std::string("start ") + samples[3].path + "\n");
  std::vector<std::string> lines = phone::model_lines();
  for (const char* line : {"> 09:00 Team meeting", "  12:30 Lunch with Ben", "  Open Menu"})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;
}

TEST_F(ScreenTextCheck, BackAndHomeShowTheWindowBeneathOnTheScreenAndInTheModel) {
  phone::Player player = make_player();
  HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
  ASSERT_NE(nullptr, home);
  const SampleApplication& contacts = samples[0];
  const SampleApplication& agenda = samples[3];
  play(player, std::string("start ") + contacts.path + "\nstart " + agenda.path + "\n");
  {
    SCOPED_TRACE("back from the agenda: the contacts list beneath");
    play(player, "key back\n");
    HWND list = FindWindowW(contacts.window_class, nullptr);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(nullptr, FindWindowW(agenda.window_class, nullptr));
    check_model_against(shown_by_application(list, contacts, screen()), phone::model_rows());
  }
  {
    SCOPED_TRACE("home: the home screen above the contacts list");
    play(player, "key home\n");
    std::vector<Shown> shown;
    add_home_texts(home, shown);
    check_model_against(shown, phone::model_rows());
    EXPECT_NE(shown.end(), std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.text == "Contacts"; }));
  }
  {
    SCOPED_TRACE("the home screen after the last application closed");
    play(player, "start " + std::string(agenda.path) + "\nkey back\n");
    std::vector<Shown> shown;
    add_home_texts(home, shown);
    check_model_against(shown, phone::model_rows());
  }
}

}  // namespace
