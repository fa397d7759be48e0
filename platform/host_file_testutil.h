// Whole host files for the tests: read as they are ("" when missing), written over.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_host_file(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}
