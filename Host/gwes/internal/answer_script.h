// Answers that tests queue for calls the platform would ask the user about (message boxes,
// pop-up menus), with the bounded record of the calls asked.
#pragma once

#include "kernel/internal/recorder.h"

#include <deque>
#include <mutex>
#include <vector>

namespace host {

template <typename Answer, typename Call>
class AnswerScript {
 public:
  void set(const std::vector<Answer>& answers) {
    std::lock_guard guard(lock_);
    answers_.assign(answers.begin(), answers.end());
  }
  // The next queued answer, or `fallback` when none is queued.
  Answer next(Answer fallback) {
    std::lock_guard guard(lock_);
    if (answers_.empty()) return fallback;
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // The next queued answer into `answer`; false (and `answer` unchanged) when none is queued.
  bool next_if_any(Answer& answer) {
    std::lock_guard guard(lock_);
    if (answers_.empty()) return false;
    answer = answers_.front();
    answers_.pop_front();
    return true;
  }
  void record(Call call) { calls_.add(std::move(call)); }
  std::vector<Call> take_calls() { return calls_.take(); }

 private:
  std::mutex lock_;
  std::deque<Answer> answers_;
  Recorder<Call> calls_;
};

}  // namespace host
