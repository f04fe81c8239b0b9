// The label matching of a prompt load against a plain search of every remaining line for each
// label (the way the loader matched before its line index): both must give every label the
// same line, on the installed English prompt file, on that file with its lines reversed (every
// label found by wrapping round) and on small files with repeated and near labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "prompt_label_matching.h"
#include "prompt_labels.h"
#include "prompt_lines.h"
#include "testing/build_paths.h"

namespace {

// Each label in number order takes the first untaken line with it, searched from the line
// after the previous label's line, wrapping round.
template <class Char>
std::vector<int> match_by_search(std::vector<PromptLine<Char>> lines) {
  std::vector<int> line_of_label(prompt_label_count, -1);
  int count = static_cast<int>(lines.size());
  int start = 0;
  for (int number = 0; number < prompt_label_count; ++number) {
    for (int visited = 0, i = start; visited < count; ++visited, i = (i + 1) % count) {
      if (lines[i].label == nullptr || !line_has_label(lines[i], prompt_labels[number])) continue;
      line_of_label[number] = i;
      lines[i].label = nullptr;
      start = (i + 1) % count;
      break;
    }
  }
  return line_of_label;
}

template <class Char>
std::vector<PromptLine<Char>> prompt_lines_of(const std::basic_string<Char>& text) {
  const Char* end = text.data() + text.size();
  std::vector<PromptLine<Char>> lines(
      find_prompt_lines(text.data(), end, static_cast<PromptLine<Char>*>(nullptr)));
  find_prompt_lines(text.data(), end, lines.data());
  return lines;
}

// The labels' lines by both ways; also checks that the file gave prompt lines.
template <class Char>
void expect_same_lines(const std::basic_string<Char>& text, size_t least_lines) {
  std::vector<PromptLine<Char>> lines = prompt_lines_of(text);
  ASSERT_GE(lines.size(), least_lines);
  std::vector<int> indexed(prompt_label_count, -2);
  ASSERT_TRUE(match_prompt_labels(lines.data(), static_cast<int>(lines.size()), indexed.data()));
  std::vector<int> searched = match_by_search(lines);
  for (int number = 0; number < prompt_label_count; ++number)
    EXPECT_EQ(indexed[number], searched[number]) << "label " << number;
}

std::string installed_english_prompts() {
  std::ifstream file(std::filesystem::path(PHONE_BIN_DIR) / "install_data/Language/PRO00044.INI",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The file's lines in the opposite order, each with its line break.
std::string reversed_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  std::reverse(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

std::u16string widened(const std::string& text) {
  std::u16string wide;
  for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

TEST(PromptLabelMatching, TheInstalledEnglishFileMatchesAsTheLineSearchDid) {
  std::string text = installed_english_prompts();
  {
    SCOPED_TRACE("in file order, 8-bit");
    expect_same_lines(text, 1000);
  }
  {
    SCOPED_TRACE("in file order, UTF-16");
    expect_same_lines(widened(text), 1000);
  }
  {
    SCOPED_TRACE("lines reversed");
    expect_same_lines(reversed_lines(text), 1000);
  }
}

TEST(PromptLabelMatching, RepeatedNearAndMalformedLabelsMatchAsTheLineSearchDid) {
  struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"a label twice, before and after the search position",
       "SYSTEM_VOLUME_PERCENT = a\r\nSYSTEM_BACKUP_BATTERY_PERCENT = b\r\n"
       "SYSTEM_BATTERY_PERCENT = c\r\nSYSTEM_BACKUP_BATTERY_PERCENT = d\r\n"
       "SYSTEM_VOLUME_PERCENT = e\r\n"},
      {"a label three times, wrapping round",
       "SYSTEM_BATTERY_PERCENT = a\nAREA_TYPE = b\nSYSTEM_BATTERY_PERCENT = c\n"
       "AREA_TYPE = d\nSYSTEM_BATTERY_PERCENT = e\n"},
      {"labels that begin other labels, and unknown labels",
       "AREA_TYPE3c = a\nAREA_TYPE3 = b\nAREA_TYPE = c\nAREA_TYP = d\nNOT_A_LABEL = e\n"},
      {"blanks and markers around the equals sign",
       "AREA_TYPE= a\nAREA_TYPE  = b\n AREA_TYPE = c\nAREA_TYPE =A=x=S=y\n = z\n"
       "AREA_TYPE1 =S=\nAREA_TYPE2 =A=only a\n;AREA_TYPE3 = comment\n"},
      {"equals signs in values and a semicolon after the equals sign",
       "AREA_TYPE = a = b\nAREA_TYPE4 = ;x=y\nAREA_TYPE5 == z\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    expect_same_lines(std::string(row.text), 1);
  }
}

// The loader collects the lines in one pass, its array grown as it fills: the same lines as the
// counted search, on the installed file and on files of many short lines (the array grown
// several times), in both widths.
template <class Char>
void expect_collected_as_found(const std::basic_string<Char>& text) {
  std::vector<PromptLine<Char>> found = prompt_lines_of(text);
  PromptLine<Char>* collected = nullptr;
  int count = collect_prompt_lines(text.data(), text.data() + text.size(), &collected);
  ASSERT_EQ(count, static_cast<int>(found.size()));
  ASSERT_EQ(collected == nullptr, found.empty());
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(collected[i].label, found[i].label) << "line " << i;
    EXPECT_EQ(collected[i].value, found[i].value) << "line " << i;
    EXPECT_EQ(collected[i].value_end, found[i].value_end) << "line " << i;
  }
  delete[] collected;
}

TEST(PromptLabelMatching, LinesCollectedInOnePassAreTheLinesFound) {
  std::string short_lines;
  for (int i = 0; i < 500; ++i) short_lines += i % 7 == 0 ? ";c\n" : "A =" + std::to_string(i) + "\r\n";
  const std::string cases[] = {installed_english_prompts(), short_lines, "", "no line break = x",
                               "; only a comment\n"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    expect_collected_as_found(text);
    expect_collected_as_found(widened(text));
  }
}

}  // namespace
