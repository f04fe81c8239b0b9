// The loader: LoadLibraryW and friends over dlopen, with attach counts per simulated process.
#include "kernel/internal/call_trace.h"
#include "kernel/internal/modules.h"
#include "kernel/internal/module_imports.h"
#include "kernel/internal/process_image.h"

#include <host/device_root.h>
#include <host/loader_switches.h>
#include <host/module_ordinals.h>
#include <host/module_resources.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>

namespace host {
namespace {

struct Module {
  void* library = nullptr;  // dlopen handle
  ModuleInfo info{};
  const HOST_MODULE_ORDINAL* ordinals = nullptr;
  HOST_DLLMAIN dll_main = nullptr;
  bool thread_calls_disabled = false;   // DisableThreadLibraryCalls
  HOST_MODULE_RESOURCES_FUNCTION resources = nullptr;
  std::vector<HMODULE> linked;          // deliverables this one links, attached before it
  std::map<DWORD, int> attach_counts;   // per process id
  std::vector<DWORD> attach_order;      // process ids in attach order, for the snapshot
  LoadedFile file{};                    // the file it was last loaded from
  LoadedFile mapped{};                  // the file whose bytes the host maps (the first one)
  std::string loaded_name;              // the dynamic loader's name for it
  // Processes that attached it, or were started to run it as their program: it leaves memory
  // only once each of them has ended or let it go (FreeLibrary) with no thread of the module
  // left running in it.
  std::vector<ProcessRef> users;
  // Opened for a load that has not attached it yet (a program before its process runs):
  // kept in memory meanwhile.
  bool awaiting_attach = false;
  // Its resources are being read (the shell takes a program's icon): kept in memory meanwhile.
  int resource_reads = 0;
  // A process that used it ended with a thread that never stopped: it stays in memory for good.
  bool kept_for_good = false;
  bool attached_once = false;  // some process attached it since it came into memory
  // Its detach code (or that of a module it links) runs: a load made meanwhile must not unmap
  // the code that is running.
  int detaching = 0;
};

// The loader's lock: recursive, held across DllMain's process calls (which may load libraries
// themselves). It waits through the kernel, so the virtual clock sees a thread blocked on it:
// an unload that waits with a time-out for a thread that needs the lock times out, as on the
// platform, instead of stopping virtual time for good.
class LoaderLock : public KernelObject {
 public:
  const char* kind() const override { return "loader lock"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread& thread) const override { return owner_ == nullptr || owner_ == &thread; }
  DWORD acquire(Thread& thread) override {
    owner_ = &thread;
    ++recursion_;
    return 0;
  }
  // A thread ended while it waited may have been given the lock as it woke: it leaves
  // without it, so that the lock is not kept by a thread that is gone.
  void lock() {
    Thread& self = Thread::current();
    int held_before = holds_of(self);
    KernelObject* objects[] = {this};
    try {
      wait_for_objects(objects, false, INFINITE);
    } catch (const ThreadExitRequest&) {
      if (holds_of(self) > held_before) unlock();
      throw;
    }
  }
  void unlock() {
    KernelGuard guard(kernel_lock());
    if (--recursion_ > 0) return;
    owner_ = nullptr;
    wake_waiters();
  }

 private:
  int holds_of(const Thread& thread) {
    KernelGuard guard(kernel_lock());
    return owner_ == &thread ? recursion_ : 0;
  }

