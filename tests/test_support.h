// Helpers shared by the tests: temporary directories, files, and runs of
// the real foilsmith binary with a prepared standard input.
//
// The end-to-end tests run this build's binary, or the one named in the
// environment variable FOILSMITH_TEST_EXE, started through the command in
// FOILSMITH_TEST_RUNNER when that is set: tests/wine_e2e.sh runs them so
// against the Windows build under wine. A Windows binary (a name ending in
// ".exe") must write CR LF line ends; its console text and documents are
// compared after CR LF becomes LF.
#ifndef FOILSMITH_TESTS_TEST_SUPPORT_H_
#define FOILSMITH_TESTS_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "expected_preamble.h"
#include "latex/slide_writer.h"
#include "latex/writer.h"
#include "model/presentation.h"

namespace foilsmith::testing {

// The whole document for a deck read into the model, through the writer;
// returns the number of frames. `report`, when given, gets the writer's
// lines about characters written as "?".
inline int ConvertDeck(const model::Presentation& deck, std::ostream& document,
                       std::ostream& console, bool live_console,
                       std::vector<std::string>* report = nullptr) {
  BeamerWriter writer(BeamerOutput{document, console, live_console});
  writer.WriteHeader({}, DeckPackages(deck));
  writer.WritePresentation(deck);
  writer.WriteTrailer();
  if (report != nullptr) *report = writer.ReplacementReport();
  return writer.frames();
}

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

inline std::string BinaryUnderTest() {
  const char* exe = std::getenv("FOILSMITH_TEST_EXE");
  return exe != nullptr && *exe != '\0' ? exe : FOILSMITH_EXE;
}

inline bool WindowsBinary() {
  const std::string exe = BinaryUnderTest();
  return exe.size() >= 4 && exe.compare(exe.size() - 4, 4, ".exe") == 0;
}

// The shell words that start the binary under test, its runner first.
inline std::string BinaryCommand() {
  const char* runner = std::getenv("FOILSMITH_TEST_RUNNER");
  return (runner != nullptr ? std::string(runner) + " " : std::string()) + "'" +
         BinaryUnderTest() + "'";
}

// Text written by the binary under test with LF line ends. From a Windows
// binary every line feed must follow a carriage return; the pair becomes a
// line feed.
inline std::string FromPlatformText(const std::string& text, const std::string& what) {
  if (!WindowsBinary()) return text;
  std::string lf;
  lf.reserve(text.size());
  size_t bare = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bare;
    lf.push_back(text[i]);
  }
  EXPECT_EQ(bare, 0u) << what << ": line feeds without a carriage return";
  return lf;
}

// A document the binary under test wrote, with LF line ends.
inline std::string ReadDocument(const std::string& path) {
  return FromPlatformText(ReadFile(path), path);
}

struct BinaryRun {
  int exit_code = -1;   // -1 when the program did not exit normally
  std::string console;  // everything it wrote to standard output, LF line ends
  bool paused = false;  // the command interpreter's pause prompt followed it
};

// On Windows the pause command's prompt ends the console text; it is
// taken off, so that the rest compares as on every platform.
inline void TakeOffPausePrompt(BinaryRun& run) {
  if (!WindowsBinary()) return;
  const size_t prompt = run.console.rfind("Press any key");
  if (prompt == std::string::npos) return;
  run.console.erase(prompt);
  run.paused = true;
}

// Runs the foilsmith binary in `dir` with `input` as its standard input
// (or with standard input closed when `close_stdin` is set).
inline BinaryRun RunFoilsmith(const TempDir& dir, const std::string& input,
                              bool close_stdin = false) {
  const std::string in_path = dir / ".stdin";
  const std::string out_path = dir / ".console";
  WriteFile(in_path, input);
  const std::string command = "cd '" + dir.path().string() + "' && " + BinaryCommand() +
                              (close_stdin ? std::string(" <&-") : " < '" + in_path + "'") +
                              " > '" + out_path + "'";
  const int status = std::system(command.c_str());
  BinaryRun result;
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.console = FromPlatformText(ReadFile(out_path), "console");
  TakeOffPausePrompt(result);
  std::filesystem::remove(in_path);
  std::filesystem::remove(out_path);
  return result;
}

// An input stream that gives `limit` bytes of `bytes` and then fails, as a
// disk or a network share can.
class FailingInput : public std::streambuf {
 public:
  FailingInput(const std::string& bytes, size_t limit) : bytes_(bytes.substr(0, limit)) {
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string bytes_;
};

}  // namespace foilsmith::testing

#endif  // FOILSMITH_TESTS_TEST_SUPPORT_H_
