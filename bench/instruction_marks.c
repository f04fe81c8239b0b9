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
 * the painter's thread). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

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

#define MAX_THREADS 256
static uint64_t counts[MAX_THREADS];
static unsigned char left_out[MAX_THREADS];

#define MAX_RANGES 8
struct range { uint64_t low, high; };
static struct range leaving_ranges[MAX_RANGES], kept_ranges[MAX_RANGES];
static unsigned leaving_count, kept_count;

#define MAX_MARKS 65536
struct mark { uint64_t label; uint64_t total; };
static struct mark marks[MAX_MARKS];
static unsigned mark_count;

#define MAX_WATCHES 8
struct watch { uint64_t address; uint64_t label; };
static struct watch watches[MAX_WATCHES];
static unsigned watch_count;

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

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  size_t n = qemu_plugin_tb_n_insns(tb);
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
  else add_mark((uint32_t)label);
}

static void at_exit(qemu_plugin_id_t id, void* p) {
  (void)id; (void)p;
  char line[96];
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
  (void)info; (void)argc; (void)argv;
  register_callbacks(id);
  return 0;
}
