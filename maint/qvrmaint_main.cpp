// QVRMAINT: the maintenance utility for service personnel.
#include "maint/maint.h"

int main(int argc, char** argv) {
  return maint_main(argc, argv);
}
