/* A plugin for qemu's user-mode emulator that prices stretches of a run in guest instructions:
 * it counts the instructions of every thread, and when the guest makes the marker system call
 * (instruction_marks.h) it notes the label and the instructions all threads ran so far. The
 * guest can also ask for a watch on an address (a function's entry): each time any thread runs
 * the instruction there, the plugin notes the watch's label as a mark (the translated code is
 * flushed when a watch is added, so code already run is watched too). At the exit it prints
 * "mark LABEL TOTAL" a mark, in order, then "instructions: TOTAL". A stretch's price is the
 * difference of two marks' totals; it covers every thread, so work handed to another thread
 * (the speech server, the detection thread) counts. Built by count_instructions.sh (gcc,
 * 64-bit) into the user's cache folder.
 * Two more requests narrow what the totals count: every thread that runs code in a given range
 * is left out of them from then on (a program's painting, a speech engine), and code in a kept
 * range counts on every thread, also on those left out (a library that records the painting on
 * the painter's thread).
 * Two more count calls whole: a call into a "whole" range from outside it counts on every thread,
 * with everything it calls, until it returns (the display interceptor's recording with the
 * platform calls it makes; the running of a message another thread sent), except what it calls
 * in a "beneath" range, which is left out until that call returns (the display driver under the
 * interceptor: the program's own drawing). Calls and returns are followed per thread from the
 * first such request on (x86-32 call and ret instructions).
 * With the argument profile=FILE it also writes, at the exit, the instructions run in each
 * translated block ("ADDRESS COUNT" a line, the block's guest address in hex), for
 * instruction_profile.sh to name the functions. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t, struct qemu_plugin_tb*);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int, void*);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t, void*);
typedef void (*qemu_plugin_simple_cb_t)(qemu_plugin_id_t);
typedef void (*qemu_plugin_vcpu_syscall_cb_t)(qemu_plugin_id_t, unsigned int, int64_t, uint64_t,
                                              uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                                              uint64_t, uint64_t);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t, qemu_plugin_vcpu_tb_trans_cb_t);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb*, qemu_plugin_vcpu_udata_cb_t,
                                          enum qemu_plugin_cb_flags, void*);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t, qemu_plugin_vcpu_syscall_cb_t);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t, qemu_plugin_udata_cb_t, void*);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb*);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb*, size_t);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn*);
void qemu_plugin_register_vcpu_insn_exec_cb(struct qemu_plugin_insn*, qemu_plugin_vcpu_udata_cb_t,
                                            enum qemu_plugin_cb_flags, void*);
void qemu_plugin_reset(qemu_plugin_id_t, qemu_plugin_simple_cb_t);
void qemu_plugin_outs(const char*);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

/* Must match instruction_marks.h: a system call number no kernel gives a meaning, and the label
 * that asks for a watch (address and label follow). */
#define MARKER_SYSCALL 0x7A11
#define WATCH_REQUEST 0xFFFFFFFFu
#define LEAVE_OUT_REQUEST 0xFFFFFFFEu
#define KEEP_REQUEST 0xFFFFFFFDu
#define WHOLE_REQUEST 0xFFFFFFFCu
#define BENEATH_REQUEST 0xFFFFFFFBu

#define MAX_THREADS 256
static uint64_t counts[MAX_THREADS];
static unsigned char left_out[MAX_THREADS];

#define MAX_RANGES 8
struct range { uint64_t low, high; };
static struct range leaving_ranges[MAX_RANGES], kept_ranges[MAX_RANGES];
static unsigned leaving_count, kept_count;
static struct range whole_ranges[MAX_RANGES], beneath_ranges[MAX_RANGES];
static unsigned whole_count, beneath_count;

/* Per thread, while calls are followed: the call depth, and the depth at which the call counted
 * whole and the call left out beneath it began (valid while the flags are set). */
static int depth[MAX_THREADS];
static unsigned char whole_on[MAX_THREADS], beneath_on[MAX_THREADS];
static int whole_base[MAX_THREADS], beneath_base[MAX_THREADS];

/* What a translated block begins in, for the followed counting. */
enum { BEGINS_PLAIN = 0, BEGINS_KEPT = 1, BEGINS_LEAVING = 2, BEGINS_WHOLE = 4, BEGINS_BENEATH = 8 };
struct block_kind { uint64_t n; unsigned kind; };

