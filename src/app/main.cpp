// FLETCHWISE PLUS: the program entry. No arguments; always ends with status 1.
#include "app/commands.h"

int main() { runProgram(); }
