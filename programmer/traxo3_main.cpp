// TRAXO3: the main programmer.
#include "programmer/editor/session.h"
#include "programmer/startup.h"

int main(int argc, char** argv) {
  ed::editor_install();
  return programmer_main(argc, argv);
}