  Thread* owner_ = nullptr;
  int recursion_ = 0;
};

LoaderLock& loader_lock() {
  static auto* lock = new LoaderLock;
  return *lock;
}

std::map<HMODULE, Module>& modules() {
  static auto* map = new std::map<HMODULE, Module>;
  return *map;
}

// Files of modules attached to some process, with the number of such modules. A leaf lock of
// its own: the file calls ask while holding theirs, and DllMains under the loader's lock may
// call them.
std::mutex& loaded_files_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<LoadedFile, int>& loaded_files() {
  static auto* map = new std::map<LoadedFile, int>;
  return *map;
}

// Files the host keeps mapped as modules, attached or not: their bytes are code it may run
// again until the module leaves memory.
std::set<LoadedFile>& mapped_files() {
  static auto* set = new std::set<LoadedFile>;
  return *set;
}

void mark_file_mapped(const Module& module) {
  if (module.mapped.inode == 0) return;
  std::lock_guard guard(loaded_files_lock());
  mapped_files().insert(module.mapped);
}

// Counts the module's file while some process has it attached.
void mark_file_loaded(const Module& module, bool loaded) {
  if (module.file.inode == 0) return;
  std::lock_guard guard(loaded_files_lock());
  int& count = loaded_files()[module.file];
  count += loaded ? 1 : -1;
  if (count <= 0) loaded_files().erase(module.file);
}

LoadedFile file_of(const char* linux_path) {
  struct stat64 info{};
  if (linux_path == nullptr || stat64(linux_path, &info) != 0) return {};
  return {info.st_dev, info.st_ino};
}

// The dynamic loader gives an object already loaded under its name again, so a module may be
// loaded later from another file (another device root): that file is the one it holds.
void rebind_file(Module& module, const std::string& linux_path) {
  LoadedFile file = file_of(linux_path.c_str());
  if (file == module.file) return;
  bool attached = !module.attach_counts.empty();
  if (attached) mark_file_loaded(module, false);
  module.file = file;
  if (attached) mark_file_loaded(module, true);
}

LoadedFile file_of(void* library) {
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return {};
  return file_of(map->l_name);
}

// Load order per process, for the module snapshot.
std::map<DWORD, std::vector<HMODULE>>& load_order() {
  static auto* map = new std::map<DWORD, std::vector<HMODULE>>;
  return *map;
}

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool same_name(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

std::u16string file_name_of(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

struct ArmedLoadFailure {
  std::u16string file_name;  // empty: none armed
  DWORD error = 0;
};

ArmedLoadFailure& armed_load_failure() {  // loader lock held
  static auto* armed = new ArmedLoadFailure;
  return *armed;
}

// Loader lock held: true, with the armed error set, when this load must fail.
bool take_armed_load_failure(const std::u16string& name) {
  ArmedLoadFailure& armed = armed_load_failure();
  if (armed.file_name.empty() || !same_name(armed.file_name, file_name_of(name))) return false;
  SetLastError(armed.error);
  armed.file_name.clear();
  return true;
}

struct ImageRange {
  uintptr_t load_bias;
  uintptr_t base;
  size_t size;
};

// Where the dynamic loader placed the object (its lowest and highest loaded address).
ImageRange image_range(void* library) {
  link_map* map = nullptr;
  dlinfo(library, RTLD_DI_LINKMAP, &map);
  ImageRange range{map->l_addr, 0, 0};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* r = static_cast<ImageRange*>(data);
        if (info->dlpi_addr != r->load_bias) return 0;
        uintptr_t low = UINTPTR_MAX, high = 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          low = std::min<uintptr_t>(low, info->dlpi_addr + ph.p_vaddr);
          high = std::max<uintptr_t>(high, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
        }
        r->base = low;
        r->size = high - low;
        return 1;
      },
      &range);
  return range;
}

// A symbol the object itself defines (not one of its dependencies).
void* own_symbol(const Module& module, const char* name) {
  void* symbol = dlsym(module.library, name);
  if (symbol == nullptr) return nullptr;
  auto address = reinterpret_cast<uintptr_t>(symbol);
  bool inside = address >= module.info.base && address < module.info.base + module.info.size;
  return inside ? symbol : nullptr;
}

// The device path of a file the dynamic loader found by itself (a linked deliverable).
std::u16string device_path_of(const std::string& linux_path) {
  const std::string& root = device_root();
  if (!root.empty() && linux_path.compare(0, root.size(), root) == 0) {
    std::string rest = linux_path.substr(root.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty() || rest[0] != '\\') rest.insert(rest.begin(), '\\');
    return widen(rest);
  }
  size_t slash = linux_path.find_last_of('/');
  return u"\\Windows\\" + widen(linux_path.substr(slash + 1));
}

HMODULE register_module(void* library, const std::u16string& device_path, bool program, bool for_attach);

// A library of Linux or of the host that a module links (the speech engine's espeak-ng, ...) is
// no module of the phone: it stays in memory for good when the module leaves, since it may run
// threads of its own that outlive the module.
void keep_in_memory(const char* loaded_name) {
  if (void* library = dlopen(loaded_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(library);
}

// Deliverables that `module` links by import: attached before it, as the platform does.
void find_linked_deliverables(Module& module, bool for_attach) {
  link_map* map = nullptr;
  dlinfo(module.library, RTLD_DI_LINKMAP, &map);
  const char* strings = nullptr;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
  if (strings == nullptr) return;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag != DT_NEEDED) continue;
    void* needed = dlopen(strings + d->d_un.d_val, RTLD_NOW | RTLD_NOLOAD);
    if (needed == nullptr) continue;
    link_map* needed_map = nullptr;
    dlinfo(needed, RTLD_DI_LINKMAP, &needed_map);
    Module probe;
    probe.library = needed;
    ImageRange range = image_range(needed);
    probe.info.base = range.base;
    probe.info.size = range.size;
    if (own_symbol(probe, "host_module_ordinals") == nullptr) {
      keep_in_memory(strings + d->d_un.d_val);
      dlclose(needed);
      continue;
    }
    HMODULE handle = register_module(needed, device_path_of(needed_map->l_name), false, for_attach);
    module.linked.push_back(handle);
  }
}

// Registers a module the dynamic loader opened. `for_attach`: a process attaches it next (it
// then stays in memory until then); else it is opened only to read its resources.
HMODULE register_module(void* library, const std::u16string& device_path, bool program, bool for_attach) {
  ImageRange range = image_range(library);
  auto handle = reinterpret_cast<HMODULE>(range.base);
  auto found = modules().find(handle);
  if (found != modules().end()) {
    dlclose(library);  // already known: keep one dlopen reference
    if (for_attach) found->second.awaiting_attach = true;
    return handle;
  }
  Module& module = modules()[handle];
  module.library = library;
  module.awaiting_attach = for_attach;
  module.file = module.mapped = file_of(library);
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0) module.loaded_name = map->l_name;
  mark_file_mapped(module);
  module.info = {handle, range.base, range.size, device_path, file_name_of(device_path), program};
  module.ordinals = static_cast<const HOST_MODULE_ORDINAL*>(own_symbol(module, "host_module_ordinals"));
  module.dll_main = reinterpret_cast<HOST_DLLMAIN>(own_symbol(module, "DllMain"));
  module.resources = reinterpret_cast<HOST_MODULE_RESOURCES_FUNCTION>(own_symbol(module, "host_module_resources"));
  find_linked_deliverables(module, for_attach);
  return handle;
}

bool file_exists(const std::string& linux_path) {
  struct stat info{};
  return stat(linux_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A library in memory for another process under the same device path (for instance one that
// a program linked by import): the platform keeps one image of a library file for all
// processes, so a process loading that file gets the same module.
HMODULE loaded_elsewhere(const std::u16string& device_path) {
  for (auto& [handle, module] : modules())
    if (!module.attach_counts.empty() && !module.info.is_program && same_name(module.info.device_path, device_path))
      return handle;
  return nullptr;
}

std::string folder_of(const std::string& linux_path) {
  size_t slash = linux_path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : linux_path.substr(0, slash);
}

// The folder of the host's own libraries: where the library holding the loader lies.
std::string host_library_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadLibraryW), &info) == 0 || info.dli_fname == nullptr) return {};
  return folder_of(info.dli_fname);
}

