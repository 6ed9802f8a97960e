// bench/read_floor.cpp: the floor the assembler is measured against: reads a file twice with
// fgets, as a two-pass tool must at the least, and does nothing else.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  char line[256];
  unsigned long count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) return 1;
    while (std::fgets(line, sizeof line, in) != nullptr) ++count;
    std::fclose(in);
  }
  return count == 0 ? 1 : 0;
}
