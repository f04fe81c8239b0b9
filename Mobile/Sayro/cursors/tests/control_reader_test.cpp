// The control reader base: the factory by dom value, the readers made when a situation is
// installed, the input state read at creation, the copy for a new situation, the model root,
// and the composition record.
#include <host/input_method.h>

#include "control_reader_fixture.h"
#include "document_focus.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "reader_state.h"
#include "text_runs.h"
#include "heap_strings.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "reader_situation.h"
#include "situation.h"

namespace {

using namespace control_reader_test;

using ControlReaderBase = ControlReaderTest;

TEST_F(ControlReaderBase, TheFactoryMakesAnEditReaderForKindZeroAndNoneFromKindElevenOn) {
  BuiltSituation built = edit_situation(u"abc", 0, 0);
  Area* area = built.areas[1];
  ControlReader* reader = attach_control_reader(area, 0, &cursors);
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ(EDIT_READER_COMPARE_TYPE, reader->CompareType());
  EXPECT_EQ(edit, reader->window);
  delete_cursors();

  for (DWORD dom : {11u, 12u, 0xFFFFFFFFu, 5u}) {
    SCOPED_TRACE(dom);
    filter->record.dom = dom;
    EXPECT_EQ(nullptr, attach_control_reader(area, 0, &cursors));
    EXPECT_EQ(nullptr, create_control_reader(area, built.situation, nullptr));
    EXPECT_EQ(nullptr, cursors.first);
  }
  filter->record.dom = EDIT_READER_KIND;
  area->detector = 2;  // an area made from shapes is not read from a control
  EXPECT_EQ(nullptr, attach_control_reader(area, 0, &cursors));
}

TEST_F(ControlReaderBase, InstallMakesAReaderForTheFocusWindowsDomAreaAndTheOtherFociDeferToIt) {
  BuiltSituation built = edit_situation(u"abc", 1, 1);
  Area* area = built.areas[1];
  auto* other = new TableFocus(3, &built.situation->foci, 0);
  other->area = area;
  copy_loc(&other->loc, &area->loc);
  auto* elsewhere = new TableFocus(3, &built.situation->foci, 0);
  RECT far_away = {0, 200, 50, 220};
  copy_loc(&elsewhere->loc, &far_away);

  EXPECT_NE(0, make_readers_for_dom_areas(built.situation, nullptr, built.situation->root));
  ControlReader* reader = control_reader_of(static_cast<Focus*>(built.situation->foci.last));
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ(100u, reader->confidence);
  EXPECT_TRUE(loc_equal_loc(&reader->loc, &area->loc));
  EXPECT_EQ(2u, reader->previous_selection_kind);  // no previous situation
  EXPECT_EQ(0u, reader->label_mode());
  EXPECT_EQ(built.areas[2], other->area);  // moved to the area's first child
  EXPECT_EQ(8u, other->choice & 8);
  EXPECT_EQ(0u, elsewhere->choice & 8);
}

TEST_F(ControlReaderBase, TheReadersPhysicalFocusIsTheBestFocusInsideItsAreaAndGivesItsLocation) {
  BuiltSituation built = edit_situation(u"abc", 1, 1);
  Area* area = built.areas[1];
  auto* caret_bar = new TableFocus(10, &built.situation->foci, 0);
  caret_bar->area = area;
  RECT bar = {16, 20, 17, 30};
  copy_loc(&caret_bar->loc, &bar);
  ASSERT_NE(0, make_readers_for_dom_areas(built.situation, nullptr, built.situation->root));
  ControlReader* reader = control_reader_of(static_cast<Focus*>(built.situation->foci.last));
  ASSERT_NE(nullptr, reader);
  ReaderSituation rs(built.situation, 1);
  reader->FindPhysicalFocus(&rs);
  EXPECT_EQ(caret_bar, rs.second_info.focus);
  reader->SetupLocation(&rs.second_info);
  EXPECT_EQ(16, reader->loc.rectangle.left);
  EXPECT_EQ(17, reader->loc.rectangle.right);
  rs.second_info.focus = nullptr;
}

TEST_F(ControlReaderBase, InstallSkipsMarkedSubtreesAndAreasThatRefuseAReader) {
  const DWORD cases[][2] = {{0x1000000, 0}, {0, 0x8000}, {0, 0x10000}, {0, 0x18000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c[0] << " " << c[1]);
    BuiltSituation built = edit_situation(u"abc", 0, 0);
    built.areas[0]->flags2 |= c[0];  // the window area: its whole subtree is skipped
    built.areas[1]->flags2 |= c[1];
    EXPECT_EQ(0, make_readers_for_dom_areas(built.situation, nullptr, built.situation->root));
    EXPECT_EQ(nullptr, built.situation->foci.first);
    destroy_all_test_situations();
  }
}

TEST_F(ControlReaderBase, OnlyAReaderMadeAtInstallReadsTheCompositionWhichGrowsItsBufferOnce) {
  BuiltSituation built = edit_situation(u"abc", 3, 3);
  Area* area = built.areas[1];
  const std::u16string composing = u"a composition of twenty-five";
  ASSERT_TRUE(host::set_input_mode(edit, 0x1));
  ASSERT_TRUE(host::set_composition(edit, composing, 5, 2));

  EditReader* attached = make_reader(area, 0);
  EXPECT_EQ(nullptr, attached->composition_text);
  EXPECT_EQ(0u, attached->state & FOCUS_STATUS_COMPOSITION);

  EditReader* made = make_reader(area, VC_MADE_AT_INSTALL);
  ASSERT_NE(nullptr, made->composition_text);
  EXPECT_EQ(composing, std::u16string(made->composition_text));
  EXPECT_NE(0u, made->input_mode);
  EXPECT_EQ(5u, made->composition_caret);
  EXPECT_EQ(3u, made->composition_delta);
  EXPECT_EQ(FOCUS_STATUS_COMPOSITION, made->state & FOCUS_STATUS_COMPOSITION);
  EXPECT_EQ(made->input_mode, area->states[static_cast<int>(AREA_STATE::ime_mode)]);  // cached
  EXPECT_EQ(3u, made->selection_start);
  // An edit area whose edit state says it composes in place: the selection follows the
  // composition caret.
  area->states[static_cast<int>(AREA_STATE::edit)] = 7;
  EditReader* composing_in_place = make_reader(area, VC_MADE_AT_INSTALL);
  EXPECT_EQ(8u, composing_in_place->selection_start);
  EXPECT_EQ(8u, composing_in_place->selection_end);
  delete_cursors();
}

int composition_requests = 0;
// A control whose composition never fits: it always needs ten characters more than it got.
bool growing_composition(HWND, UINT, void*, DWORD, void*, DWORD lparam_size, DWORD kind, DWORD* result) {
  if (kind == 14) {
    *result = 1;
    return true;
  }
  ++composition_requests;
  *result = lparam_size / sizeof(WCHAR) + 10;
  return true;
}

TEST_F(ControlReaderBase, ACompositionThatNeverFitsIsGivenUpAtTheLimit) {
  BuiltSituation built = edit_situation(u"abc", 0, 0);
  composition_requests = 0;
  set_control_request_sender(growing_composition);
  EditReader* reader = make_reader(built.areas[1], VC_MADE_AT_INSTALL);
  EXPECT_EQ(nullptr, reader->composition_text);
  EXPECT_EQ(0u, reader->state & FOCUS_STATUS_COMPOSITION);
  EXPECT_GE(composition_requests, 2);
  EXPECT_LE(composition_requests, 4);
  WCHAR* text = nullptr;
  DWORD caret = 0, delta = 0;
  EXPECT_NE(0, read_composition_text(edit, &text, &caret, &delta));
  EXPECT_EQ(nullptr, text);
  delete_cursors();
}

bool refusing_control(HWND, UINT, void*, DWORD, void*, DWORD, DWORD, DWORD*) { return false; }

// A control that does not answer gives no reader at install: the screen's text stays the focus's
// and no other focus defers to a reader that would read a line the caret is not on.
TEST_F(ControlReaderBase, AControlThatDoesNotAnswerItsSelectionGetsNoReaderAtInstall) {
  BuiltSituation built = edit_situation(u"first\r\nsecond", 10, 10);
  auto* other = new TableFocus(3, &built.situation->foci, 0);
  other->area = built.areas[1];
  copy_loc(&other->loc, &built.areas[1]->loc);
  set_control_request_sender(refusing_control);
  EXPECT_EQ(nullptr, create_control_reader(built.areas[1], built.situation, nullptr));
  EXPECT_EQ(0, make_readers_for_dom_areas(built.situation, nullptr, built.situation->root));
  EXPECT_EQ(other, static_cast<Focus*>(built.situation->foci.last));
  EXPECT_EQ(built.areas[1], other->area);
  EXPECT_EQ(0u, other->choice & 8);
  set_control_request_sender(nullptr);
  EXPECT_NE(0, make_readers_for_dom_areas(built.situation, nullptr, built.situation->root));
}

TEST_F(ControlReaderBase, ACopyForASituationWithoutFlagBitFourLosesTheRangeFlag) {
  BuiltSituation built = edit_situation(u"abc\r\ndef", 1, 6);
  EditReader* reader = make_reader(built.areas[1], 0);
  ASSERT_EQ(1, reader->sync_with_caret());
  ASSERT_NE(0u, reader->creation & VC_RANGE);
  ReaderSituation plain(built.situation, 1);
  LIST3 list = {nullptr, nullptr};
  VirtualFocus* copy = reader->copy_for_situation(built.areas[1], &list, &plain, nullptr, 0);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0u, copy->creation & VC_RANGE);
  delete copy;
  built.situation->flags |= 0x10;
  copy = reader->copy_for_situation(built.areas[1], &list, &plain, nullptr, 0);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(0u, copy->creation & VC_RANGE);
  auto* edit_copy = static_cast<EditReader*>(copy);
  EXPECT_EQ(reader->caret, edit_copy->caret);
  EXPECT_EQ(reader->line_index, edit_copy->line_index);
  delete copy;
  delete_cursors();
}

