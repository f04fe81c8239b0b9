/* Preloaded into a 32-bit program by instruction_profile.sh: at the exit it copies the program's
 * memory map (where each library was loaded) to the file named by MEMORY_MAP_OUT, so that the
 * profile's guest addresses can be named. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((destructor)) static void copy_memory_map(void) {
  const char* path = getenv("MEMORY_MAP_OUT");
  if (path == NULL) return;
  FILE* map = fopen("/proc/self/maps", "r");
  FILE* out = map != NULL ? fopen(path, "w") : NULL;
  char line[1024];
  while (out != NULL && fgets(line, sizeof line, map) != NULL) fputs(line, out);
  if (out != NULL) fclose(out);
  if (map != NULL) fclose(map);
}
