#include "run_views.h"

#include "model_view.h"
#include "reader_program.h"
#include "run_files.h"
#include "situation_view.h"

namespace phone {
namespace {

// The longest the start-up list's launcher may take to start the reader after a boot.
constexpr DWORD reader_start_limit_ms = 20000;

}  // namespace

void RunViews::open_beside_reader() {
  close();
  std::string problem = start_situation_view();
  if (problem.empty()) situations_ = true;
  else log_("no situations: " + problem);
  problem = start_library_model_view();
  if (problem.empty()) model_ = true;
  else log_("no off-screen model: " + problem);
}

void RunViews::open_model_only() {
  close();
  std::string problem = start_model_view();
  model_ = model_only_ = problem.empty();
  if (!model_) log_("no off-screen model: " + problem);
}

void RunViews::close() {
  if (model_ || model_only_) stop_model_view();
  if (situations_) stop_situation_view();
  model_ = situations_ = model_only_ = false;
}

void RunViews::before_step(const Step& step) {
  if (step.kind == StepKind::uninstall) close();
}

void RunViews::after_step(const Step& step) {
  if (step.kind != StepKind::boot || situations_ || model_ || !reader_installed()) return;
  if (wait_for_reader_started_at_boot(reader_start_limit_ms)) open_beside_reader();
  else log_("the boot started no reader: the views stay closed");
}

void RunViews::log_what_is_shown() {
  if (model_)
    for (const std::string& line : model_log_lines(model_lines())) log_(line);
  if (situations_)
    for (const SituationTree& tree : new_situation_trees())
      for (const std::string& line : situation_log_lines(tree)) log_(line);
}

}  // namespace phone