#define MAX_MARKS 65536
struct mark { uint64_t label; uint64_t total; };
static struct mark marks[MAX_MARKS];
static unsigned mark_count;

#define MAX_WATCHES 8
struct watch { uint64_t address; uint64_t label; };
static struct watch watches[MAX_WATCHES];
static unsigned watch_count;

/* The profile: one record per translated block, found again when a block is translated anew. */
struct profiled_block { uint64_t address; uint64_t n; uint64_t runs; struct profiled_block* next; };
#define PROFILE_BUCKETS 65536
static struct profiled_block* profile_buckets[PROFILE_BUCKETS];
static pthread_mutex_t profile_lock = PTHREAD_MUTEX_INITIALIZER;
static const char* profile_path;

static struct profiled_block* profiled_block_at(uint64_t address, uint64_t n) {
  unsigned h = (unsigned)((address >> 2) ^ (address >> 18)) % PROFILE_BUCKETS;
  pthread_mutex_lock(&profile_lock);
  struct profiled_block* b = profile_buckets[h];
  while (b != NULL && !(b->address == address && b->n == n)) b = b->next;
  if (b == NULL && (b = calloc(1, sizeof *b)) != NULL) {
    b->address = address;
    b->n = n;
    b->next = profile_buckets[h];
    profile_buckets[h] = b;
  }
  pthread_mutex_unlock(&profile_lock);
  return b;
}

static void on_exec_profiled(unsigned int vcpu, void* block) {
  (void)vcpu;
  __atomic_fetch_add(&((struct profiled_block*)block)->runs, 1, __ATOMIC_RELAXED);
}

static void write_profile(void) {
  FILE* out = fopen(profile_path, "w");
  if (out == NULL) return;
  for (unsigned h = 0; h < PROFILE_BUCKETS; h++)
    for (const struct profiled_block* b = profile_buckets[h]; b != NULL; b = b->next)
      if (b->runs != 0)
        fprintf(out, "%llx %llu\n", (unsigned long long)b->address, (unsigned long long)(b->runs * b->n));
  fclose(out);
}

static void on_exec(unsigned int vcpu, void* n) {
  if (__atomic_load_n(&left_out[vcpu % MAX_THREADS], __ATOMIC_RELAXED)) return;
  __atomic_fetch_add(&counts[vcpu % MAX_THREADS], (uint64_t)(uintptr_t)n, __ATOMIC_RELAXED);
}

static void on_exec_kept(unsigned int vcpu, void* n) {
  __atomic_fetch_add(&counts[vcpu % MAX_THREADS], (uint64_t)(uintptr_t)n, __ATOMIC_RELAXED);
}

static void on_exec_leaving(unsigned int vcpu, void* n) {
  (void)n;
  __atomic_store_n(&left_out[vcpu % MAX_THREADS], 1, __ATOMIC_RELAXED);
}

static int in_ranges(const struct range* ranges, unsigned count, uint64_t address);

static void on_exec_followed(unsigned int vcpu, void* data) {
  const struct block_kind* block = data;
  unsigned t = vcpu % MAX_THREADS;
  if ((block->kind & BEGINS_WHOLE) && !whole_on[t]) { whole_on[t] = 1; whole_base[t] = depth[t]; }
  if ((block->kind & BEGINS_BENEATH) && whole_on[t] && !beneath_on[t]) {
    beneath_on[t] = 1;
    beneath_base[t] = depth[t];
  }
  if (block->kind & BEGINS_LEAVING) __atomic_store_n(&left_out[t], 1, __ATOMIC_RELAXED);
  int counted = (block->kind & BEGINS_KEPT) || (whole_on[t] && !beneath_on[t]) ||
                (!(block->kind & BEGINS_LEAVING) && !__atomic_load_n(&left_out[t], __ATOMIC_RELAXED));
  if (counted) __atomic_fetch_add(&counts[t], block->n, __ATOMIC_RELAXED);
}

static void on_call(unsigned int vcpu, void* data) {
  (void)data;
  depth[vcpu % MAX_THREADS]++;
}

static void on_return(unsigned int vcpu, void* data) {
  (void)data;
  unsigned t = vcpu % MAX_THREADS;
  if (beneath_on[t] && depth[t] == beneath_base[t]) beneath_on[t] = 0;
  if (whole_on[t] && depth[t] == whole_base[t]) whole_on[t] = 0;
  depth[t]--;
}

