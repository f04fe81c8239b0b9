// The call scenario (Host/device/scenarios/call.txt) played on the phone a step at a time: a
// call rings, the extended keys' 3 has the reader say the last caller's number and name, and
// after the call is answered and ended the keys say the same caller again.
#include "scenario_checks.h"

namespace {

using phone_test::Heard;
using phone_test::ScenarioCheck;
using phone_test::ScenarioOnThePhone;

const std::vector<std::string> ada_calls = {"last caller number", "15550123", "last caller", "Ada Lovelace"};

// The reader does not announce a call by itself: the ringing, the answer and the end are silent.
TEST_F(ScenarioOnThePhone, TheCallScenarioSaysTheLastCallerOnTheExtendedKeys3) {
  play_checked("call.txt", {
                               {"said 10000", Heard::exactly, {}},
                               {"call +15550123 Ada Lovelace", Heard::exactly, {}},
                               {"key home\nsaid 10000", Heard::exactly, {"Smart keys mode."}},
                               {"key up\nsaid 10000", Heard::exactly, {"Extended keys mode."}},
                               {"key 3\nsaid 10000", Heard::exactly, ada_calls},
                               {"answer", Heard::exactly, {}},
                               {"hangup", Heard::exactly, {}},
                               {"key home\nsaid 10000", Heard::exactly, {"Smart keys mode."}},
                               {"key up\nsaid 10000", Heard::exactly, {"Extended keys mode."}},
                               {"key 3\nsaid 10000", Heard::exactly, ada_calls},
                               {"end", Heard::exactly, {}},
                           });
}

}  // namespace