// A library in memory under this name (its file name or the name it gives itself).
bool in_memory(const std::string& name) {
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

// Where the platform finds a module's import: the importing module's own folder, then
// \Windows; after them the host's own libraries. Empty when it is in none of them.
std::string find_import(const std::string& name, const std::string& importer_folder) {
  std::vector<std::string> places{importer_folder + "/" + name};
  std::string windows;
  if (resolve_device_path(u"\\Windows\\" + widen(name), windows)) places.push_back(windows);
  places.push_back(host_library_folder() + "/" + name);
  for (const std::string& place : places)
    if (file_exists(place)) return place;
  return {};
}

// Loads what a module file imports, depth first, before the module itself: the dynamic loader
// then finds each import in memory by its name and searches none of its own paths, so no
// module runs a copy from outside the device root. An import found nowhere is left to the
// dynamic loader, which then fails the module's load. `loaded` gets the references taken, to
// be given back once the module holds its imports itself.
void load_imports(const std::string& linux_path, std::set<std::string>& loading, std::vector<void*>& loaded) {
  std::vector<std::string> names;
  if (!read_imported_names(linux_path, names)) return;
  std::string folder = folder_of(linux_path);
  for (const std::string& name : names) {
    if (in_memory(name) || !loading.insert(name).second) continue;
    std::string path = find_import(name, folder);
    if (path.empty()) continue;
    load_imports(path, loading, loaded);
    if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) loaded.push_back(library);
  }
}

