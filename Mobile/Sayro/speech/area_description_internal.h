// Shared between the description of state bits and of derived states.
#pragma once

#include "area_description.h"

// One state of one description: the call's inputs and the area to compare with.
struct StateCall {
  const ReaderSituation* situation;
  UString* utterance;
  const AreaVerbosity* entry;
  const Area* area;
  DWORD flags;
  const Area* comparison;
  bool reference_chosen;
};

// Appends a derived state (239..254) as its row says; the utterance is not null.
void describe_derived_state(const StateCall& call, DWORD state);