/* 1 for a near call, 2 for a near return, 0 otherwise (prefixes skipped). */
static int call_or_return(const unsigned char* code, size_t size) {
  size_t i = 0;
  while (i < size && (code[i] == 0x26 || code[i] == 0x2E || code[i] == 0x36 || code[i] == 0x3E ||
                      code[i] == 0x64 || code[i] == 0x65 || code[i] == 0x66 || code[i] == 0x67 ||
                      code[i] == 0xF2 || code[i] == 0xF3))
    i++;
  if (i >= size) return 0;
  if (code[i] == 0xE8) return 1;
  if (code[i] == 0xFF && i + 1 < size && ((code[i + 1] >> 3) & 7) == 2) return 1;
  if (code[i] == 0xC3 || code[i] == 0xC2) return 2;
  return 0;
}

static int in_ranges(const struct range* ranges, unsigned count, uint64_t address) {
  for (unsigned i = 0; i < count; i++)
    if (address >= ranges[i].low && address < ranges[i].high) return 1;
  return 0;
}

static uint64_t total_so_far(void) {
  uint64_t total = 0;
  for (int i = 0; i < MAX_THREADS; i++) total += __atomic_load_n(&counts[i], __ATOMIC_RELAXED);
  return total;
}

static void add_mark(uint64_t label) {
  unsigned slot = __atomic_fetch_add(&mark_count, 1, __ATOMIC_RELAXED);
  if (slot < MAX_MARKS) marks[slot] = (struct mark){label, total_so_far()};
}

static void on_watched(unsigned int vcpu, void* watch) {
  (void)vcpu;
  add_mark(((const struct watch*)watch)->label);
}

static void watch_instructions(struct qemu_plugin_tb* tb, size_t n) {
  for (size_t i = 0; i < n; i++) {
    struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
    uint64_t address = qemu_plugin_insn_vaddr(insn);
    for (unsigned w = 0; w < watch_count; w++)
      if (watches[w].address == address)
        qemu_plugin_register_vcpu_insn_exec_cb(insn, on_watched, QEMU_PLUGIN_CB_NO_REGS, &watches[w]);
  }
}

const void* qemu_plugin_insn_data(const struct qemu_plugin_insn*);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn*);

/* Once calls are counted whole: each block says what it begins in, and every call and return
 * is followed. */
static void translate_followed(struct qemu_plugin_tb* tb, size_t n) {
  struct block_kind* block = malloc(sizeof *block);
  if (block == NULL) return;
  block->n = n;
  block->kind = BEGINS_PLAIN;
  if (n > 0) {
    uint64_t address = qemu_plugin_insn_vaddr(qemu_plugin_tb_get_insn(tb, 0));
    if (in_ranges(kept_ranges, kept_count, address)) block->kind |= BEGINS_KEPT;
    else if (in_ranges(leaving_ranges, leaving_count, address)) block->kind |= BEGINS_LEAVING;
    if (in_ranges(whole_ranges, whole_count, address)) block->kind |= BEGINS_WHOLE;
    if (in_ranges(beneath_ranges, beneath_count, address)) block->kind |= BEGINS_BENEATH;
  }
  qemu_plugin_register_vcpu_tb_exec_cb(tb, on_exec_followed, QEMU_PLUGIN_CB_NO_REGS, block);
  for (size_t i = 0; i < n; i++) {
    struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
    int which = call_or_return(qemu_plugin_insn_data(insn), qemu_plugin_insn_size(insn));
    if (which != 0)
      qemu_plugin_register_vcpu_insn_exec_cb(insn, which == 1 ? on_call : on_return, QEMU_PLUGIN_CB_NO_REGS, NULL);
  }
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  size_t n = qemu_plugin_tb_n_insns(tb);
  struct profiled_block* profiled = profile_path != NULL && n > 0
      ? profiled_block_at(qemu_plugin_insn_vaddr(qemu_plugin_tb_get_insn(tb, 0)), n) : NULL;
  if (profiled != NULL)
    qemu_plugin_register_vcpu_tb_exec_cb(tb, on_exec_profiled, QEMU_PLUGIN_CB_NO_REGS, profiled);
  if (whole_count != 0) {
    translate_followed(tb, n);
    if (__atomic_load_n(&watch_count, __ATOMIC_ACQUIRE) != 0) watch_instructions(tb, n);
    return;
  }
  qemu_plugin_vcpu_udata_cb_t counter = on_exec;
  if (n > 0 && (leaving_count != 0 || kept_count != 0)) {
    uint64_t address = qemu_plugin_insn_vaddr(qemu_plugin_tb_get_insn(tb, 0));
    if (in_ranges(kept_ranges, kept_count, address)) counter = on_exec_kept;
    else if (in_ranges(leaving_ranges, leaving_count, address)) counter = on_exec_leaving;
  }
  qemu_plugin_register_vcpu_tb_exec_cb(tb, counter, QEMU_PLUGIN_CB_NO_REGS, (void*)(uintptr_t)n);
  if (__atomic_load_n(&watch_count, __ATOMIC_ACQUIRE) != 0) watch_instructions(tb, n);
}

