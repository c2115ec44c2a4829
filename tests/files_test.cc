// The file layer on its own: the input read in blocks with its errors kept,
// and the document that appears whole or not at all.
#include "io/input_file.h"
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <istream>
#include <ostream>
#include <set>
#include <string>

#include "test_support.h"

namespace foilsmith {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Lines of every length around the block size, so that lines cross block
// boundaries in every way.
std::string ManyLines() {
  std::string bytes;
  for (int i = 0; bytes.size() < 300 * 1024; ++i) {
    bytes.append(static_cast<size_t>(i * 37 % 70000), static_cast<char>('a' + i % 26));
    bytes += i % 3 ? "\n" : "\r\n";
  }
  return bytes + "no line end";
}

TEST(InputFileTest, ReadsEveryByteInAnyPieces) {
  TempDir dir;
  const std::string bytes = ManyLines();
  WriteFile(dir / "in.rtf", bytes);
  for (const size_t piece : {size_t{1}, size_t{1000}, size_t{65536}, size_t{200000}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    InputFile file;
    ASSERT_TRUE(file.Open(dir / "in.rtf"));
    std::istream in(&file);
    std::string got;
    std::string part(piece, '\0');
    while (in.read(part.data(), static_cast<std::streamsize>(piece)) || in.gcount() > 0) {
      got.append(part, 0, static_cast<size_t>(in.gcount()));
    }
    EXPECT_TRUE(got == bytes) << "read " << got.size() << " of " << bytes.size();
    EXPECT_EQ(file.error(), 0);
  }
}

// A regular file tells how much of it is left, so that a long line can be
// given its room at once; a pipe or device does not know.
TEST(InputFileTest, TellsWhatIsLeftOfARegularFile) {
  TempDir dir;
  WriteFile(dir / "in.rtf", std::string(200000, 'x'));
  InputFile file;
  ASSERT_TRUE(file.Open(dir / "in.rtf"));
  std::istream in(&file);
  EXPECT_EQ(file.in_avail(), 200000);
  std::string part(70000, '\0');
  in.read(part.data(), 70000);
  EXPECT_EQ(file.in_avail(), 130000);
  in.read(part.data(), 70000);
  in.read(part.data(), 70000);
  EXPECT_EQ(in.gcount(), 60000);
  EXPECT_LE(file.in_avail(), 0);

  InputFile device;
  ASSERT_TRUE(device.Open("/dev/zero"));
  EXPECT_EQ(device.in_avail(), 0);
}

TEST(InputFileTest, NamesThatCannotBeOpened) {
  TempDir dir;
  fs::create_directory(dir / "deck.rtf");
  const struct {
    std::string name;
    int error;
    const char* detail;
  } cases[] = {
      {dir / "deck.rtf", EISDIR, "Is a directory"},
      {dir / "absent.rtf", ENOENT, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputFile file;
    EXPECT_FALSE(file.Open(c.name));
    EXPECT_EQ(file.error(), c.error);
    const Status status = file.status();
    EXPECT_EQ(status.kind(), Status::Kind::kOpen);
    EXPECT_EQ(status.file(), c.name);
    EXPECT_EQ(status.detail(), c.detail);
  }
}

// Reading a process's own memory at address 0 fails with an I/O error
// after the file has opened: a read error the kernel really reports.
TEST(InputFileTest, AReadErrorEndsTheStreamAndIsKept) {
  InputFile file;
  if (!file.Open("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  std::istream in(&file);
  std::string line;
  EXPECT_FALSE(std::getline(in, line));
  EXPECT_EQ(file.error(), EIO);
  const Status status = file.status();
  EXPECT_EQ(status.kind(), Status::Kind::kRead);
  EXPECT_EQ(status.file(), "/proc/self/mem");
  EXPECT_EQ(status.detail(), "Input/output error");
}

// Standard input is read from where the process got it, told by name, and
// left open; its read errors are kept like a file's.
TEST(InputFileTest, AnAdoptedDescriptorIsReadFromItsPosition) {
  TempDir dir;
  WriteFile(dir / "in.rtf", "skipped|the rest\n");
  const int fd = open((dir / "in.rtf").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 8, SEEK_SET), 8);
  {
    InputFile file;
    file.Adopt(fd, "standard input");
    EXPECT_EQ(file.in_avail(), 9);
    std::istream in(&file);
    std::string rest;
    std::getline(in, rest, '\0');
    EXPECT_EQ(rest, "the rest\n");
    EXPECT_TRUE(file.status().ok());
  }
  EXPECT_EQ(close(fd), 0) << "the descriptor was closed by the input";

  const int folder = open(dir.path().c_str(), O_RDONLY);
  ASSERT_GE(folder, 0);
  InputFile file;
  file.Adopt(folder, "standard input");
  std::istream in(&file);
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  const Status status = file.status();
  EXPECT_EQ(status.kind(), Status::Kind::kRead);
  EXPECT_EQ(status.file(), "standard input");
  EXPECT_EQ(status.detail(), "Is a directory");
  close(folder);
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Writes `text` through an OutputFile on `name` with a flush after every
// line, as the writer does, and commits it unless `commit` is false.
bool WriteDocument(const std::string& name, const std::string& text, bool commit = true) {
  OutputFile file;
  const bool opened = file.Open(name);
  std::ostream out(&file);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    out.write(text.data() + at, static_cast<std::streamsize>(end - at)).flush();
    at = end;
  }
  if (!commit) return opened;
  return file.Commit() && opened;
}

TEST(OutputFileTest, CommitReplacesTheOutputKeepingItsPermissions) {
  TempDir dir;
  const std::string document = "line one\nline two\n" + std::string(100000, 'x') + "\nend\n";
  WriteFile(dir / "talkB.tex", "an older document\n");
  fs::permissions(dir / "talkB.tex", fs::perms(0640));
  ASSERT_TRUE(WriteDocument(dir / "talkB.tex", document));
  EXPECT_TRUE(ReadFile(dir / "talkB.tex") == document);
  EXPECT_EQ(Mode(dir / "talkB.tex"), 0640u);
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"talkB.tex"});

  // A new file gets what the file-creation mask allows.
  const mode_t mask = umask(022);
  ASSERT_TRUE(WriteDocument(dir / "newB.tex", document));
  umask(mask);
  EXPECT_EQ(Mode(dir / "newB.tex"), 0644u);
}

TEST(OutputFileTest, NothingAppearsBeforeTheCommitAndADiscardLeavesTheOldFile) {
  TempDir dir;
  WriteFile(dir / "talkB.tex", "an older document\n");
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(dir / "talkB.tex"));
    std::ostream out(&file);
    out << "the new document, half written\n" << std::flush;
    EXPECT_EQ(ReadFile(dir / "talkB.tex"), "an older document\n");
    EXPECT_EQ(Listing(dir.path()).size(), 2u);  // the temporary file beside it
    file.Discard();
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"talkB.tex"});
  }
  {
    // Dropped without a commit, as when the conversion stops early.
    OutputFile file;
    ASSERT_TRUE(file.Open(dir / "newB.tex"));
    std::ostream(&file) << "never committed\n" << std::flush;
  }
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"talkB.tex"});
  EXPECT_EQ(ReadFile(dir / "talkB.tex"), "an older document\n");
}