TEST_F(ControlReaderBase, TheModelRootHangsBelowTheAreasLastChildAndHoldsTheCaretsLine) {
  BuiltSituation built = edit_situation(u"first\r\nsecond line", 9, 9);
  Area* area = built.areas[1];
  EditReader* reader = make_reader(area, 0);
  reader->ReportAreas();
  Area* root = reader->model_root;
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(CONTAINER, root->type);
  EXPECT_EQ(0x2000030u, root->flags & 0x2000030u);
  EXPECT_EQ(0x30000u, root->flags2 & 0x30000u);
  EXPECT_EQ(built.areas[2], root->parent_area());
  EXPECT_EQ(root, built.areas[2]->links[0].first_child);
  ASSERT_NE(nullptr, reader->text_area());
  EXPECT_EQ(root, reader->text_area()->parent_area());
  EXPECT_EQ(TEXT, reader->text_area()->type);
  EXPECT_EQ("second line", codes_of(reader->text_area()));
  EXPECT_EQ(LABELLED_HERE, reader->label_state & LABELLED_HERE);
  // A rebuild replaces the model; the release takes it out of the tree.
  reader->ReportAreas();
  EXPECT_EQ(built.areas[2]->first_child_area(), reader->model_root);
  EXPECT_EQ(nullptr, reader->model_root->next_area());
  reader->release_model();
  EXPECT_EQ(nullptr, built.areas[2]->first_child_area());
  EXPECT_EQ(nullptr, built.areas[2]->links[0].first_child);
  delete_cursors();
}

