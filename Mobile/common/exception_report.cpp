// The exception report: where the fault happened, what it was, the registers, the memory
// region around the program counter and the bytes there (read under a guard).
#include <guarded_section.h>
#include <mmsystem.h>
#include <string.h>

#include "fault_log.h"
#include "fault_log_internal.h"
#include "system_info.h"

namespace {

const char kStars[] = "*******************************\n";

struct Name {
  DWORD value;
  const char* text;
};

const Name kExceptionNames[] = {
    {0x80000002, "Data type misalignment\n"}, {0x80000003, "Break point\n"},
    {0x80000004, "Single step\n"},            {0xC0000005, "Access violation\n"},
    {0xC0000025, "Non continuable exception\n"}, {0xC000008C, "Array bounds exceeded\n"},
    {0xC000008D, "Flt denormal operand\n"},   {0xC000008E, "Flt divide by zero\n"},
    {0xC000008F, "Flt inexact result\n"},     {0xC0000090, "Flt invalid operation\n"},
    {0xC0000091, "Flt overflow\n"},           {0xC0000092, "Flt stack check\n"},
    {0xC0000093, "Flt underflow\n"},          {0xC0000094, "Int divide by zero\n"},
    {0xC0000095, "Int overflow\n"},           {0xC0000096, "Priv instruction\n"},
};

const Name kProtections[] = {
    {1, "page no access\n"},     {2, "page read only\n"},       {4, "page read-write\n"},
    {8, "page write copy\n"},    {16, "page execute\n"},        {32, "page execute read\n"},
    {64, "page execute read-write\n"}, {128, "page execute write copy\n"},
    {512, "page no cache\n"},
};

const Name kStates[] = {{0x1000, "mem commit\n"}, {0x2000, "mem reserve\n"}, {0x10000, "mem free\n"}};
const Name kTypes[] = {{0x20000, "mem private\n"}, {0x40000, "mem mapped\n"}, {0x1000000, "mem image\n"}};

template <size_t N>
void write_name(const Name (&names)[N], DWORD value, const char* otherwise) {
  for (const Name& name : names)
    if (name.value == value) {
      log_write(name.text);
      return;
    }
  log_write(otherwise);
}

const char* file_name_of(const char* path) {
  if (path == nullptr) return "";
  const char* slash = strrchr(path, '\\');
  return slash != nullptr ? slash + 1 : path;
}

void write_place(const CONTEXT& context, const MEMORY_BASIC_INFORMATION& region,
                 const char* source_file, const char* function_name, int first, int last) {
  log_format("  Map file addr:\t%08lX\n", context.Pc - ULONG(uintptr_t(region.AllocationBase)));
  log_format("  File:\t\t%s\n", file_name_of(source_file));
  if (function_name != nullptr && function_name[0] != 0) log_format("  Func:\t\t%s\n", function_name);
  if (first != 0 && last != 0) log_format("  Between lines:\t%d - %d\n", first, last);
  log_write(kStars);
  char program[MAX_PATH] = "";
  WCHAR wide[MAX_PATH] = {};
  if (GetModuleFileNameW(nullptr, wide, MAX_PATH) != 0)
    WideCharToMultiByte(CP_ACP, 0, wide, -1, program, sizeof program, nullptr, nullptr);
  log_format("  Module: %s\n\n", program);
}

void write_kind(const EXCEPTION_RECORD& record) {
  log_write("  Type:\t\t");
  write_name(kExceptionNames, record.ExceptionCode, "Exception not known\n");
  if (record.ExceptionCode == 0xC0000005 && record.NumberParameters >= 2) {
    log_write(record.ExceptionInformation[0] != 0 ? "  Writing " : "  Reading ");
    log_format("addr\t%08lX\n", record.ExceptionInformation[1]);
    log_format("  Except addr\t%08lX\n", ULONG(uintptr_t(record.ExceptionAddress)));
  }
  log_write("\n");
}

void write_registers(const CONTEXT& context) {
  log_write("  REGISTERS\n");
  const ULONG* registers = &context.R0;
  for (int i = 0; i <= 12; ++i) log_format("  r%d\t\t%08lX\n", i, registers[i]);
  log_format("\n  Sp\t\t%08lX\n", context.Sp);
  log_format("  Lr\t\t%08lX\n", context.Lr);
  log_format("  Pc\t\t%08lX\n", context.Pc);
  log_format("  Psr\t\t%08lX\n\n", context.Psr);
}

void write_region(const MEMORY_BASIC_INFORMATION& region) {
  log_format("  Base Addr\t%08lX\n", ULONG(uintptr_t(region.BaseAddress)));
  log_format("  Alloc Base\t%08lX\n", ULONG(uintptr_t(region.AllocationBase)));
  log_write("  Alloc Prot\t");
  write_name(kProtections, region.AllocationProtect, "");
  log_format("  Region Size\t%08lX\n", region.RegionSize);
  log_write("  State\t\t");
  write_name(kStates, region.State, "");
  log_format("  Protect\t\t%08lX\n", region.Protect);
  log_write("  Type\t\t");
  write_name(kTypes, region.Type, "");
  log_write("\n");
}

// Reads `size` bytes at `address` under a guard; false when they cannot be read. The lowest
// 64 KB are never mapped, so they are not touched at all.
bool read_memory(ULONG address, void* out, size_t size) {
  if (address < 0x10000) return false;
  const void* from = reinterpret_cast<const void*>(uintptr_t(address));
  return host::guarded([&] { memcpy(out, from, size); });
}

void write_memory_at(ULONG pc) {
  log_write("  Bytes at PC:\n  ");
  for (ULONG i = 0; i < 14; ++i) {
    BYTE value = 0;
    if (read_memory(pc + i, &value, sizeof value)) log_format("%02x ", value);
    else log_write(".. ");
  }
  log_write("\n\n  Dwords at PC:\n");
  for (ULONG i = 0; i < 8; ++i) {
    DWORD value = 0;
    if (read_memory(pc + i * sizeof value, &value, sizeof value)) log_format("  %08lX\n", value);
    else log_write("  ........\n");
  }
  log_write("\n  **********************************\n\n");
}

// A label, the text as 8-bit text and a line end, when the text is not empty.
void write_item(const char* label, const WCHAR* text) {
  if (text[0] == 0) return;
  char narrow[256];
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr) == 0) return;
  log_write(label);
  log_write(narrow);
  log_write("\n");
}

}  // namespace

