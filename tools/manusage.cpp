// manusage: makes the header holding a program's --help text from its manual page.
//   manusage PAGE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "usage_text.h"

// Reads the whole manual page, turns it into help text with UsageFromManPage and writes it as a
// header through UsageHeader, naming the page by its path after the last slash (the whole path
// when there is none, since npos + 1 wraps to 0). Exits 2 on wrong arguments, 1 on failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: manusage PAGE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "manusage: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  page << in.rdbuf();
  std::string text;
  std::string error;
  if (!quillon::tools::UsageFromManPage(page.str(), text, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::string name = argv[1];
  name = name.substr(name.find_last_of('/') + 1);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << quillon::tools::UsageHeader(text, name);
  out.close();
  if (!out) {
    std::cerr << "manusage: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
