// Operation texts: the head with its indentation, the text filter phrases, the area set, the
// key and the condition, as the prompt labels (each test prompt says its own label).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "condition_prompts.h"
#include "heap_strings.h"
#include "key_names.h"
#include "operation.h"
#include "operation_texts.h"
#include "options_fixture.h"

namespace {

constexpr int PARAM_STYLE_LIST_PROMPT = 4271;

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

std::string label(DWORD prompt) { return narrow(qvlpro_GetPromptLabelW(static_cast<int>(prompt))); }

class OperationTexts : public OptionsTest {
 protected:
  void TearDown() override {
    while (head != nullptr) delete static_cast<Operation*>(head);
    OptionsTest::TearDown();
  }
  Operation* add_step(DWORD type) {
    auto* step = new Operation(&head, &tail);
    step->op.id = type;
    return step;
  }
  static std::string text_of(const Operation* step, int bare) {
    WCHAR* text = operation_text(step, bare);
    std::string out = narrow(text);
    DeleteString(&text);
    return out;
  }
  Operation* filter_step(BYTE underline, bool negated) {
    Operation* step = add_step(15);
    memset(&step->attr.highlighted, 255, 14);
    step->attr.underline = underline;
    step->attr.flags = negated ? 1 : 0;
    return step;
  }
  List2* head = nullptr;
  List2* tail = nullptr;
};

TEST_F(OperationTexts, NestedConditionsIndentAndAnEndLowersTheDepth) {
  Operation* first = add_step(30);
  first->keytest = {1, 3, 2, 2, nullptr};
  Operation* second = add_step(30);
  second->keytest = {1, 3, 2, 2, nullptr};
  Operation* end = add_step(32);
  std::string condition = label(condition_prompt(2, 3)) + " TEST_TYPE " + label(4338 + 1);
  EXPECT_EQ("OPERATION_NAME1d " + condition, text_of(first, 0));
  EXPECT_EQ(1u, operation_text_depth());
  EXPECT_EQ("  OPERATION_NAME1d " + condition, text_of(second, 0));
  EXPECT_EQ(2u, operation_text_depth());
  EXPECT_EQ("  OPERATION_NAME1f", text_of(end, 0));  // one indentation at depth 2
  EXPECT_EQ(1u, operation_text_depth());
  EXPECT_EQ("OPERATION_NAME1d " + condition, text_of(first, 0));  // the first step resets
}

TEST_F(OperationTexts, TextFilterPhrases) {
  struct Case {
    BYTE underline;
    bool negated;
    std::string text;
  } cases[] = {
      {3, false, "IDC_TF_UNDERLINE4"},
      {1, false, "IDC_TF_UNDERLINE1"},
      {30, false, "IDC_TF_UNDERLINE1"},  // beyond the family: its first value prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, text_of(filter_step(c.underline, c.negated), 1));
  }
  // Negated: every value prompt but underline 3's, joined by "or", then the first value prompt.
  std::string negated;
  for (int prompt = 5956 + 3; prompt <= 5975; ++prompt) {
    if (prompt == 5956 + 4) continue;
    negated += (negated.empty() ? "" : " or ") + label(prompt);
  }
  EXPECT_EQ(negated + " or IDC_TF_UNDERLINE1", text_of(filter_step(3, true), 1));

  Operation* two = filter_step(3, false);
  two->attr.weight = 2;
  EXPECT_EQ("IDC_TF_UNDERLINE4 and IDC_TF_WEIGHT3", text_of(two, 1));
}

TEST_F(OperationTexts, AreaSetsNameOneTypeOrSayMultiple) {
  Operation* step = add_step(27);
  step->area.area_types[4] = 1;
  step->area.area_types[9] = 1;
  EXPECT_EQ("multiple_areas", text_of(step, 1));
  step->area.area_types[4] = 0;
  EXPECT_EQ(label(3548 + area_type_name_index(9)), text_of(step, 1));
  step->op.flags = 2;
  EXPECT_EQ(label(3548 + area_type_name_index(9)) + " (OP_PARAMCHOICE_NO_SCROLL)",
            text_of(step, 1));
}

TEST_F(OperationTexts, AKeyStepSaysItsKeyCombination) {
  Operation* step = add_step(28);
  step->op.param = 0x1C;
  step->op.value = 0x81;  // only the low seven bits count
  DWORD key_press = (0x1Cu << 7) | 1;
  std::string expected = narrow(describe_key_combination(&key_press));
  describe_key_combination(nullptr);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(expected, text_of(step, 1));
}

TEST_F(OperationTexts, AnAttributeOptionNamesItsPartAndAttribute) {
  Operation* step = add_step(8);
  step->op.param = OPTION_ATTRIBUTE;
  step->op.max = (2u << 16) | 8;  // part 2, underline
  EXPECT_EQ(0u, text_of(step, 1).find(label(PARAM_STYLE_LIST_PROMPT + 2) + " " + label(2847)));
  step->op.param = OPTION_PUNCTUATION;  // not an attribute: the option's own name
  EXPECT_EQ(0u, text_of(step, 1).find(label(option_info_row(OPTION_PUNCTUATION)->name_prompt)));
}

// The announcement step: attribute b is bit value 1 << b of its mask, setting and forget words;
// only the attributes its mask fixes (bit clear) are said, each off, on, or on and forgotten.
TEST_F(OperationTexts, AnAnnouncementStepSaysEachAttributeItsMaskFixes) {
  constexpr DWORD FONT = 1u << 1, UNDERLINE = 1u << 8, WEIGHT = 1u << 9, REPEATS = 1u << 19;
  struct Case {
    DWORD mask, param, value;
    std::string text;
  } cases[] = {
      {~(FONT | UNDERLINE | WEIGHT), UNDERLINE | WEIGHT, WEIGHT,
       "IDC_FONT OP_VALUE_OFF_ON IDC_UNDERLINE OP_VALUE_OFF_ON1 IDC_WEIGHT IDC_VERB_ATTR"},
      {~REPEATS, REPEATS, 0, "IDC_REPEATS OP_VALUE_OFF_ON1"},
      {~(1u | (1u << 20)), 0xFFFFFFFF, 0xFFFFFFFF, ""},  // bits 0 and 20 name no attribute
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, ""},           // nothing fixed, nothing said
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Operation* step = add_step(19);
    step->op.flags = c.mask;
    step->op.param = c.param;
    step->op.value = c.value;
    EXPECT_EQ(c.text, text_of(step, 1));
  }
  Operation* all = add_step(19);
  all->op.flags = 0;
  all->op.param = 0;
  std::string text = text_of(all, 1);  // all nineteen, in bit order, each said off
  EXPECT_EQ(0u, text.find("IDC_FONT OP_VALUE_OFF_ON IDC_SIZE OP_VALUE_OFF_ON IDC_COLOUR"));
  EXPECT_EQ(text.size() - 27, text.rfind("IDC_REPEATS OP_VALUE_OFF_ON"));
  EXPECT_EQ(19 * 2 - 1, std::count(text.begin(), text.end(), ' '));
}

TEST_F(OperationTexts, ConditionPromptsByKindAndValue) {
  EXPECT_EQ(3897u, condition_prompt(1, 1));
  EXPECT_EQ(3915u + 4, condition_prompt(3, 5));
  EXPECT_EQ(0u, condition_prompt(4, 1));
  EXPECT_EQ(4340u + 1, condition_value_prompt(2, 10, 2));   // the Braille mode's values
  EXPECT_EQ(4338u, condition_value_prompt(2, 99, 1));       // not in the table: its first entry
  EXPECT_EQ(4378u + 1, condition_value_prompt(3, 37, 2));   // battery
  EXPECT_EQ(4378u, condition_value_prompt(3, 37, 3));       // beyond the family: its first
  EXPECT_EQ(4378u, condition_value_prompt(3, 37, 0));
  EXPECT_EQ(state_prompt(0, 0x05), condition_value_prompt(3, 2, 0x105));  // a state variable
}

}  // namespace
