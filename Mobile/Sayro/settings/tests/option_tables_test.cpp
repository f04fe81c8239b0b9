// The option and operation-type tables and the functions over them: rows and their prompts (by
// the labels of the prompt table), parameter prompts and texts, fitting an operation's value,
// the focus's text kind and mode.
#include "operation.h"
#include "options_fixture.h"

namespace {

std::string label_of(DWORD prompt) {
  const WCHAR* label = qvlpro_GetPromptLabelW(static_cast<int>(prompt));
  if (label == nullptr) return "(no prompt " + std::to_string(prompt) + ")";
  return std::string(label, label + std::char_traits<char16_t>::length(label));
}

std::string narrow(const WCHAR* text) {
  std::string out;
  for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
  return out;
}

// A heap text, freed.
std::string taken(WCHAR* text) {
  std::string out = text != nullptr ? narrow(text) : "(null)";
  DeleteString(&text);
  return out;
}

size_t list_length(const DWORD* list) {
  size_t length = 0;
  while (list != nullptr && list[length] != 0) ++length;
  return length;
}

}  // namespace

TEST(OptionTable, EveryRowIsNamedAndItsValuesHavePrompts) {
  for (const OPTION_INFO& row : option_info) {
    SCOPED_TRACE(row.option_id);
    EXPECT_EQ(0u, label_of(row.name_prompt).rfind("OP_PARAM_", 0));
    EXPECT_EQ(&row, option_info_row(row.option_id));
    for (DWORD value = 0; row.value_prompts != nullptr && value < row.count; ++value)
      EXPECT_EQ(row.value_prompts[value], option_value_name(static_cast<LONG>(value), row.option_id));
  }
  EXPECT_EQ("OP_VALUE_UNDEFINED", label_of(option_value_name(0, OPTION_AUTO_SPEECH)));
}

TEST(OptionTable, UnknownIdsGiveTheUnknownRow) {
  const OPTION_INFO* unknown = option_info_row(2916);
  EXPECT_EQ(&option_info[OPTION_ROWS - 1], unknown);
  EXPECT_EQ("OP_PARAM_UNKNOWN", label_of(unknown->name_prompt));
  EXPECT_EQ("null", label_of(option_value_name(1, 2916)));
  EXPECT_EQ(unknown, option_info_row(0xFFFFFFFF));
}