enum class ProcessState { running, stopped, stuck };

// A process that ended itself is signalled while its last thread still leaves through the
// host's code: that takes a moment, waited for here. A thread still running past the limit is
// stuck (it never reached a wait as its process ended).
ProcessState state_of(Process& process) {
  constexpr auto stop_limit = std::chrono::seconds(1);
  KernelGuard guard(kernel_lock());
  if (!process.exited) return ProcessState::running;
  bool stopped = process.threads_stopped.wait_for(guard, stop_limit, [&] { return process.running_threads == 0; });
  return stopped ? ProcessState::stopped : ProcessState::stuck;
}

// Attached once, and now by no process, every process that attached it ended with its threads
// stopped or let it go with none of its threads left: no code of it can run any more.
bool is_unused(Module& module) {
  if (!module.attach_counts.empty() || module.awaiting_attach || module.resource_reads > 0 || !module.attached_once ||
      module.kept_for_good || module.detaching > 0)
    return false;
  for (const ProcessRef& user : module.users) {
    ProcessState state = state_of(*user);
    if (state == ProcessState::stuck) module.kept_for_good = true;
    if (state != ProcessState::stopped) return false;
  }
  return true;
}

// Lets go of the module's reference: the dynamic loader then runs its static destructors and
// unmaps it, unless the host program links it too (it then stays, with its data).
void unload(const Module& module) {
  dlclose(module.library);
  if (module.loaded_name.empty() || in_memory(module.loaded_name)) return;
  std::lock_guard guard(loaded_files_lock());
  mapped_files().erase(module.mapped);
}

// Modules that no process uses any more leave memory, so that a later load starts from fresh
// data, as a process on the device does. A module some living process has loaded keeps its
// data, and so does one it let go while a thread the module started there still runs. Loader
// lock held; the entries go first, so that code a module runs as it leaves finds a consistent
// table.
void unload_unused_modules() {
  std::set<HMODULE> unused;
  for (auto& [handle, module] : modules())
    if (is_unused(module)) unused.insert(handle);
  // A module that stays keeps the deliverables it links: its image is linked to theirs.
  for (bool kept_more = true; kept_more;) {
    kept_more = false;
    for (auto& [handle, module] : modules())
      if (unused.count(handle) == 0)
        for (HMODULE linked : module.linked) kept_more |= unused.erase(linked) > 0;
  }
  std::vector<Module> leaving;
  for (auto it = modules().begin(); it != modules().end();) {
    if (unused.count(it->first) != 0) {
      leaving.push_back(std::move(it->second));
      it = modules().erase(it);
    } else {
      ++it;
    }
  }
  for (const Module& module : leaving) unload(module);
}

