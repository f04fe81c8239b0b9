// The run command's views of the running system: the situation library's new situations and
// the model it keeps (or, with no reader installed, the model's own view through the
// interceptor). The views load the system's libraries into the phone program itself, so they
// are closed before the package is removed (a loaded library cannot be deleted) and as every
// restart begins and once the reader they were opened beside has ended (the next reader must
// load those libraries afresh, not find them in memory with the ended reader's data), and opened
// again after the boot or once a reader shows its window again.
#pragma once

#include "scenario.h"

#include <windows.h>

#include <functional>
#include <string>

namespace phone {

class RunViews {
 public:
  // The views follow the phone's restarts from now on (one set of views does at a time).
  explicit RunViews(std::function<void(const std::string&)> log);
  ~RunViews();
  RunViews(const RunViews&) = delete;
  RunViews& operator=(const RunViews&) = delete;

  // Beside the running reader: its situations and its library's model.
  void open_beside_reader();
  // Without a reader: the model's own view.
  void open_model_only();
  void close();
  // Around each step of a scenario: an uninstall closes the views first; a boot (or, after a
  // restart that closed them, the first step once the reader of the new boot shows its window)
  // opens them again.
  void before_step(const Step& step);
  void after_step(const Step& step);
  // The lines of what the views show since the last call (the model, the new situations).
  void log_what_is_shown();

  bool model_shown() const;
  bool situations_shown() const;

 private:
  class Hold;
  // A restart begins (on the restart's thread): the views are closed until its boot.
  void close_for_restart();
  void close_views();
  void open_beside_reader_views();
  // Closes the views opened beside a reader that has ended; true when it did.
  bool let_go_of_an_ended_reader();

  std::function<void(const std::string&)> log_;
  // The views are used by the player's thread and closed by a restart's thread.
  mutable CRITICAL_SECTION lock_;
  bool model_ = false;
  bool situations_ = false;
  bool model_only_ = false;
  // A restart closed the views; what was open then, and the restarts done before it.
  bool closed_by_restart_ = false;
  bool was_model_only_ = false;
  DWORD restarts_at_close_ = 0;
  // The reader the views were opened beside ended: they open again beside the next one.
  bool closed_by_reader_end_ = false;
};

}  // namespace phone