void log_device_info() {
  WCHAR text[100] = {};
  if (get_oem_info(text) > 0) write_item("Model\t", text);
  text[0] = 0;
  if (get_platform_type(text) > 0) write_item("Type\t", text);
  PROCESSOR_INFO processor;
  if (!get_processor_info(&processor)) return;
  processor.szProcessorName[39] = processor.szProcessCore[39] = processor.szVendor[99] = 0;
  if (processor.szProcessorName[0] != 0) {
    write_item("CPU\t", processor.szProcessorName);
    log_format("Version\t%d\n", processor.wVersion);
  }
  if (processor.szProcessCore[0] != 0) {
    write_item("Core\t", processor.szProcessCore);
    log_format("Inst Set\t%d\n", int(processor.dwInstructionSet));
  }
  write_item("Vendor\t", processor.szVendor);
}

int exception_handler(const EXCEPTION_POINTERS* exception, const char* source_file,
                      const char* function_name, int first_line, int last_line) {
  if (!disarm_exception_handler()) return EXCEPTION_CONTINUE_SEARCH;
  PlaySoundW(TEXT("\\exception1.wav"), nullptr, SND_ASYNC | SND_NODEFAULT);
  set_report_mode(true);
  log_device_info();
  log_write("\n");
  log_write(kStars);
  log_write("EXCEPTION HANDLER\n");
  log_write(kStars);

  EXCEPTION_RECORD record = {};
  CONTEXT context = {};
  if (exception != nullptr && exception->ExceptionRecord != nullptr) record = *exception->ExceptionRecord;
  if (exception != nullptr && exception->ContextRecord != nullptr) context = *exception->ContextRecord;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  MEMORY_BASIC_INFORMATION region = {};
  const uintptr_t probe = (uintptr_t(context.Pc) & ~uintptr_t(0xFFFF)) | system.dwPageSize;
  VirtualQuery(reinterpret_cast<LPCVOID>(probe), &region, sizeof region);

  write_place(context, region, source_file, function_name, first_line, last_line);
  write_kind(record);
  write_registers(context);
  write_region(region);
  write_memory_at(context.Pc);
  set_report_mode(false);
  return EXCEPTION_EXECUTE_HANDLER;
}

BOOL run_guarded(void (*body)(void*), void* context, const char* source_file,
                 const char* function_name, int first_line, int last_line) {
  GUARDED_FAULT fault = {};
  if (host_guarded_call(body, context, &fault)) return TRUE;
  report_guarded_fault(fault, source_file, function_name, first_line, last_line);
  return FALSE;
}

void report_guarded_fault(const GUARDED_FAULT& fault, const char* source_file, const char* function_name,
                          int first_line, int last_line) {
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = fault.code;
  record.ExceptionAddress = fault.instruction_address;
  if (fault.code == EXCEPTION_ACCESS_VIOLATION) {
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = fault.access == GUARDED_ACCESS_WRITE ? 1 : 0;
    record.ExceptionInformation[1] = ULONG_PTR(fault.data_address);
  }
  // The host gives the faulting instruction only; the other registers read as zero.
  CONTEXT registers = {};
  registers.Pc = ULONG(uintptr_t(fault.instruction_address));
  EXCEPTION_POINTERS pointers = {&record, &registers};
  exception_handler(&pointers, source_file, function_name, first_line, last_line);
}