// A registered edit reader that its situation lets go lives on in the registry, but its model
// leaves the screen's tree with the situation.
TEST_F(ControlReaderBase, AKeptReaderLetGoByItsSituationTakesItsModelOutOfTheTree) {
  BuiltSituation built = edit_situation(u"first\r\nsecond line", 9, 9);
  wire_reading_cursors();
  EditReader* reader = nullptr;
  {
    ReaderSituation own(built.situation, 1);
    reader = new EditReader(9, 9, built.areas[1], 0, window_owner_id(edit), nullptr, &own.reading_cursors);
    reader->ReportAreas();
    ASSERT_NE(nullptr, reader->model_root);
    ASSERT_EQ(reader->model_root, built.areas[2]->first_child_area());
    register_reader(reader);
  }
  EXPECT_EQ(reader, registered_reader(edit, EDIT_READER_COMPARE_TYPE));
  EXPECT_EQ(nullptr, reader->list);
  EXPECT_EQ(nullptr, reader->model_root);
  EXPECT_EQ(nullptr, built.areas[2]->first_child_area());
  EXPECT_EQ(nullptr, built.areas[2]->links[0].first_child);
  clear_reader_registry();
  EXPECT_EQ(0, registered_reader_count());
  set_focus_stage_links(nullptr);
  set_reading_cursor_makers(nullptr);
}

