// The driver's device: it makes the synthesiser unit over the engine and carries out the
// unit's queued commands with one engine call each.
#include "fluvane_device.h"

#include "debug_print.h"
#include "dictionary_editor.h"
#include "engine_letters.h"

#include <stdlib.h>

#include <algorithm>

#include <new>

namespace {

constexpr int parameter_count = 9;
constexpr int voice_count = 8;
constexpr DWORD description_flags = 2348;
constexpr int language_parameter = 8;

struct VoiceParameterRow {
  const WCHAR* name;
  BYTE kind;
  DWORD count;
  WORD role;
  int engine_voice_parameter;
};

// The eight voice parameters before the language list.
constexpr VoiceParameterRow voice_parameters[] = {
    {u"Volume", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_VOLUME, 7},
    {u"Speed", PARAMETER_VOICE | PARAMETER_RANGE, 251, ROLE_SPEED, 6},
    {u"Pitch", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_PITCH, 2},
    {u"Prosody", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_PROSODY, 3},
    {u"Roughness", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_NONE, 4},
    {u"Breathiness", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_NONE, 5},
    {u"Head size", PARAMETER_VOICE | PARAMETER_RANGE, 101, ROLE_NONE, 1},
    {u"Gender", PARAMETER_VOICE | PARAMETER_CHOICES, 2, ROLE_NONE, 0},
};
static_assert(sizeof(voice_parameters) / sizeof(voice_parameters[0]) == language_parameter);

// The 8-bit form of a dictionary file's path: "<driver folder>\dict<number>.txt".
void dictionary_path(const WCHAR* folder, DWORD language, char* path) {
  WCHAR wide[MAX_PATH];
  _snwprintf(wide, MAX_PATH - 1, u"%s\\dict%05d.txt", folder, language);
  wide[MAX_PATH - 1] = 0;
  WideCharToMultiByte(CP_ACP, 0, wide, -1, path, MAX_PATH, nullptr, nullptr);
  path[MAX_PATH - 1] = 0;
}

BOOL file_has_content(const WCHAR* folder, DWORD language) {
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH - 1, u"%s\\dict%05d.txt", folder, language);
  path[MAX_PATH - 1] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && (found.nFileSizeLow != 0 || found.nFileSizeHigh != 0);
}

}  // namespace

void fluvane_dictionary_path(DWORD language, char* path) {
  dictionary_path(driver_device->module_folder(), language, path);
}

FluvaneDevice::FluvaneDevice() : DriverDevice(u"Fluvane", 1) {
  engine_ = new (std::nothrow) EciEngine(this, &sample_rate_);
  if (engine_ != nullptr) add_port(engine_);
}

FluvaneDevice::~FluvaneDevice() { CloseDown(); }

void FluvaneDevice::AfterInitialise() {
  DWORD opened_with = sample_rate_;
  read_registry_value(u"Sample Rate", &sample_rate_);
  if (engine_ == nullptr) return;
  // The ports open before the settings are read: a stored rate other than the one the engine
  // started with is given to it now.
  if (sample_rate_ != opened_with && engine_->is_ready())
    engine_->functions().eciSetParam(engine_->instance(), eci_param_sample_rate, static_cast<int>(sample_rate_));
  // A second initialisation keeps the unit it made before rather than making another.
  if (synthesiser(0) == nullptr && engine_->Probe(0)) CreateUnit(0, engine_);
}

void FluvaneDevice::load_dictionaries(const int* codes, int count) {
  const EciFunctions& eci = engine_->functions();
  EciHandle instance = engine_->instance();
  for (int i = 0; i < count; ++i) {
    DWORD language = engine_code_to_language(codes[i]);
    if (!file_has_content(module_folder(), language)) continue;
    eci.eciSetParam(instance, eci_param_language, codes[i]);
    EciDictHandle dictionary = eci.eciNewDict(instance);
    if (dictionary == nullptr) continue;
    eci.eciSetDict(instance, dictionary);
    char path[MAX_PATH];
    dictionary_path(module_folder(), language, path);
    eci.eciLoadDict(instance, dictionary, 0, path);
  }
}

void FluvaneDevice::CreateUnit(int slot, DevicePort* port) {
  auto* engine = static_cast<EciEngine*>(port);
  if (engine == nullptr || !engine->is_ready()) return;
  auto* unit = new (std::nothrow) SynthContext(this, engine, slot, u"Fvn", u"Fluvane", "Fluvane", parameter_count,
                                               description_flags, voice_count);
  if (unit == nullptr) return;
  const EciFunctions& eci = engine->functions();
  int count = eci.eciGetAvailableLanguages(nullptr, 0);
  int* codes = count > 0 ? static_cast<int*>(calloc(count, sizeof(int))) : nullptr;
  DWORD* numbers = count > 0 ? static_cast<DWORD*>(calloc(count, sizeof(DWORD))) : nullptr;
  // The engine looks at its voices on each call: the second answer may differ from the first,
  // and only what fits the array is taken.
  if (codes != nullptr) count = std::min(count, eci.eciGetAvailableLanguages(codes, count));
  if (unit->construction_failed() || codes == nullptr || numbers == nullptr || count <= 0) {
    if (count <= 0) zym_debug_print(u"Fluvane: the engine offers no language: no unit\n");
    free(codes);
    free(numbers);
    delete unit;
    return;
  }
  int default_code = codes[0];
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    DWORD number = engine_code_to_language(codes[i]);
    if (number == DEFAULT_SPEECH_LANGUAGE) default_code = codes[i];
    BOOL known = FALSE;
    for (int d = 0; d < distinct; ++d) known = known || numbers[d] == number;
    if (!known) numbers[distinct++] = number;
  }
  for (int p = 0; p < language_parameter; ++p) {
    const VoiceParameterRow& row = voice_parameters[p];
    unit->define_parameter(p, row.name, row.kind, row.count, 0, row.role);
  }
  unit->define_parameter(language_parameter, u"Language", PARAMETER_VOICE | PARAMETER_LANGUAGES,
                         static_cast<DWORD>(distinct), 0, ROLE_LANGUAGE);
  for (int d = 0; d < distinct; ++d) unit->set_choice_value(language_parameter, d, static_cast<LONG>(numbers[d]));
  load_dictionaries(codes, count);
  engine->CheckSettingResult(u"eciSetParam", eci.eciSetParam(engine->instance(), eci_param_language, default_code));
  code_page_ = speech_code_page(engine_code_to_language(default_code));
  for (int v = 0; v < voice_count; ++v)
    for (int p = 0; p < language_parameter; ++p)
      unit->set_voice_value(v, p, eci.eciGetVoiceParam(engine->instance(), v + 1, voice_parameters[p].engine_voice_parameter));
  free(codes);
  free(numbers);
  AddUnit(slot, unit, nullptr);
}