HMODULE open_file(const std::u16string& device_path, bool program, bool for_attach = true) {
  if (!program)
    if (HMODULE loaded = loaded_elsewhere(device_path)) return loaded;
  std::string linux_path;
  if (!resolve_device_path(device_path, linux_path) || !file_exists(linux_path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  unload_unused_modules();
  std::set<std::string> loading;
  std::vector<void*> imports;
  load_imports(linux_path, loading, imports);
  void* library = dlopen(linux_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  for (void* import : imports) dlclose(import);  // the module's own link to each keeps it
  if (library == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  HMODULE handle = register_module(library, device_path, program, for_attach);
  rebind_file(modules()[handle], linux_path);
  return handle;
}

DWORD current_process_id() { return Thread::current().process->id; }

// Already attached to this process under the same file name?
HMODULE find_attached(const std::u16string& name, DWORD process) {
  std::u16string wanted = file_name_of(name);
  bool has_extension = wanted.find(u'.') != std::u16string::npos;
  for (auto& [handle, module] : modules()) {
    if (module.attach_counts.count(process) == 0) continue;
    std::u16string file = module.info.file_name;
    if (!has_extension) file = file.substr(0, file.find_last_of(u'.'));
    if (same_name(file, wanted)) return handle;
  }
  return nullptr;
}

// The places a library name is looked for: as written when rooted, else the program's
// folder, then \Windows, then the root.
std::vector<std::u16string> candidate_paths(const std::u16string& name) {
  std::u16string file = name;
  if (file_name_of(file).find(u'.') == std::u16string::npos) file += u".dll";
  if (!file.empty() && file[0] == u'\\') return {file};
  std::vector<std::u16string> paths;
  const std::u16string& image = Thread::current().process->image_path;
  size_t slash = image.find_last_of(u'\\');
  if (slash != std::u16string::npos && slash > 0) paths.push_back(image.substr(0, slash + 1) + file);
  paths.push_back(u"\\Windows\\" + file);
  paths.push_back(u"\\" + file);
  return paths;
}

Module* lookup(HMODULE handle);

void note_user(Module& module, const ProcessRef& process) {
  if (std::find(module.users.begin(), module.users.end(), process) == module.users.end())
    module.users.push_back(process);
}

// The module and the deliverables it links, all of them, still have their entries.
bool known_with_linked(HMODULE handle) {
  Module* module = lookup(handle);
  if (module == nullptr) return false;
  return std::all_of(module->linked.begin(), module->linked.end(), known_with_linked);
}

bool attach(HMODULE handle, const ProcessRef& user) {
  if (!known_with_linked(handle)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  Module& module = modules()[handle];
  DWORD process = user->id;
  module.awaiting_attach = false;
  module.attached_once = true;
  note_user(module, user);
  if (module.attach_counts[process]++ > 0) return true;
  if (module.attach_counts.size() == 1) mark_file_loaded(module, true);
  for (HMODULE linked : module.linked) attach(linked, user);
  load_order()[process].push_back(handle);
  if (module.dll_main != nullptr && !module.info.is_program &&
      !module.dll_main(reinterpret_cast<HANDLE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
    module.attach_counts.erase(process);
    if (module.attach_counts.empty()) mark_file_loaded(module, false);
    auto& order = load_order()[process];
    order.erase(std::remove(order.begin(), order.end(), handle), order.end());
    SetLastError(ERROR_DLL_INIT_FAILED);
    return false;
  }
  return true;
}

// A living process that let the module go no longer holds it in memory, unless a thread the
// module started in it still runs (its code must stay).
void forget_user_that_let_go(Module& module, DWORD process) {
  ProcessRef user;
  for (const ProcessRef& candidate : module.users)
    if (candidate->id == process) user = candidate;
  if (!user) return;
  {
    KernelGuard guard(kernel_lock());
    for (const ThreadRef& thread : threads_of(*user))
      if (!thread->finished && thread->start_address >= module.info.base &&
          thread->start_address < module.info.base + module.info.size)
        return;
  }
  module.users.erase(std::remove(module.users.begin(), module.users.end(), user), module.users.end());
}

void detach(HMODULE handle, DWORD process, bool process_ending, bool notify = true) {
  auto found = modules().find(handle);
  if (found == modules().end()) return;
  Module& module = found->second;
  auto count = module.attach_counts.find(process);
  if (count == module.attach_counts.end()) return;
  if (!process_ending && --count->second > 0) return;
  module.attach_counts.erase(count);
  if (!process_ending) forget_user_that_let_go(module, process);
  if (module.attach_counts.empty()) mark_file_loaded(module, false);
  auto& order = load_order()[process];
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  ++module.detaching;
  if (module.dll_main != nullptr && !module.info.is_program && notify)
    module.dll_main(reinterpret_cast<HANDLE>(handle), DLL_PROCESS_DETACH,
                    process_ending ? reinterpret_cast<LPVOID>(1) : nullptr);
  for (HMODULE linked : module.linked) detach(linked, process, process_ending, notify);
  --module.detaching;
}

void detach_all(Process& process) {
  std::lock_guard guard(loader_lock());
  auto order = load_order()[process.id];
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    detach(*it, process.id, true, process.ending_orderly);
  load_order().erase(process.id);
}

const bool registered_end_hook = [] {
  on_process_end(detach_all);
  return true;
}();

Module* lookup(HMODULE handle) {
  auto found = modules().find(handle);
  return found == modules().end() ? nullptr : &found->second;
}

// The host library itself answers for "coredll.dll" and "USER32": the system looks up
// window-system calls by name there (LoadLibraryW, GetModuleHandleW, GetProcAddressW).
bool names_host_library(const std::u16string& name) {
  std::u16string file = file_name_of(name);
  std::u16string stem = file.substr(0, file.find(u'.'));
  return same_name(stem, u"coredll") || same_name(stem, u"user32");
}

HMODULE host_library_module() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadLibraryW), &info) == 0) return nullptr;
  void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  return library ? register_module(library, u"\\Windows\\coredll.dll", false, true) : nullptr;
}

}  // namespace

void fail_next_library_load(const char16_t* file_name, DWORD error) {
  std::lock_guard guard(loader_lock());
  armed_load_failure() = {file_name != nullptr ? std::u16string(file_name) : std::u16string(), error};
}

bool is_loaded_module_file(const LoadedFile& file) {
  std::lock_guard guard(loaded_files_lock());
  return loaded_files().count(file) != 0;
}

bool is_mapped_module_file(const LoadedFile& file) {
  std::lock_guard guard(loaded_files_lock());
  return mapped_files().count(file) != 0;
}

HMODULE open_program(const std::u16string& device_path, const ProcessRef& process) {
  std::lock_guard guard(loader_lock());
  HMODULE handle = open_file(device_path, true);
  if (handle == nullptr) {
    if (GetLastError() == ERROR_MOD_NOT_FOUND) SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (program_entry(handle) == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  // Its user from now on, not only once it attached: another run of the program may end and a
  // load unload what it leaves before this process's thread runs.
  note_user(*lookup(handle), process);
  return handle;
}

HOST_WINMAIN program_entry(HMODULE program) {
  std::lock_guard guard(loader_lock());
  Module* module = lookup(program);
  return module ? reinterpret_cast<HOST_WINMAIN>(own_symbol(*module, "WinMain")) : nullptr;
}

bool attach_module(HMODULE module) {
  std::lock_guard guard(loader_lock());
  return lookup(module) != nullptr && attach(module, Thread::current().process);
}

void attach_injected_libraries() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\Kernel", 0, 0, &key) != ERROR_SUCCESS) return;
  char16_t names[1024] = {};
  DWORD size = sizeof(names) - sizeof(char16_t) * 2;
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, u"InjectDLL", nullptr, &type,
                                 reinterpret_cast<BYTE*>(names), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_MULTI_SZ && type != REG_SZ)) return;
  for (const char16_t* name = names; *name != 0;) {
    LoadLibraryW(name);
    while (*name != 0) ++name;
    ++name;
  }
}

