#include "model_status.h"

DWORD model_status = 0;
