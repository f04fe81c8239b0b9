#include "installed_phone.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string_view>

#include <windows.h>

#include <host/speech_transcript.h>

#include "boot.h"
#include "gwes/internal/messaging.h"
#include "device_image.h"
#include "instruction_marks.h"
#include "player.h"
#include "scenario.h"
#include "testing/build_paths.h"

std::string boot_installed_phone(const host::testing::TemporaryDeviceRoot& root,
                                 const std::function<void(const std::string&)>& log) {
  // The run command's device root: a copy of data/ (the device root's folder is made afresh).
  std::string problem =
      phone::make_device_root((std::filesystem::path(PHONE_SOURCE_DIR) / "data").string(), root.path().string());
  if (problem.empty()) problem = phone::install_programs(host::testing::built_binaries().string());
  if (problem.empty()) problem = phone::boot(log).problem;
  if (problem.empty()) problem = phone::start_speech_server(log).problem;
  return problem;
}

std::string spoken_until_quiet(const std::function<size_t()>& audio_buffers) {
  std::string all;
  for (int step = 0; step < 40; ++step) {
    size_t played = audio_buffers();
    Sleep(200);
    std::string more;
    for (const host::TranscriptLine& line : host::take_transcript()) more += line.text + " / ";
    if (more.empty() && !all.empty() && played == audio_buffers()) break;
    all += more;
  }
  return all;
}

bool play_line(phone::Player& player, const std::string& line) {
  phone::Scenario scenario = phone::parse_scenario(line + "\n");
  return scenario.error.empty() && player.play(scenario);
}

CodeRange code_of(const char* library) {
  struct Search {
    const char* library;
    CodeRange range;
  } search{library, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        if (!std::string_view(info->dlpi_name).ends_with(wanted->library)) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
          uintptr_t low = info->dlpi_addr + segment.p_vaddr;
          uintptr_t high = low + segment.p_memsz;
          if (wanted->range.low == 0 || low < wanted->range.low) wanted->range.low = low;
          if (high > wanted->range.high) wanted->range.high = high;
        }
        return 1;
      },
      &search);
  return search.range;
}

bool count_the_system_only(const char* program) {
  CodeRange painter = code_of(program);
  CodeRange engine = code_of("eci.dll");
  CodeRange interceptor = code_of("QvlwmvidV2.dll");
  if (painter.low == 0 || engine.low == 0 || interceptor.low == 0) return false;
  leave_out_threads_running(painter.low, painter.high);
  leave_out_threads_running(engine.low, engine.high);
  count_code_on_every_thread(interceptor.low, interceptor.high);
  return true;
}

bool count_the_system_whole(const char* program) {
  CodeRange painter = code_of(program);
  CodeRange engine = code_of("eci.dll");
  CodeRange interceptor = code_of("QvlwmvidV2.dll");
  CodeRange display = code_of("host_display.dll");
  if (painter.low == 0 || engine.low == 0 || interceptor.low == 0 || display.low == 0) return false;
  leave_out_threads_running(painter.low, painter.high);
  leave_out_threads_running(engine.low, engine.high);
  leave_out_calls_beneath(display.low, display.high);
  leave_out_calls_beneath(engine.low, engine.high);
  count_calls_whole(interceptor.low, interceptor.high);
  auto sent = reinterpret_cast<uintptr_t>(&host::gwes::run_one_sent);
  count_calls_whole(sent, sent + 1);
  return true;
}