TEST(OptionTable, ValueNamesByOption) {
  struct Row {
    LONG value;
    DWORD option;
    const char* label;
  } rows[] = {
      {1, OPTION_COLUMNS, "OP_VALUE_OFF_ON1"},
      {0, OPTION_PUNCTUATION, "spell_3"},
      {4, OPTION_PUNCTUATION, "spell_7"},
      {5, OPTION_PUNCTUATION, "null"},
      {-1, OPTION_PUNCTUATION, "null"},
      {0, OPTION_CAPS, "rp_bitsf"},
      {1, OPTION_CAPS, "rp_bitse"},
      {2, OPTION_CAPS, "S_CAPS_BEEPS"},
      {2, OPTION_CHAR_ECHO, "IDC_ECHONONE"},
      {3, OPTION_CHAR_ECHO, "IDC_ECHOBOTH"},
      {0, 1837, "IDC_VERBOSITY_DEFAULT_SYSTEM_SCHEME"},
      {4, 1841, "IDC_VERBOSITY_SCHEME3"},
      {3, 1711, "PARAM_BRL_ROUTING_ACTION3"},
      {0, 1711, "null"},
      {0, 1219, "IDC_SPLIT_LEFT"},
      {1, 1219, "IDC_SPLIT_TOP"},
      {0, OPTION_LANGUAGE, "null"},
      {0, OPTION_VOLUME, "null"},
      {9, OPTION_MODE, "OP_VALUE_MODE9"},
      {10, OPTION_MODE, "null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.option) + " " + std::to_string(row.value));
    EXPECT_EQ(row.label, label_of(option_value_name(row.value, row.option)));
  }
}

TEST(OperationTypeTable, FlagsListsAndRanges) {
  EXPECT_EQ(34u, list_length(operation_type_info[6].allowed));
  EXPECT_EQ(67u, list_length(operation_type_info[7].allowed));
  EXPECT_EQ(operation_type_info[7].allowed, operation_type_info[39].allowed);
  EXPECT_EQ(58u, list_length(operation_type_info[8].allowed));
  EXPECT_EQ(22u, list_length(operation_type_info[9].allowed));
  EXPECT_EQ(17u, list_length(operation_type_info[10].allowed));
  EXPECT_EQ(48u, list_length(operation_type_info[1].allowed));
  // Every option an operation type offers has a row of its own.
  for (DWORD type : {6u, 7u, 8u, 9u, 10u}) {
    for (const DWORD* option = operation_type_info[type].allowed; *option != 0; ++option) {
      SCOPED_TRACE(std::to_string(type) + ": " + std::to_string(*option));
      EXPECT_NE(OPTION_UNKNOWN, option_info_row(*option)->option_id);
    }
  }
  struct Row {
    DWORD type, flags;
    LONG minimum, maximum, default_parameter;
  } rows[] = {
      {0, 0, 0, 0, 0},           {4, 0x1, 0, 11, 0},         {6, 0x24001, 0, 0, 1126},
      {8, 0x24003, 0, 0, 1},     {14, 0x9, 1, 724, 1},       {20, 0x10001, 0, 34, 0},
      {25, 0x10100, 0, 0, 0},    {61, 0x1, 1, 17, 1},        {70, 0x9, 0, 26, 0},
      {74, 0x9, 1, 1030, 1},     {77, 0x40000, 0, 0, 0},     {81, 0x1, 0, 2, 0},
      {82, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const OPERATION_TYPE_INFO* info = operation_type_row(row.type);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(row.flags, info->flags);
    EXPECT_EQ(row.minimum, info->minimum);
    EXPECT_EQ(row.maximum, info->maximum);
    EXPECT_EQ(row.default_parameter, operation_default_parameter(row.type));
  }
  EXPECT_EQ(nullptr, operation_type_row(83));
  EXPECT_EQ("OPERATION_NAME", label_of(operation_type_name_prompt(1)));
  EXPECT_EQ("OPERATION_NAME51", label_of(operation_type_name_prompt(82)));
  EXPECT_EQ(0u, operation_type_name_prompt(0));
}

TEST(OperationTypeTable, ParameterPromptsByType) {
  set_option_links(&recording_option_links);
  struct Row {
    LONG parameter;
    DWORD type;
    const char* label;
  } rows[] = {
      {3, 1, "OP_SCREEN_NAME3"},
      {3, 4, "spell_3"},
      {1124, 7, "OP_PARAM_CHAR_ECHO"},
      {2916, 8, "OP_PARAM_UNKNOWN"},
      {5, 12, "rp_bits5"},
      {10, 14, "ACTION_NAMEa"},
      {2, 33, "SEARCH_DIRECTION_DESC2"},
      {706, 70, "CMD_MAGNIFY_LINEVIEW_DOCUMENT_FOCUS"},
      {999, 70, "null"},
      {5, 74, "CMD_SCRIPT_30"},  // the command row's prompt in the stand-in
      {6, 74, "null"},
      {2, 81, "SMART_PARAM_COMMANDS2"},
      {5, 3, "OP_SCREEN_NAME"},
      {5, 0, "OP_SCREEN_NAME"},
      {5, 82, "OP_SCREEN_NAME"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.type) + " " + std::to_string(row.parameter));
    EXPECT_EQ(row.label, label_of(option_value_prompt(row.parameter, row.type)));
  }
  EXPECT_EQ(4003u, option_value_prompt(3, 51));  // the elements-list kind's prompt
  set_option_links(nullptr);
}

TEST(FocusModes, CodesByKindAndFlags) {
  struct Row {
    DWORD kind, flags, code;
  } rows[] = {
      {0, 0xFF, 0}, {1, 0, 2},    {1, 1, 3},    {1, 2, 4}, {1, 0x10, 7}, {1, 0x11, 8},
      {1, 0x12, 9}, {1, 3, 1},    {1, 0x13, 1}, {1, 0x24, 2}, {2, 0, 6},  {2, 1, 1},
      {2, 2, 5},    {2, 3, 2},    {2, 0x7, 2},  {3, 0, 3},  {7, 1, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + "/" + std::to_string(row.flags));
    EXPECT_EQ(row.code, focus_mode_code(row.kind, row.flags));
  }
  EXPECT_EQ("OP_VALUE_MODE5", label_of(focus_mode_prompt(2, 2)));
  EXPECT_EQ("OP_VALUE_MODE", label_of(focus_mode_code_prompt(0)));
  EXPECT_EQ("null", label_of(focus_mode_prompt(12, 0)));  // no prompt beyond the ten modes
}

TEST(FocusModes, TextKindOfTheFocus) {
  set_option_links(&recording_option_links);
  struct Row {
    const char* name;
    DWORD kind, state_flags;
    int text_focus;
    std::vector<int> chain;
    DWORD text_kind;
  } rows[] = {
      {"document focus", 1, 32, 1, {6}, 3},
      {"virtual focus", 1, 0, 1, {6}, 4},
      {"text focus", 0, 0, 1, {6}, 0},
      {"menu area", 0, 0, 0, {6}, 2},
      {"menu further up", 0, 0, 0, {3, 50, 29}, 2},
      {"label types", 2, 0, 0, {34}, 1},
      {"edit types", 0, 0, 0, {42, 6}, 0},
      {"types 44 and 45", 0, 0, 0, {45, 41}, 1},
      {"no deciding type", 0, 0, 0, {3, 50}, 1},
      {"no chain", 0, 0, 0, {}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CURRENT_FOCUS_VIEW focus = {};
    focus.kind = row.kind;
    focus.state_flags = row.state_flags;
    focus.text_focus = row.text_focus;
    focus.area_types = row.chain.data();
    focus.area_count = static_cast<DWORD>(row.chain.size());
    OptionCalls::focus = &focus;
    EXPECT_EQ(row.text_kind, focus_text_kind());
  }
  OptionCalls::focus = nullptr;
  EXPECT_EQ(1u, focus_text_kind());  // no current situation
  set_option_links(nullptr);
}

// ---- Over operations, with prompts and a synthesiser ----

class OperationOptions : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    operation.op.id = 8;
  }
  Operation& with(DWORD option, DWORD value, DWORD max) {
    operation.op.param = option;
    operation.op.value = value;
    operation.op.max = max;
    return operation;
  }
  Operation operation{nullptr, nullptr};
};

