// Rendering on the booted phone: a reader-like program renders an utterance of two sentences
// through Zym32, the server, Fluvane and the outside engine; the transcript holds both sentences
// in order and the program saw the index marks of both blocks pass in order. With the speech
// switch off, only the block added before the switch went off reaches the engine.
#include "speech_on_phone.h"

namespace {

class RenderingOnThePhone : public SpeechOnThePhone {
 protected:
  RenderingOnThePhone() : SpeechOnThePhone("render_probe.exe") {}
};

TEST_F(RenderingOnThePhone, TwoSentencesAreHeardInOrderAndTheirMarksPassInOrder) {
  EXPECT_EQ(0u, run_probe());
  // Two starts of speech: one transcript line per sentence (the word break before the first
  // block is sent as it stands).
  EXPECT_EQ(heard(), " The first sentence|and the second one|");
}

TEST_F(RenderingOnThePhone, WithSpeechOffOnlyABlockAddedBeforeTheSwitchWentOffIsHeard) {
  EXPECT_EQ(0u, run_probe(u"speech-off"));
  EXPECT_EQ(heard(), " Added before the switch|");
}

}  // namespace
