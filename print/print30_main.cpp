// PRINT30: prints one 3.0 personality to the screen, a printer or a listing file.
#include "print/print_options_v3.h"

int main(int argc, char** argv) {
  return print_main_v3(argc, argv);
}
