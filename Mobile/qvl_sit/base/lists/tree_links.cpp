#include "tree_links.h"

#include <windows.h>

void report_refused_tree_move() {
  DEBUGMSG(1, (TEXT("Tree: refused to move a node under its own subtree\r\n")));
}
