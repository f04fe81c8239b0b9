#include "run_views.h"

#include "model_view.h"
#include "reader_program.h"
#include "restart.h"
#include "run_files.h"
#include "situation_view.h"

namespace phone {
namespace {

// The longest the start-up list's launcher may take to start the reader after a boot.
constexpr DWORD reader_start_limit_ms = 20000;

}  // namespace

class RunViews::Hold {
 public:
  explicit Hold(const RunViews& views) : lock_(views.lock_) { EnterCriticalSection(&lock_); }
  ~Hold() { LeaveCriticalSection(&lock_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

RunViews::RunViews(std::function<void(const std::string&)> log) : log_(std::move(log)) {
  InitializeCriticalSection(&lock_);
  set_before_restart([this] { close_for_restart(); });
}

RunViews::~RunViews() {
  set_before_restart({});  // waits for a restart that is closing the views
  close();
  DeleteCriticalSection(&lock_);
}

void RunViews::open_beside_reader() {
  Hold hold(*this);
  open_beside_reader_views();
}

void RunViews::open_beside_reader_views() {
  close_views();
  std::string problem = start_situation_view();
  if (problem.empty()) situations_ = true;
  else log_("no situations: " + problem);
  problem = start_library_model_view();
  if (problem.empty()) model_ = true;
  else log_("no off-screen model: " + problem);
}

void RunViews::open_model_only() {
  Hold hold(*this);
  close_views();
  std::string problem = start_model_view();
  model_ = model_only_ = problem.empty();
  if (!model_) log_("no off-screen model: " + problem);
}

void RunViews::close() {
  Hold hold(*this);
  close_views();
}

void RunViews::close_views() {
  if (model_ || model_only_) stop_model_view();
  if (situations_) stop_situation_view();
  model_ = situations_ = model_only_ = false;
  closed_by_restart_ = false;
  closed_by_reader_end_ = false;
}

void RunViews::close_for_restart() {
  Hold hold(*this);
  if (!model_ && !situations_) return;
  bool model_only = model_only_;
  close_views();
  closed_by_restart_ = true;
  was_model_only_ = model_only;
  restarts_at_close_ = restarts_done();
  log_("the views let go of the system's libraries for the restart");
}

void RunViews::before_step(const Step& step) {
  if (step.kind == StepKind::uninstall) close();
  // A program started after the reader ended may be a new reader: it loads the libraries afresh.
  if (step.kind == StepKind::start) let_go_of_an_ended_reader();
}

// The reader the views were opened beside has ended (Quit): the views let go of its libraries,
// so that a reader started again finds them fresh, not with the ended reader's data, and come
// back once a reader shows its window again.
bool RunViews::let_go_of_an_ended_reader() {
  Hold hold(*this);
  if (!situations_ || reader_window_shown()) return false;
  close_views();
  closed_by_reader_end_ = true;
  log_("the views let go of the system's libraries: the reader ended");
  return true;
}

void RunViews::after_step(const Step& step) {
  if (let_go_of_an_ended_reader()) return;
  bool reopen_after_restart = false;
  bool model_only = false;
  {
    Hold hold(*this);
    if (situations_ || model_) return;
    if (closed_by_reader_end_ && reader_window_shown()) {
      open_beside_reader_views();
      return;
    }
    // After a restart that closed them, the views come back once its boot is done: at the boot
    // step, or at the first step that finds the new boot's reader up.
    reopen_after_restart = closed_by_restart_ && restarts_done() > restarts_at_close_;
    model_only = reopen_after_restart && was_model_only_;
    if (step.kind != StepKind::boot && !(reopen_after_restart && (model_only || reader_window_shown()))) return;
  }
  if (reader_installed()) {
    // Waited for without the lock: a restart may begin meanwhile.
    if (!wait_for_reader_started_at_boot(reader_start_limit_ms)) {
      log_("the boot started no reader: the views stay closed");
      return;
    }
    Hold hold(*this);
    if (!situations_ && !model_) open_beside_reader_views();
  } else if (model_only) {
    open_model_only();
  }
}

void RunViews::log_what_is_shown() {
  Hold hold(*this);
  if (model_)
    for (const std::string& line : model_log_lines(model_lines())) log_(line);
  if (situations_)
    for (const SituationTree& tree : new_situation_trees())
      for (const std::string& line : situation_log_lines(tree)) log_(line);
}

bool RunViews::model_shown() const {
  Hold hold(*this);
  return model_;
}

bool RunViews::situations_shown() const {
  Hold hold(*this);
  return situations_;
}

}  // namespace phone