// A language the engine refuses (it says why, naming the voice it lacks) leaves the engine
// speaking the one before, so the texts keep that language's code page.
BOOL FluvaneDevice::set_language(int language) {
  int result = engine_->CheckSettingResult(
      u"eciSetParam", engine_->functions().eciSetParam(engine_->instance(), eci_param_language,
                                                       language_to_engine_code(static_cast<DWORD>(language))));
  if (result < 0) return FALSE;
  code_page_ = speech_code_page(static_cast<DWORD>(language));
  return TRUE;
}

BOOL FluvaneDevice::process_command(SynthContext& unit, const QueuedCommand& command) {
  const EciFunctions& eci = engine_->functions();
  EciHandle instance = engine_->instance();
  switch (command.kind) {
    case COMMAND_TEXT: {
      char* text = engine_text(command.text, code_page_);
      if (text == nullptr) return FALSE;
      BOOL added = engine_->CheckEngineResult(u"eciAddText", eci.eciAddText(instance, text)) != 0;
      free(text);
      return added;
    }
    case COMMAND_PARAMETER:
      if (command.first >= 0 && command.first < language_parameter)
        return eci.eciSetVoiceParam(instance, 0, voice_parameters[command.first].engine_voice_parameter,
                                    command.second) >= 0;
      if (command.first == language_parameter) return set_language(command.second);
      return TRUE;
    case COMMAND_MODE: {
      int text_mode = 0;
      if (command.first & MODE_SPELLING) text_mode = (command.first & MODE_SPELLING_REFINED) ? 3 : 2;
      return eci.eciSetParam(instance, eci_param_text_mode, text_mode) >= 0;
    }
    case COMMAND_INDEX_MARK:
      return engine_->CheckEngineResult(u"eciInsertIndex", eci.eciInsertIndex(instance, command.first)) != 0;
    case COMMAND_SYNTHESIZE:
      unit.set_speaking(TRUE);
      return engine_->CheckEngineResult(u"eciSynthesize", eci.eciSynthesize(instance)) != 0;
    case COMMAND_STOP:
      unit.set_speaking(FALSE);
      return engine_->CheckEngineResult(u"eciStop", eci.eciStop(instance)) != 0;
    default:
      return TRUE;
  }
}

BOOL FluvaneDevice::ProcessQueueItem(SynthesiserUnit* unit) {
  auto* context = static_cast<SynthContext*>(unit);
  if (context == nullptr || engine_ == nullptr || !engine_->is_ready()) return FALSE;
  context->set_speaking(engine_->functions().eciSpeaking(engine_->instance()) != 0);
  context->set_last_index_mark(engine_->last_index_mark());
  const QueuedCommand* command = context->front_command();
  if (command == nullptr) return FALSE;
  return process_command(*context, *command);
}

void FluvaneDevice::set_up_configuration(HWND window) {
  HWND list = GetDlgItem(window, IDC_SAMPLE_RATE);
  if (list != nullptr) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"8kHz"));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"11kHz"));
    SendMessageW(list, LB_SETCURSEL, sample_rate_, 0);
  }
  if (HWND button = GetDlgItem(window, IDC_DICTIONARY_EDITOR))
    EnableWindow(button, engine_ != nullptr && engine_->is_ready());
}

void FluvaneDevice::accept_configuration(HWND window) {
  HWND list = GetDlgItem(window, IDC_SAMPLE_RATE);
  if (list == nullptr) return;
  LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (selected < 0 || static_cast<DWORD>(selected) == sample_rate_) return;
  sample_rate_ = static_cast<DWORD>(selected);
  write_registry_value(u"Sample Rate", sample_rate_);
  if (dialog_result() != 1) set_dialog_result(2);
}

INT_PTR FluvaneDevice::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) set_up_configuration(window);
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) accept_configuration(window);
  if (message == WM_COMMAND && LOWORD(wparam) == IDC_DICTIONARY_EDITOR && engine_ != nullptr && engine_->is_ready())
    RunDictionaryEditor(engine_, static_cast<SynthContext*>(synthesiser(0)), window);
  return DriverDevice::DialogProc(window, message, wparam, lparam);
}