TEST_F(ControlReaderBase, TheCompositionRecordTellsWhatChangedAgainstThePreviousReader) {
  BuiltSituation built = edit_situation(u"abc", 3, 3);
  ASSERT_TRUE(host::set_input_mode(edit, 0x1));
  ASSERT_TRUE(host::set_composition(edit, u"kana", 2, 0));
  EditReader* before = make_reader(built.areas[1], VC_MADE_AT_INSTALL);
  EditReader* same = make_reader(built.areas[1], VC_MADE_AT_INSTALL);
  ASSERT_TRUE(host::set_composition(edit, u"kanji", 2, 1));
  EditReader* changed = make_reader(built.areas[1], VC_MADE_AT_INSTALL);

  COMPOSITION_RECORD record;
  ASSERT_EQ(1, same->composition_state(&record, before));
  EXPECT_EQ(0u, record.changes);
  EXPECT_EQ(2u, record.before);
  EXPECT_EQ(2u, record.after);
  qvl_delete(record.text);
  ASSERT_EQ(1, changed->composition_state(&record, before));
  EXPECT_EQ(COMPOSITION_TEXT_CHANGED, record.changes);
  EXPECT_EQ(3u, record.after);
  EXPECT_EQ(1u, record.delta);
  EXPECT_EQ(std::u16string(u"kanji"), std::u16string(record.text));
  qvl_delete(record.text);
  ASSERT_EQ(1, changed->composition_state(&record, nullptr));
  EXPECT_EQ(COMPOSITION_TEXT_CHANGED | COMPOSITION_CARET_CHANGED, record.changes);
  qvl_delete(record.text);

  // The focus announcement's link writes the words and hands over the text.
  DWORD words[COMPOSITION_WORDS] = {};
  WCHAR* text = nullptr;
  ASSERT_EQ(1, reader_composition_state(changed, before, words, &text));
  EXPECT_EQ(COMPOSITION_TEXT_CHANGED, words[COMPOSITION_CHANGES]);
  EXPECT_EQ(2u, words[COMPOSITION_BEFORE]);
  EXPECT_EQ(3u, words[COMPOSITION_AFTER]);
  EXPECT_EQ(1u, words[COMPOSITION_DELTA]);
  EXPECT_EQ(std::u16string(u"kanji"), std::u16string(text));
  qvl_delete(text);
  EditReader* without = make_reader(built.areas[1], 0);
  EXPECT_EQ(0, without->composition_state(&record, nullptr));
  text = nullptr;
  EXPECT_EQ(0, reader_composition_state(without, nullptr, words, &text));
  EXPECT_EQ(nullptr, text);
  delete_cursors();
}

// A situation over the edit field installed with the reader's links connected.
class InstalledEditReader : public ControlReaderTest {
 protected:
  // The caret after "sec" on the second line.
  BuiltSituation install_edit_situation() {
    host::clock::use_virtual(true);
    paused = situation_from_key = 0;
    wire_focus_analysis();
    wire_reading_cursors();
    wire_control_readers();
    BuiltSituation built = edit_situation(u"first\r\nsecond", 10, 10);
    built.situation->creation_tick = 1000;
    take_new_situation(built.situation);
    return built;
  }
  void release_installed_situations() {
    release_reader_situations();
    EXPECT_EQ(0, open_situation_count());
    set_reading_cursor_makers(nullptr);
    set_focus_change_links(nullptr);
    set_focus_stage_links(nullptr);
    host::clock::use_virtual(false);
  }
};

