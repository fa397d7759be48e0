// QVRPRINT: prints one personality to the screen, a printer or a listing file.
#include "print/print_options.h"

int main(int argc, char** argv) {
  return print_main(argc, argv);
}
