#include "thread_wrapper.h"

HANDLE create_thread(LPTHREAD_START_ROUTINE start, DWORD* thread_id, LPVOID parameter) {
  return CreateThread(nullptr, 0, start, parameter, 0, thread_id);
}
