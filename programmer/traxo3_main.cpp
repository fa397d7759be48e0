// TRAXO3: the main programmer.
#include "programmer/startup.h"

int main(int argc, char** argv) { return programmer_main(argc, argv); }
