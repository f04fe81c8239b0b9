/* A plugin for qemu's user-mode emulator that prices stretches of a run in guest instructions:
 * it counts the instructions of every thread, and when the guest makes the marker system call
 * (instruction_marks.h) it notes the label and the instructions all threads ran so far. At the
 * exit it prints "mark LABEL TOTAL" a mark, in order, then "instructions: TOTAL". A stretch's
 * price is the difference of two marks' totals; it covers every thread, so work handed to
 * another thread (the speech server, the detection thread) counts. Built by
 * count_instructions.sh (gcc, 64-bit) into the user's cache folder. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t, struct qemu_plugin_tb*);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int, void*);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t, void*);
typedef void (*qemu_plugin_vcpu_syscall_cb_t)(qemu_plugin_id_t, unsigned int, int64_t, uint64_t,
                                              uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                                              uint64_t, uint64_t);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t, qemu_plugin_vcpu_tb_trans_cb_t);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb*, qemu_plugin_vcpu_udata_cb_t,
                                          enum qemu_plugin_cb_flags, void*);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t, qemu_plugin_vcpu_syscall_cb_t);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t, qemu_plugin_udata_cb_t, void*);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb*);
void qemu_plugin_outs(const char*);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

/* Must match instruction_marks.h: a system call number no kernel gives a meaning. */
#define MARKER_SYSCALL 0x7A11

#define MAX_THREADS 256
static uint64_t counts[MAX_THREADS];

#define MAX_MARKS 65536
struct mark { uint64_t label; uint64_t total; };
static struct mark marks[MAX_MARKS];
static unsigned mark_count;

static void on_exec(unsigned int vcpu, void* n) {
  __atomic_fetch_add(&counts[vcpu % MAX_THREADS], (uint64_t)(uintptr_t)n, __ATOMIC_RELAXED);
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  qemu_plugin_register_vcpu_tb_exec_cb(tb, on_exec, QEMU_PLUGIN_CB_NO_REGS,
                                       (void*)(uintptr_t)qemu_plugin_tb_n_insns(tb));
}

static uint64_t total_so_far(void) {
  uint64_t total = 0;
  for (int i = 0; i < MAX_THREADS; i++) total += __atomic_load_n(&counts[i], __ATOMIC_RELAXED);
  return total;
}

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t number, uint64_t label,
                       uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                       uint64_t a7, uint64_t a8) {
  (void)id; (void)vcpu; (void)a2; (void)a3; (void)a4; (void)a5; (void)a6; (void)a7; (void)a8;
  if (number != MARKER_SYSCALL) return;
  unsigned slot = __atomic_fetch_add(&mark_count, 1, __ATOMIC_RELAXED);
  if (slot < MAX_MARKS) marks[slot] = (struct mark){label, total_so_far()};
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
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const struct qemu_info_t* info,
                                                               int argc, char** argv) {
  (void)info; (void)argc; (void)argv;
  qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
  qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
  qemu_plugin_register_atexit_cb(id, at_exit, NULL);
  return 0;
}