void notify_thread_event(DWORD reason) {
  struct Call {
    HOST_DLLMAIN dll_main;
    HMODULE handle;
  };
  std::vector<Call> calls;
  {
    std::lock_guard guard(loader_lock());
    for (HMODULE handle : load_order()[current_process_id()]) {
      const Module& module = modules()[handle];
      if (module.dll_main != nullptr && !module.info.is_program && !module.thread_calls_disabled)
        calls.push_back({module.dll_main, handle});
    }
  }
  // Libraries loaded first hear of a new thread first and of its end last.
  if (reason == DLL_THREAD_DETACH) std::reverse(calls.begin(), calls.end());
  // Outside the loader lock: a library may wait on other threads here (a thread that ends
  // tells a server it leaves), and those threads may load libraries.
  for (const Call& call : calls) call.dll_main(reinterpret_cast<HANDLE>(call.handle), reason, nullptr);
}

bool module_resources(HMODULE handle, const HOST_MODULE_RESOURCE*& table) {
  HOST_MODULE_RESOURCES_FUNCTION resources = nullptr;
  {
    std::lock_guard guard(loader_lock());
    if (handle == nullptr) handle = Thread::current().process->image;
    table = nullptr;
    if (handle == nullptr) return true;  // a process whose program is host code
    Module* module = lookup(handle);
    if (module == nullptr) return false;
    resources = module->resources;
  }
  table = resources != nullptr ? resources() : nullptr;
  return true;
}

