// The run command's views of the running system: the situation library's new situations and
// the model it keeps (or, with no reader installed, the model's own view through the
// interceptor). The views load the system's libraries into the phone program itself, so they
// are closed before the package is removed (a loaded library cannot be deleted) and opened
// again once a boot has started the reader.
#pragma once

#include "scenario.h"

#include <functional>
#include <string>

namespace phone {

class RunViews {
 public:
  explicit RunViews(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  ~RunViews() { close(); }
  RunViews(const RunViews&) = delete;
  RunViews& operator=(const RunViews&) = delete;

  // Beside the running reader: its situations and its library's model.
  void open_beside_reader();
  // Without a reader: the model's own view.
  void open_model_only();
  void close();
  // Around each step of a scenario: an uninstall closes the views first; a boot that started
  // the reader opens them again.
  void before_step(const Step& step);
  void after_step(const Step& step);
  // The lines of what the views show since the last call (the model, the new situations).
  void log_what_is_shown();

  bool model_shown() const { return model_; }
  bool situations_shown() const { return situations_; }

 private:
  std::function<void(const std::string&)> log_;
  bool model_ = false;
  bool situations_ = false;
  bool model_only_ = false;
};

}  // namespace phone
