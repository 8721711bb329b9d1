// Debian's python3-dbfread as a peer for the file database's tests: finds a python that can
// import it and runs scripts beside the tables.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace quillon::library {

// A python that can import dbfread, or "".
inline std::string PythonWithDbfread() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    std::string command = std::string(python) + " -c 'import dbfread' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) return python;
  }
  return {};
}

// Runs a python script in `directory`; its standard output.
inline std::string RunPython(const std::string& python, const std::string& directory,
                             const std::string& script) {
  std::string path = directory + "/script.py";
  std::ofstream(path) << script;
  std::string command = "cd '" + directory + "' && " + python + " script.py 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

}  // namespace quillon::library