static void register_callbacks(qemu_plugin_id_t id);

/* A watch on code already translated takes effect once the translations are flushed. */
static void add_watch(qemu_plugin_id_t id, uint64_t address, uint64_t label) {
  if (watch_count >= MAX_WATCHES) return;
  watches[watch_count] = (struct watch){address, label};
  __atomic_store_n(&watch_count, watch_count + 1, __ATOMIC_RELEASE);
  qemu_plugin_reset(id, register_callbacks);
}

/* Ranges take effect once the translations are flushed, as watches do. */
static void add_range(qemu_plugin_id_t id, struct range* ranges, unsigned* count, uint64_t low,
                      uint64_t high) {
  if (*count >= MAX_RANGES) return;
  ranges[*count] = (struct range){low, high};
  *count += 1;
  qemu_plugin_reset(id, register_callbacks);
}

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t number, uint64_t label,
                       uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                       uint64_t a7, uint64_t a8) {
  (void)vcpu; (void)a4; (void)a5; (void)a6; (void)a7; (void)a8;
  if (number != MARKER_SYSCALL) return;
  /* The 32-bit guest's arguments arrive sign-extended. */
  if ((uint32_t)label == WATCH_REQUEST) add_watch(id, (uint32_t)a2, (uint32_t)a3);
  else if ((uint32_t)label == LEAVE_OUT_REQUEST)
    add_range(id, leaving_ranges, &leaving_count, (uint32_t)a2, (uint32_t)a3);
  else if ((uint32_t)label == KEEP_REQUEST)
    add_range(id, kept_ranges, &kept_count, (uint32_t)a2, (uint32_t)a3);
  else if ((uint32_t)label == WHOLE_REQUEST)
    add_range(id, whole_ranges, &whole_count, (uint32_t)a2, (uint32_t)a3);
  else if ((uint32_t)label == BENEATH_REQUEST)
    add_range(id, beneath_ranges, &beneath_count, (uint32_t)a2, (uint32_t)a3);
  else add_mark((uint32_t)label);
}

static void at_exit(qemu_plugin_id_t id, void* p) {
  (void)id; (void)p;
  char line[96];
  if (profile_path != NULL) write_profile();
  unsigned n = mark_count < MAX_MARKS ? mark_count : MAX_MARKS;
  for (unsigned i = 0; i < n; i++) {
    snprintf(line, sizeof line, "mark %llu %llu\n", (unsigned long long)marks[i].label,
             (unsigned long long)marks[i].total);
    qemu_plugin_outs(line);
  }
  snprintf(line, sizeof line, "instructions: %llu\n", (unsigned long long)total_so_far());
  qemu_plugin_outs(line);
  for (int i = 0; i < MAX_THREADS; i++)
    if (counts[i] != 0 || left_out[i]) {
      snprintf(line, sizeof line, "thread %d: %llu%s\n", i, (unsigned long long)counts[i],
               left_out[i] ? " (left out since it ran a left-out range)" : "");
      qemu_plugin_outs(line);
    }
}

static void register_callbacks(qemu_plugin_id_t id) {
  qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
  qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
  qemu_plugin_register_atexit_cb(id, at_exit, NULL);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const struct qemu_info_t* info,
                                                               int argc, char** argv) {
  (void)info;
  for (int i = 0; i < argc; i++)
    if (strncmp(argv[i], "profile=", 8) == 0) profile_path = strdup(argv[i] + 8);
  register_callbacks(id);
  return 0;
}