TEST_F(OperationOptions, AVolumeValueIsRescaledToTheParameter) {
  open_synth_with({{{10, 0, 0, 0, ROLE_VOLUME}, {}}}, {5});
  operation_value_in_range(&with(OPTION_VOLUME, 50, 0), nullptr);
  EXPECT_EQ(4u, operation.op.value);
  EXPECT_EQ(9u, operation.op.max);
  LONG fitted = 0;
  operation_value_in_range(&with(OPTION_VOLUME, 50, 100), &fitted);
  EXPECT_EQ(4, fitted);
  EXPECT_EQ(50u, operation.op.value);  // left alone
  EXPECT_EQ(100u, operation.op.max);
  operation_value_in_range(&with(OPTION_VOLUME, 0x7FFFFFFF, 1), &fitted);
  EXPECT_EQ(9, fitted);  // no overflow on the way
}

TEST_F(OperationOptions, ValuesFittedToTheirOptions) {
  struct Row {
    const char* name;
    DWORD option, value, max;
    LONG fitted;
  } rows[] = {
      {"volume without a parameter keeps its maximum", OPTION_VOLUME, 70, 80, 70},
      {"volume above its own maximum", OPTION_VOLUME, 90, 80, 80},
      {"magnifier factor at least 1", OPTION_MAGNIFY_XY, 0, 5, 1},
      {"magnifier factor at most 60", 1215, 75, 0, 60},
      {"listed language", OPTION_LANGUAGE, 103, 0, 103},
      {"no listed language", OPTION_LANGUAGE, 49, 0, 44},
      {"list value beyond the count", OPTION_PUNCTUATION, 5, 0, 0},
      {"negative list value", OPTION_PUNCTUATION, 0xFFFFFFFF, 0, 0},
      {"list value inside", OPTION_CAPS, 2, 0, 2},
      {"neither kind", OPTION_UNKNOWN, 77, 0, 77},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LONG fitted = -1;
    operation_value_in_range(&with(row.option, row.value, row.max), &fitted);
    EXPECT_EQ(row.fitted, fitted);
  }
}

TEST_F(OperationOptions, KindCountListValuesAndLimits) {
  EXPECT_EQ(5u, operation_option_kind(&with(OPTION_VOLUME, 0, 0)));
  EXPECT_EQ(100u, operation_option_count(&operation));
  EXPECT_EQ(3u, operation_option_count(&with(OPTION_CAPS, 0, 0)));
  operation.op.id = 4;  // a type without options
  EXPECT_EQ(0u, operation_option_kind(&operation));
  operation.op.id = 8;
  EXPECT_EQ(44, operation_list_value(&with(OPTION_LANGUAGE, 0, 0), 0));
  EXPECT_EQ(152, operation_list_value(&operation, 52));
  EXPECT_EQ(0, operation_list_value(&operation, 53));
  EXPECT_EQ(7, operation_list_value(&with(OPTION_CAPS, 0, 0), 7));
  EXPECT_EQ(1, operation_option_minimum(&with(1216, 0, 0)));
  EXPECT_EQ(60, operation_option_maximum(&operation));
  EXPECT_EQ(33, operation_option_maximum(&with(OPTION_SPEED, 0, 33)));
  EXPECT_EQ(0, operation_value_offset(&operation));
  open_synth_with({{{20, -5, 0, 0, ROLE_SPEED}, {}}}, {3});
  EXPECT_EQ(-5, operation_value_offset(&operation));
}

TEST_F(OperationOptions, TextsOfParametersAndValues) {
  EXPECT_EQ("", taken(parameter_value_text(1, 4)));
  EXPECT_EQ("", taken(parameter_value_text(32, 2)));
  EXPECT_EQ("spell_2", taken(parameter_value_text(2, 4)));
  EXPECT_EQ("ACTION_TYPE3 ACTION_NAME1c", taken(parameter_value_text(28, 14)));
  EXPECT_EQ("", taken(parameter_value_text(13, 55)));  // action class 13
  EXPECT_EQ("ACTION_TYPE3 ACTION_NAME1c", taken(parameter_value_text(28, 55)));
  operation.op.id = 9;
  EXPECT_EQ("OP_PARAM_CAPS", taken(operation_parameter_text(&operation, OPTION_CAPS)));
  EXPECT_EQ("IDC_ECHOWORDS", taken(option_value_text(1, OPTION_CHAR_ECHO)));
  EXPECT_EQ("Language101", taken(operation_value_text(&with(OPTION_LANGUAGE, 0, 0), 101)));
}
