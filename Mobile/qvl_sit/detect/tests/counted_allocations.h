// The test program's global allocations are counted while they live, so that a test can see
// a record or a string freed: the count after a step that must free all it made equals the
// count before it.
#pragma once

long live_allocations();
