// The call scenario (Host/device/scenarios/call.txt) played on the phone a step at a time: a
// call rings, the right soft key has the reader say the last caller's number and name, and
// after the call is answered and ended the key says the same caller again.
#include "scenario_checks.h"

namespace {

using phone_test::Heard;
using phone_test::ScenarioCheck;
using phone_test::ScenarioOnThePhone;

const std::vector<std::string> ada_calls = {"last caller number", "15550123", "last caller", "Ada Lovelace"};

// The reader does not announce a call by itself: the ringing, the answer and the end are silent.
TEST_F(ScenarioOnThePhone, TheCallScenarioSaysTheLastCallerOnTheRightSoftKey) {
  play_checked("call.txt", {
                               {"said 10000", Heard::exactly, {}},
                               {"call +15550123 Ada Lovelace", Heard::exactly, {}},
                               {"key softright\nsaid 10000", Heard::exactly, ada_calls},
                               {"answer", Heard::exactly, {}},
                               {"hangup", Heard::exactly, {}},
                               {"key softright\nsaid 10000", Heard::exactly, ada_calls},
                               {"end", Heard::exactly, {}},
                           });
}

}  // namespace
