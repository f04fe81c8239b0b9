#include "options_fixture.h"