bool read_module_file_resources(const std::u16string& device_path,
                                const std::function<void(const HOST_MODULE_RESOURCE*)>& read) {
  HMODULE handle = nullptr;
  HOST_MODULE_RESOURCES_FUNCTION resources = nullptr;
  {
    std::lock_guard guard(loader_lock());
    std::u16string name = file_name_of(device_path);
    bool program = name.size() > 4 && same_name(name.substr(name.size() - 4), u".exe");
    handle = open_file(device_path, program, false);
    if (handle == nullptr) {
      if (GetLastError() == ERROR_MOD_NOT_FOUND) SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    Module& module = *lookup(handle);
    ++module.resource_reads;
    resources = module.resources;
  }
  // The read runs without the loader's lock; the count keeps the module in memory meanwhile.
  struct LetGo {
    HMODULE handle;
    ~LetGo() {
      std::lock_guard guard(loader_lock());
      if (Module* module = lookup(handle)) --module->resource_reads;
    }
  } let_go{handle};
  read(resources != nullptr ? resources() : nullptr);
  return true;
}

std::vector<ModuleInfo> modules_of(DWORD process_id) {
  std::lock_guard guard(loader_lock());
  std::vector<ModuleInfo> result;
  for (HMODULE handle : load_order()[process_id]) result.push_back(modules()[handle].info);
  return result;
}

bool module_containing(const void* address, ModuleInfo& info) {
  std::lock_guard guard(loader_lock());
  auto value = reinterpret_cast<uintptr_t>(address);
  for (auto& [handle, module] : modules()) {
    if (value >= module.info.base && value < module.info.base + module.info.size) {
      info = module.info;
      return true;
    }
  }
  return false;
}

}  // namespace host

using namespace host;

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  host::trace_call("LoadLibraryW", [&] { return host::trace_text(lpLibFileName); });
  if (lpLibFileName == nullptr || *lpLibFileName == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string name(lpLibFileName);
  std::lock_guard guard(loader_lock());
  if (take_armed_load_failure(name)) return nullptr;
  const ProcessRef& process = Thread::current().process;
  HMODULE handle = names_host_library(name) ? host_library_module() : find_attached(name, process->id);
  if (handle == nullptr) {
    for (const std::u16string& path : candidate_paths(name)) {
      handle = open_file(path, false);
      if (handle != nullptr) break;
    }
  }
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return attach(handle, process) ? handle : nullptr;
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD) {
  return LoadLibraryW(lpLibFileName);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  host::trace_call("FreeLibrary", [&] {
    return host::trace_hex(reinterpret_cast<uintptr_t>(hLibModule));
  });
  std::lock_guard guard(loader_lock());
  Module* module = lookup(hLibModule);
  DWORD process = current_process_id();
  if (module == nullptr || module->attach_counts.count(process) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  detach(hLibModule, process, false);
  return TRUE;
}

FARPROC WINAPI GetProcAddressA(HMODULE hModule, LPCSTR lpProcName) {
  std::lock_guard guard(loader_lock());
  Module* module = lookup(hModule);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const char* name = lpProcName;
  if (IS_INTRESOURCE(lpProcName)) {
    auto ordinal = static_cast<unsigned short>(reinterpret_cast<uintptr_t>(lpProcName));
    name = nullptr;
    for (auto* row = module->ordinals; row != nullptr && row->name != nullptr; ++row)
      if (row->ordinal == ordinal) name = row->name;
    if (name == nullptr) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  void* symbol = own_symbol(*module, name);
  if (symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
  host::trace_call("GetProcAddressW", [&] { return host::trace_text(lpProcName); });
  if (IS_INTRESOURCE(lpProcName))
    return GetProcAddressA(hModule, reinterpret_cast<LPCSTR>(lpProcName));
  std::string name = narrow(lpProcName);
  return GetProcAddressA(hModule, name.c_str());
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  Process& process = *Thread::current().process;
  if (lpModuleName == nullptr) return process.image;
  std::lock_guard guard(loader_lock());
  if (names_host_library(lpModuleName)) return host_library_module();
  HMODULE handle = find_attached(lpModuleName, process.id);
  if (handle == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return handle;
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string path;
  if (hModule == nullptr) {
    path = Thread::current().process->image_path;
  } else {
    std::lock_guard guard(loader_lock());
    Module* module = lookup(hModule);
    if (module != nullptr) {
      path = module->info.device_path;
    } else if (!process_image_path(hModule, &path)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
  }
  if (lpFilename == nullptr || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  DWORD count = std::min<DWORD>(path.size(), nSize - 1);
  std::copy_n(path.begin(), count, lpFilename);
  lpFilename[count] = 0;
  return count;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
  std::lock_guard guard(loader_lock());
  Module* module = lookup(hLibModule);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  module->thread_calls_disabled = true;
  return TRUE;
}

}  // extern "C"
