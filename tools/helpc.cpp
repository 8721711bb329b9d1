// helpc: compiles the help source into the help file.
//   helpc SOURCE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "help_compiler.h"

// Reads the whole source file in binary mode, passes it to CompileHelp and writes the returned
// bytes to the output path, truncating any old file. Exits 2 on a wrong argument count and 1 when
// reading, compiling or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: helpc SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "helpc: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  std::string output;
  std::string error;
  if (!quillon::tools::CompileHelp(source.str(), output, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << output;
  out.close();
  if (!out) {
    std::cerr << "helpc: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