TEST_F(InstalledEditReader, AnInstalledSituationsEditReaderIsTheFocusAndItsLineTheFocusText) {
  BuiltSituation built = install_edit_situation();  // "sec|ond"
  ReaderSituation* now = current_situation;
  ASSERT_NE(nullptr, now);
  auto* reader = static_cast<EditReader*>(control_reader_of(now->chosen_focus));
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ(EDIT_READER_COMPARE_TYPE, reader->CompareType());
  EXPECT_EQ(built.areas[1], now->current_info.focus_area);
  EXPECT_EQ(FOCUS_KIND_TEXT, now->current_info.focus_kind);
  ASSERT_NE(nullptr, now->current_info.text_runs);
  EXPECT_EQ(reader->text_area(), now->current_info.line_start);
  EXPECT_EQ(3, now->current_info.caret_index);
  EXPECT_EQ('o', static_cast<char>(now->current_info.text_runs->code_at(3)));
  release_installed_situations();
}

// The reader makes the same detection's situation again (as after a key's move): the new
// current situation shares the previous one's reader, whose model its stage rebuilds. The
// previous situation, which the announcement compares with the new one, keeps the model its
// line lies in, out of the screen's tree; the current one's own rebuild keeps nothing.
TEST_F(InstalledEditReader, ASituationMadeAgainRebuildsTheSharedReadersModelAndThePreviousKeepsItsOwn) {
  BuiltSituation built = install_edit_situation();  // "sec|ond"
  ReaderSituation* before = current_situation;
  ASSERT_NE(nullptr, before);
  ControlReader* reader = control_reader_of(before->chosen_focus);
  ASSERT_NE(nullptr, reader);
  Area* old_root = reader->model_root;
  Area* old_line = before->current_info.line_start;
  ASSERT_NE(nullptr, old_line);
  EXPECT_EQ("second", codes_of(old_line));

  fake.text = u"first\r\nsecond line";
  install_situation(nullptr);
  ReaderSituation* now = current_situation;
  ASSERT_NE(nullptr, now);
  ASSERT_EQ(before, now->previous);
  now->update_focus();
  ASSERT_EQ(reader, control_reader_of(now->chosen_focus));  // one reader for both
  ASSERT_NE(nullptr, now->current_info.line_start);
  EXPECT_EQ("second line", codes_of(now->current_info.line_start));
  EXPECT_NE(old_line, now->current_info.line_start);

  EXPECT_EQ(old_line, before->current_info.line_start);
  EXPECT_EQ("second", codes_of(before->current_info.line_start));
  EXPECT_EQ(old_root, before->current_info.line_start->parent_area());
  EXPECT_EQ(nullptr, old_root->parent_area());
  EXPECT_EQ(1, kept_model_count(before));
  EXPECT_EQ(reader->model_root, built.areas[2]->first_child_area());
  EXPECT_EQ(nullptr, reader->model_root->next_area());

  fake.text = u"first\r\nsecond line again";
  now->update_focus();
  EXPECT_EQ("second line again", codes_of(now->current_info.line_start));
  EXPECT_EQ(0, kept_model_count(now));
  EXPECT_EQ(1, kept_model_count(before));
  EXPECT_EQ("second", codes_of(before->current_info.line_start));
  EXPECT_EQ(reader->model_root, built.areas[2]->first_child_area());
  EXPECT_EQ(nullptr, reader->model_root->next_area());

  // Made once more, the oldest situation goes with the model it kept.
  install_situation(nullptr);
  ASSERT_NE(nullptr, current_situation);
  EXPECT_EQ(now, current_situation->previous);
  current_situation->update_focus();
  EXPECT_EQ(1, kept_model_count(now));
  EXPECT_EQ("second line again", codes_of(now->current_info.line_start));
  release_installed_situations();
}

// An edit reader that answers the slots a page reader fills, and records what it was given.
class LinkingReader : public EditReader {
 public:
  using EditReader::EditReader;
  int same_control(ControlReader* other, Area* area) override {
    given_reader = other;
    given_area = area;
    return 1;
  }
  int line_relation() override { return LINE_RELATION_SAME_LINE; }
  int follow_link() override { return ++followed; }
  ControlReader* given_reader = nullptr;
  Area* given_area = nullptr;
  int followed = 0;
};

