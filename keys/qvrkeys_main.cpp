// QVRKEYS: lists, creates, changes and deletes the keypad files of the keypad directory.
#include "keys/keypads.h"

int main(int argc, char** argv) {
  return keypads_main(argc, argv);
}
