// The engine's exported functions: each checks its handles at the edge and hands over to the
// instance.
#include "engine_call.h"
#include "languages.h"
#include "synthesizer.h"

#include <host/device_root.h>
#include <outside_speech_engine.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace eci;

namespace {

void copy_text(const std::string& text, char* buffer, size_t size) {
  if (buffer == nullptr) return;
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::string describe(EciHandle handle) { return instance_argument(handle); }

template <typename... Arguments>
std::string list(const Arguments&... arguments) {
  return argument_list({arguments...});
}

std::string number(int value) { return std::to_string(value); }

// The dictionary of an instance's call, or null (the instance notes the failure).
Dictionary* dictionary_of(EngineInstance* instance, EciDictHandle handle, int volume,
                          const char* function) {
  Dictionary* dictionary = instance->find_dictionary(handle);
  if (dictionary == nullptr || volume != 0)
    instance->fail(eci_status_parameter, std::string(function) + ": no such dictionary");
  return volume == 0 ? dictionary : nullptr;
}

// A device path given as 8-bit text in the platform's code page, as a Linux path.
bool linux_path_of(const char* device_path, std::string& linux_path) {
  if (device_path == nullptr) return false;
  int length = MultiByteToWideChar(CP_ACP, 0, device_path, -1, nullptr, 0);
  if (length <= 0) return false;
  std::u16string wide(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, device_path, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return host::resolve_device_path(wide, linux_path);
}

using EntrySearch = int (Dictionary::*)(const char**, const char**);

// eciDictFindFirst and eciDictFindNext.
int find_entry(const char* function, EciHandle handle, EciDictHandle dictionary, int volume,
               const char** key, const char** translation, EntrySearch search) {
  EngineCall call(function, [&] {
    return list(describe(handle), dictionary_argument(handle, dictionary), number(volume),
                pointer_argument(key, "key"), pointer_argument(translation, "translation"));
  });
  EngineInstance* instance = call.instance(handle);
  if (instance == nullptr) return eci_dict_invalid;
  Dictionary* searching = dictionary_of(instance, dictionary, volume, function);
  return searching != nullptr ? (searching->*search)(key, translation) : eci_dict_invalid;
}

enum class FileUse { load, save };

// eciLoadDict and eciSaveDict. A dictionary whose file cannot be read is left empty.
int use_dictionary_file(const char* function, EciHandle handle, EciDictHandle dictionary,
                        int volume, const char* path, FileUse use) {
  EngineCall call(function, [&] {
    return list(describe(handle), dictionary_argument(handle, dictionary), number(volume),
                text_argument(path));
  });
  EngineInstance* instance = call.instance(handle);
  if (instance == nullptr) return eci_dict_invalid;
  Dictionary* used = dictionary_of(instance, dictionary, volume, function);
  if (used == nullptr) return eci_dict_invalid;
  std::string linux_path;
  int result = eci_dict_file_error;
  if (linux_path_of(path, linux_path))
    result = use == FileUse::load ? used->load(linux_path) : used->save(linux_path);
  else if (use == FileUse::load)
    *used = Dictionary();
  if (result == eci_dict_file_error)
    instance->fail(eci_status_file, std::string(function) + ": cannot use the file " +
                                        (path != nullptr ? path : "(none)"));
  return result;
}

}  // namespace

extern "C" {

EciHandle eciNew(void) {
  EngineCall call("eciNew", [] { return std::string(); });
  return call.forced_failure() ? nullptr : add_instance();
}

EciHandle eciDelete(EciHandle handle) {
  EngineCall call("eciDelete", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  if (instance == nullptr) return handle;
  if (instance->delivering()) {
    instance->fail(eci_status_parameter, "eciDelete: the instance is reporting to its callback");
    return handle;
  }
  remove_instance(handle);
  return nullptr;
}

void eciVersion(char* buffer) {
  EngineCall call("eciVersion", [&] { return pointer_argument(buffer, "buffer"); });
  if (!call.forced_failure())
    copy_text("espeak-ng " + synthesizer_version(), buffer, eci_version_size);
}

int eciProgStatus(EciHandle handle) {
  EngineCall call("eciProgStatus", [&] { return describe(handle); });
  EngineInstance* instance = find_instance(handle);
  return instance != nullptr ? instance->status() : eci_status_parameter;
}

void eciErrorMessage(EciHandle handle, char* buffer) {
  EngineCall call("eciErrorMessage",
                  [&] { return list(describe(handle), pointer_argument(buffer, "buffer")); });
  EngineInstance* instance = find_instance(handle);
  copy_text(instance != nullptr ? instance->error_message() : "not an engine instance", buffer,
            eci_error_message_size);
}

void eciClearErrors(EciHandle handle) {
  EngineCall call("eciClearErrors", [&] { return describe(handle); });
  if (EngineInstance* instance = find_instance(handle)) instance->clear_errors();
}

int eciSpeakText(const char* text, int annotations) {
  EngineCall call("eciSpeakText", [&] { return list(text_argument(text), number(annotations)); });
  if (call.forced_failure() || text == nullptr) return 0;
  EngineInstance speaker(0);
  speaker.set_param(eci_param_input_type, annotations != 0 ? 1 : 0);
  if (!speaker.add_text(text) || !speaker.synthesize()) return 0;
  speaker.play_all_now();
  return 1;
}

int eciGetParam(EciHandle handle, int parameter) {
  EngineCall call("eciGetParam", [&] { return list(describe(handle), number(parameter)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->get_param(parameter) : -1;
}

int eciSetParam(EciHandle handle, int parameter, int value) {
  EngineCall call("eciSetParam",
                  [&] { return list(describe(handle), number(parameter), number(value)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->set_param(parameter, value) : -1;
}

int eciCopyVoice(EciHandle handle, int from, int to) {
  EngineCall call("eciCopyVoice", [&] { return list(describe(handle), number(from), number(to)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->copy_voice(from, to) : 0;
}

int eciGetVoiceParam(EciHandle handle, int voice, int parameter) {
  EngineCall call("eciGetVoiceParam",
                  [&] { return list(describe(handle), number(voice), number(parameter)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->get_voice_param(voice, parameter) : -1;
}

int eciSetVoiceParam(EciHandle handle, int voice, int parameter, int value) {
  EngineCall call("eciSetVoiceParam", [&] {
    return list(describe(handle), number(voice), number(parameter), number(value));
  });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->set_voice_param(voice, parameter, value) : -1;
}

int eciAddText(EciHandle handle, const char* text) {
  EngineCall call("eciAddText", [&] { return list(describe(handle), text_argument(text)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->add_text(text) : 0;
}

int eciInsertIndex(EciHandle handle, int mark) {
  EngineCall call("eciInsertIndex", [&] { return list(describe(handle), number(mark)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->insert_index(mark) : 0;
}

int eciSynthesize(EciHandle handle) {
  EngineCall call("eciSynthesize", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->synthesize() : 0;
}

int eciStop(EciHandle handle) {
  EngineCall call("eciStop", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->stop() : 0;
}

int eciSpeaking(EciHandle handle) {
  EngineCall call("eciSpeaking", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->speaking() : 0;
}

void eciRegisterCallback(EciHandle handle, EciCallback callback, void* context) {
  EngineCall call("eciRegisterCallback", [&] {
    return list(describe(handle), pointer_argument(reinterpret_cast<void*>(callback), "callback"),
                pointer_argument(context, "context"));
  });
  if (EngineInstance* instance = call.instance(handle))
    instance->register_callback(callback, context);
}

int eciGetAvailableLanguages(int* languages, int capacity) {
  EngineCall call("eciGetAvailableLanguages",
                  [&] { return list(pointer_argument(languages, "array"), number(capacity)); });
  if (call.forced_failure()) return 0;
  std::vector<int> codes = offered_language_codes();
  if (languages != nullptr)
    std::copy_n(codes.begin(), std::min<size_t>(codes.size(), std::max(capacity, 0)), languages);
  return static_cast<int>(codes.size());
}

EciDictHandle eciNewDict(EciHandle handle) {
  EngineCall call("eciNewDict", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->new_dictionary() : nullptr;
}

EciDictHandle eciGetDict(EciHandle handle) {
  EngineCall call("eciGetDict", [&] { return describe(handle); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->current_dictionary() : nullptr;
}

int eciSetDict(EciHandle handle, EciDictHandle dictionary) {
  EngineCall call("eciSetDict",
                  [&] { return list(describe(handle), dictionary_argument(handle, dictionary)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->set_current_dictionary(dictionary) : eci_dict_invalid;
}

int eciDeleteDict(EciHandle handle, EciDictHandle dictionary) {
  EngineCall call("eciDeleteDict",
                  [&] { return list(describe(handle), dictionary_argument(handle, dictionary)); });
  EngineInstance* instance = call.instance(handle);
  return instance != nullptr ? instance->delete_dictionary(dictionary) : eci_dict_invalid;
}

int eciLoadDict(EciHandle handle, EciDictHandle dictionary, int volume, const char* path) {
  return use_dictionary_file("eciLoadDict", handle, dictionary, volume, path, FileUse::load);
}

int eciSaveDict(EciHandle handle, EciDictHandle dictionary, int volume, const char* path) {
  return use_dictionary_file("eciSaveDict", handle, dictionary, volume, path, FileUse::save);
}

int eciUpdateDict(EciHandle handle, EciDictHandle dictionary, int volume, const char* key,
                  const char* translation) {
  EngineCall call("eciUpdateDict", [&] {
    return list(describe(handle), dictionary_argument(handle, dictionary), number(volume),
                text_argument(key), text_argument(translation));
  });
  EngineInstance* instance = call.instance(handle);
  if (instance == nullptr) return eci_dict_invalid;
  Dictionary* updating = dictionary_of(instance, dictionary, volume, "eciUpdateDict");
  if (updating == nullptr) return eci_dict_invalid;
  int result = updating->update(key, translation);
  if (result == eci_dict_invalid)
    instance->fail(eci_status_parameter, "eciUpdateDict: the key or translation cannot be kept");
  return result;
}

int eciDictFindFirst(EciHandle handle, EciDictHandle dictionary, int volume, const char** key,
                     const char** translation) {
  return find_entry("eciDictFindFirst", handle, dictionary, volume, key, translation,
                    &Dictionary::find_first);
}

int eciDictFindNext(EciHandle handle, EciDictHandle dictionary, int volume, const char** key,
                    const char** translation) {
  return find_entry("eciDictFindNext", handle, dictionary, volume, key, translation,
                    &Dictionary::find_next);
}

}  // extern "C"
