// Guarded calls: a signal handler for the synchronous faults and, per thread, a stack of
// active guards to jump back to. The handler runs on a per-thread alternate stack, so a
// guarded stack overflow is reported too.
#include "guarded_section.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <atomic>
#include <cstdint>

namespace {

struct GuardFrame {
  sigjmp_buf resume;  // saved without the signal mask, which would cost a system call a guard
  GuardFrame* outer = nullptr;
  GUARDED_FAULT fault = {};
  int signal = 0;  // the fault's signal, blocked while its handler ran
};

// Read by the signal handler, so they must not be allocated lazily: initial-exec.
__thread GuardFrame* innermost_guard __attribute__((tls_model("initial-exec"))) = nullptr;
__thread uintptr_t thread_stack_low __attribute__((tls_model("initial-exec"))) = 0;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous_actions[NSIG];  // written once, before the handler is installed

constexpr size_t kAlternateStackSize = 256 * 1024;
constexpr uintptr_t kPageSize = 4096;
// A fault this far below the stack's end, with the stack pointer near that end, is the
// stack running out.
constexpr uintptr_t kStackOverflowReach = 1024 * 1024;
constexpr uintptr_t kStackNearlyFull = 64 * 1024;

#if defined(__i386__)
uintptr_t instruction_pointer(const ucontext_t* c) { return c->uc_mcontext.gregs[REG_EIP]; }
uintptr_t stack_pointer(const ucontext_t* c) { return c->uc_mcontext.gregs[REG_ESP]; }
#elif defined(__x86_64__)
uintptr_t instruction_pointer(const ucontext_t* c) { return c->uc_mcontext.gregs[REG_RIP]; }
uintptr_t stack_pointer(const ucontext_t* c) { return c->uc_mcontext.gregs[REG_RSP]; }
#else
#error "guarded sections read the x86 registers of the faulting thread"
#endif

// The page-fault error code of x86: bit 1 a write, bit 4 an instruction fetch.
DWORD access_kind(const ucontext_t* context, uintptr_t address) {
  const unsigned long error = context->uc_mcontext.gregs[REG_ERR];
  if ((error & 0x10) != 0 || instruction_pointer(context) == address) return GUARDED_ACCESS_EXECUTE;
  return (error & 0x2) != 0 ? GUARDED_ACCESS_WRITE : GUARDED_ACCESS_READ;
}

bool is_stack_overflow(uintptr_t address, uintptr_t sp) {
  const uintptr_t low = thread_stack_low;
  return low != 0 && address < low + kPageSize && address + kStackOverflowReach >= low &&
         sp < low + kStackNearlyFull;
}

DWORD arithmetic_code(int code) {
  switch (code) {
    case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
    case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
    case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
    case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
    case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    default: return EXCEPTION_FLT_INVALID_OPERATION;
  }
}

GUARDED_FAULT describe(int signal, const siginfo_t* info, const ucontext_t* context) {
  GUARDED_FAULT fault = {};
  fault.instruction_address = reinterpret_cast<void*>(instruction_pointer(context));
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      fault.code = EXCEPTION_ACCESS_VIOLATION;
      if (signal == SIGBUS && info->si_code == BUS_ADRALN) {
        fault.code = EXCEPTION_DATATYPE_MISALIGNMENT;
      }
      if (signal == SIGSEGV && is_stack_overflow(address, stack_pointer(context))) {
        fault.code = EXCEPTION_STACK_OVERFLOW;
      }
      fault.data_address = info->si_addr;
      fault.access = access_kind(context, address);
      break;
    case SIGFPE:
      fault.code = arithmetic_code(info->si_code);
      break;
    default:
      fault.code = (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG)
                       ? EXCEPTION_PRIV_INSTRUCTION
                       : EXCEPTION_ILLEGAL_INSTRUCTION;
      break;
  }
  return fault;
}

// A fault outside every guard goes to whoever handled the signal before us; without such a
// handler the default action comes back and the fault happens again, ending the program
// as it would have ended without guards.
void pass_on(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = previous_actions[signal];
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
      previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  if (info->si_code <= 0) raise(signal);  // sent, not caused: send it again
}

// Some emulators enter handlers with the stack aligned to 8 bytes only; realign to what the
// compiled code (and the sanitizer's frame layout) assume.
__attribute__((force_align_arg_pointer)) void on_fault(int signal, siginfo_t* info,
                                                       void* context) {
  GuardFrame* frame = innermost_guard;
  if (frame == nullptr || info->si_code <= 0) {
    pass_on(signal, info, context);
    return;
  }
  frame->fault = describe(signal, info, static_cast<const ucontext_t*>(context));
  frame->signal = signal;
  innermost_guard = frame->outer;
  siglongjmp(frame->resume, 1);
}

void install_handlers() {
  for (int signal : kFaultSignals) {
    struct sigaction action = {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous_actions[signal]);
  }
}

// This thread's alternate signal stack (unless it already has one) and stack bounds.
class ThreadGuardState {
 public:
  // Once per thread (prepare_guards keeps the count).
  void prepare() {
    record_stack_bounds();
    stack_t current = {};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    void* memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t alternate = {};
    alternate.ss_sp = memory;
    alternate.ss_size = kAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0) {
      munmap(memory, kAlternateStackSize);
      return;
    }
    alternate_stack_ = memory;
  }

  ~ThreadGuardState() {
    if (alternate_stack_ == nullptr) return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(alternate_stack_, kAlternateStackSize);
  }

 private:
  static void record_stack_bounds() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
      thread_stack_low = reinterpret_cast<uintptr_t>(low);
    }
    pthread_attr_destroy(&attributes);
  }

  void* alternate_stack_ = nullptr;
};

thread_local ThreadGuardState thread_guard_state;
// Set once this thread's guards are prepared; plain data read without a call.
__thread bool guards_prepared __attribute__((tls_model("initial-exec"))) = false;

void prepare_guards() {
  if (guards_prepared) return;
  static const bool installed = (install_handlers(), true);
  (void)installed;
  thread_guard_state.prepare();
  guards_prepared = true;
}

// After a fault the handler's jump leaves its signal blocked (the mask was not saved with the
// jump). It was not blocked when the fault came (a blocked fault signal ends the program), so
// unblocking it gives back the mask of the fault's moment.
void unblock_after_fault(int signal) {
  sigset_t handled;
  sigemptyset(&handled);
  sigaddset(&handled, signal);
  pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

}  // namespace

BOOL host_guarded_call(void (*fn)(void*), void* context, GUARDED_FAULT* fault) {
  prepare_guards();
  GuardFrame frame;
  frame.outer = innermost_guard;
  // _setjmp saves no mask, as sigsetjmp with 0 does, without its second call in the C library.
  if (_setjmp(frame.resume) == 0) {
    innermost_guard = &frame;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    fn(context);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    innermost_guard = frame.outer;
    return TRUE;
  }
  unblock_after_fault(frame.signal);
  if (fault != nullptr) *fault = frame.fault;
  return FALSE;
}
