/*
 * Hands every argument word, program name included, to qvrio_main and exits with its result.
 */
#include <string>
#include <vector>

#include "radio/io/qvrio.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  return qvrio_main(words);
}
