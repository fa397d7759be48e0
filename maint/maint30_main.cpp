// MAINT30: the maintenance utility of the 3.0 generation.
#include "maint/maint_v3.h"

int main(int argc, char** argv) {
  return maint_main_v3(argc, argv);
}
