#include <gtest/gtest.h>

#include <set>
#include <string>

#include "prompt_labels.h"
#include "qvl_pro_s.h"

namespace {

TEST(PromptLabels, NameEveryNumberOfTheFamilies) {
  struct {
    int number;
    const char16_t* label;
  } cases[] = {
      {0, u"SYSTEM_BATTERY_PERCENT"},
      {51, u"beeps_caps_status_"},
      {54, u"beeps_caps_status_3"},
      {1060, u"silence"},
      {1400, u"cont_end_doc1"},
      {1402, u"cont_end_doc3"},
      {3300, u"CMD_SMART_PARAM_0"},
      {3309, u"CMD_SMART_PARAM_9"},
      {3548, u"AREA_TYPE"},
      {3557, u"AREA_TYPE9"},
      {3558, u"AREA_TYPEa"},
      {3563, u"AREA_TYPEf"},
      {3564, u"AREA_TYPE10"},
      {3608, u"AREA_TYPE3c"},
      {3768, u"AREA_SPEAK"},
      {5745, u"S_MENU_NAME"},
      {6126, u"SMART_PARAM_COMMANDS2"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.number);
    ASSERT_NE(qvlpro_GetPromptLabelW(row.number), nullptr);
    EXPECT_EQ(std::u16string(qvlpro_GetPromptLabelW(row.number)), row.label);
  }
}

TEST(PromptLabels, AreUniqueWordsOneForEachPrompt) {
  ASSERT_EQ(prompt_label_count, 6127);
  std::set<std::u16string> seen;
  for (int number = 0; number < prompt_label_count; ++number) {
    std::u16string label = prompt_labels[number];
    SCOPED_TRACE(number);
    EXPECT_FALSE(label.empty());
    for (char16_t c : label) {
      EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                  c == u'_');
    }
    EXPECT_TRUE(seen.insert(label).second) << "repeated";
  }
}

TEST(PromptLabels, NumbersOutsideTheTableHaveNoLabel) {
  EXPECT_EQ(qvlpro_GetPromptLabelW(-1), nullptr);
  EXPECT_EQ(qvlpro_GetPromptLabelW(6127), nullptr);
}

}  // namespace