TEST_F(ControlReaderBase, TheAnnouncementAsksTheReaderForSamenessAndLineRelationAndOthersKeepTheirDefaults) {
  wire_control_readers();
  BuiltSituation built = edit_situation(u"abc", 1, 1);
  auto* before = make_reader(built.areas[1], 0);
  auto* now = new LinkingReader(1, 1, built.areas[1], 0, window_owner_id(edit), nullptr, &cursors);
  const FOCUS_CHANGE_LINKS& links = focus_change_links();
  EXPECT_EQ(1, links.same_control(now, before, built.areas[2]));
  EXPECT_EQ(before, now->given_reader);
  EXPECT_EQ(built.areas[2], now->given_area);
  EXPECT_EQ(DWORD{LINE_RELATION_SAME_LINE}, links.line_relation(now, before));
  // The edit reader decides nothing itself; a focus that is no reader is the same control.
  EXPECT_EQ(0, links.same_control(before, now, built.areas[2]));
  EXPECT_EQ(0u, links.line_relation(before, now));
  auto* plain = new TableFocus(3, &built.situation->foci, 0);
  EXPECT_EQ(1, links.same_control(plain, now, built.areas[2]));
  EXPECT_EQ(0u, links.line_relation(plain, now));
  delete_cursors();
  set_focus_change_links(nullptr);
  set_reading_cursor_makers(nullptr);
  set_focus_stage_links(nullptr);
}

// The announcement reads a reading cursor's label word: a control reader's label mode, a
// document cursor's level (a new one starts at its lines). A detected focus speaks its labels.
TEST_F(ControlReaderBase, TheLabelModeOfAReadingCursorIsItsLabelWordAndADetectedFocusSpeaksLabels) {
  wire_control_readers();
  BuiltSituation built = edit_situation(u"abc", 1, 1);
  const FOCUS_CHANGE_LINKS& links = focus_change_links();
  auto* reader = make_reader(built.areas[1], 0);
  reader->set_label_mode(2);
  EXPECT_EQ(2u, links.label_mode(reader));
  auto* document = new DocumentFocus(built.areas[0], 0, &cursors, nullptr);
  EXPECT_EQ(1u, links.label_mode(document));
  for (long level : {LEVEL_OBJECTS, LEVEL_LINES, LEVEL_CHARACTERS}) {
    document->set_level(level);
    EXPECT_EQ(DWORD(level), links.label_mode(document));
  }
  auto* plain = new TableFocus(3, &built.situation->foci, 0);
  plain->reserved1 = 2;  // a detected focus's word is no label mode
  EXPECT_EQ(0u, links.label_mode(plain));
  delete_cursors();
  set_focus_change_links(nullptr);
  set_reading_cursor_makers(nullptr);
  set_focus_stage_links(nullptr);
}

TEST_F(InstalledEditReader, ALinkInAReadersModelIsFollowedByTheReaderThatHoldsIt) {
  BuiltSituation built = install_edit_situation();
  ReaderSituation* rs = current_situation;
  ASSERT_NE(nullptr, rs);
  auto* reader = new LinkingReader(10, 10, built.areas[1], 0, window_owner_id(edit), nullptr, &rs->reading_cursors);
  reader->ReportAreas();
  ASSERT_NE(nullptr, reader->text_area());
  EXPECT_EQ(1, follow_reader_link(reader->text_area()));
  EXPECT_EQ(1, reader->followed);
  // The installed reader's own model is not this reader's; an area of the screen is no one's.
  ControlReader* installed_reader = control_reader_of(rs->chosen_focus);
  ASSERT_NE(nullptr, installed_reader);
  ASSERT_NE(nullptr, installed_reader->model_root);
  EXPECT_EQ(0, follow_reader_link(installed_reader->model_root));
  EXPECT_EQ(0, follow_reader_link(built.areas[2]));
  EXPECT_EQ(1, reader->followed);
  release_installed_situations();
}

}  // namespace
