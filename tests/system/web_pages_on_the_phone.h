// The reader on the phone with the phone's web pages (data/Web) installed, its start-up's speech
// over.
#pragma once

#include "reader_on_the_phone.h"

namespace phone_test {

class ReaderWithWebPages : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    install_web_pages();
    readers_lines(spoken());  // the start-up's speech is over
  }
};

}  // namespace phone_test