// A link as the output name: the file it leads to is replaced, in its own
// folder, and the link stays a link.
TEST(OutputFileTest, ALinkedOutputReplacesItsTarget) {
  struct Case {
    const char* what;
    const char* link;  // the link's text, from the folder of talkB.tex
    const char* target;
    bool target_exists;
  } cases[] = {
      {"relative link", "decks/final.tex", "decks/final.tex", true},
      {"link to a link", "hop.tex", "decks/final.tex", true},
      {"link to a file not made yet", "decks/later.tex", "decks/later.tex", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir / "decks");
    if (c.target_exists) WriteFile(dir / c.target, "an older document\n");
    fs::create_symlink("decks/final.tex", dir / "hop.tex");
    fs::create_symlink(c.link, dir / "talkB.tex");
    ASSERT_TRUE(WriteDocument(dir / "talkB.tex", "new\n"));
    EXPECT_TRUE(fs::is_symlink(dir / "talkB.tex"));
    EXPECT_EQ(fs::read_symlink(dir / "talkB.tex"), c.link);
    EXPECT_EQ(ReadFile(dir / c.target), "new\n");
    EXPECT_EQ(Listing(dir / "decks").size(), 1u);
  }
}

TEST(OutputFileTest, OutputsThatCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir / "dirB.tex");
  fs::create_symlink("gone/away.tex", dir / "linkB.tex");
  fs::create_symlink("loopB.tex", dir / "loopB.tex");
  const struct {
    std::string name;
    int error;
    const char* detail;
  } cases[] = {
      {dir / "dirB.tex", EISDIR, "Is a directory"},
      {dir / "linkB.tex", ENOENT, "No such file or directory"},
      {dir / "missing/talkB.tex", ENOENT, "No such file or directory"},
      {dir / "loopB.tex", ELOOP, "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFile file;
    EXPECT_FALSE(file.Open(c.name));
    std::ostream out(&file);
    out << "swallowed\n" << std::flush;
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.error(), c.error);
    // The name as given, not where its link leads.
    const Status status = file.status();
    EXPECT_EQ(status.kind(), Status::Kind::kWrite);
    EXPECT_EQ(status.file(), c.name);
    EXPECT_EQ(status.detail(), c.detail);
  }
  EXPECT_EQ(Listing(dir.path()),
            (std::set<std::string>{"dirB.tex", "linkB.tex", "loopB.tex"}));
  EXPECT_TRUE(fs::is_empty(dir / "dirB.tex"));
}

// A device is written in place: it cannot be replaced, and a full one
// fails like a full disk.
TEST(OutputFileTest, DevicesAreWrittenInPlace) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_TRUE(WriteDocument("/dev/null", "into nothing\n"));
  OutputFile full;
  ASSERT_TRUE(full.Open("/dev/full"));
  std::ostream out(&full);
  out << "no room\n";
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(full.Commit());
  EXPECT_EQ(full.error(), ENOSPC);
  EXPECT_EQ(full.status().detail(), "No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace foilsmith
