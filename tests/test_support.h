// Helpers shared by the tests: temporary directories, files, and runs of
// the real foilsmith binary with a prepared standard input.
#ifndef FOILSMITH_TESTS_TEST_SUPPORT_H_
#define FOILSMITH_TESTS_TEST_SUPPORT_H_

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "expected_preamble.h"

namespace foilsmith::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("foilsmith-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct BinaryRun {
  int exit_code = -1;   // -1 when the program did not exit normally
  std::string console;  // everything it wrote to standard output
};

// Runs the foilsmith binary in `dir` with `input` as its standard input
// (or with standard input closed when `close_stdin` is set).
inline BinaryRun RunFoilsmith(const TempDir& dir, const std::string& input,
                              bool close_stdin = false) {
  const std::string in_path = dir / ".stdin";
  const std::string out_path = dir / ".console";
  WriteFile(in_path, input);
  const std::string command = "cd '" + dir.path().string() + "' && '" FOILSMITH_EXE "'" +
                              (close_stdin ? std::string(" <&-") : " < '" + in_path + "'") +
                              " > '" + out_path + "'";
  const int status = std::system(command.c_str());
  BinaryRun result;
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.console = ReadFile(out_path);
  std::filesystem::remove(in_path);
  std::filesystem::remove(out_path);
  return result;
}

}  // namespace foilsmith::testing

#endif  // FOILSMITH_TESTS_TEST_SUPPORT_H_
