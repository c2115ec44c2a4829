// The pictures' folder beside a document: whole or absent, replaced whole,
// and put in place with the document or not at all.
#include "io/media_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "io/output_file.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// Every name in `folder`, hidden ones too, with the bytes of the files.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadFile(entry.path().string()) : "<folder>";
  }
  return contents;
}

using Files = std::map<std::string, std::string>;

// A run: the document with `text`, and `pictures` in its folder, committed
// together unless `commit` is false.
bool RunDeck(const TempDir& dir, const std::string& text, const Files& pictures, bool commit = true) {
  OutputFile document;
  MediaFolder media;
  if (!document.Open(dir / "talkB.tex") || !media.Open(dir / "talkB-media")) return false;
  std::ostream(&document) << text;
  for (const auto& [name, bytes] : pictures) {
    if (!media.Add(name, bytes)) {
      document.Discard();
      media.Discard();
      return false;
    }
  }
  return commit && CommitDocumentAndMedia(document, media);
}

TEST(MediaFolderTest, NamesComeFromTheDocumentAndTheSlide) {
  const struct {
    const char* document;
    const char* folder;
  } kCases[] = {
      {"talkB.tex", "talkB-media"},
      {"dir/talkB.tex", "dir/talkB-media"},
      {"dir.v2/talkB", "dir.v2/talkB-media"},  // the dot of a folder is no extension
      {"talk.v2B.tex", "talk.v2B-media"},
      {".tex", ".tex-media"},
  };
  for (const auto& c : kCases) EXPECT_EQ(MediaFolderName(c.document), c.folder) << c.document;
  EXPECT_EQ(MediaFileName(3, 2, "png"), "slide3-2.png");
  EXPECT_EQ(MediaFileName(12, 10, "pdf"), "slide12-10.pdf");
}

TEST(MediaFolderTest, CommitPutsFolderInPlaceAndASecondReplacesItWhole) {
  TempDir dir;
  ASSERT_TRUE(RunDeck(dir, "one", {{"slide1-1.png", "P1"}, {"slide2-1.jpg", "J1"}}));
  EXPECT_EQ(Contents(dir.path()), (Files{{"talkB.tex", "one"}, {"talkB-media", "<folder>"}}));
  EXPECT_EQ(Contents(dir.path() / "talkB-media"),
            (Files{{"slide1-1.png", "P1"}, {"slide2-1.jpg", "J1"}}));

  // A file the user put there goes with the old folder: the folder is ours.
  WriteFile(dir / "talkB-media/notes.txt", "mine");
  ASSERT_TRUE(RunDeck(dir, "two", {{"slide1-1.pdf", "D2"}}));
  EXPECT_EQ(Contents(dir.path()), (Files{{"talkB.tex", "two"}, {"talkB-media", "<folder>"}}));
  EXPECT_EQ(Contents(dir.path() / "talkB-media"), (Files{{"slide1-1.pdf", "D2"}}));

  // A run without pictures leaves no folder.
  ASSERT_TRUE(RunDeck(dir, "three", {}));
  EXPECT_EQ(Contents(dir.path()), (Files{{"talkB.tex", "three"}}));
}

// Whatever fails, the deck and its folder stay as they were, and nothing
// hidden is left behind.
TEST(MediaFolderTest, AFailedOrDiscardedRunLeavesTheOldDeckAndFolder) {
  TempDir dir;
  ASSERT_TRUE(RunDeck(dir, "old", {{"slide1-1.png", "OLD"}}));
  const Files old_top = Contents(dir.path());
  const Files old_media = Contents(dir.path() / "talkB-media");

  // Discarded: never committed.
  EXPECT_FALSE(RunDeck(dir, "new", {{"slide1-1.png", "NEW"}}, false));
  // A name that is not the folder's own plain name fails the run midway,
  // and nothing reaches the file system under it or beside the folder.
  for (const char* name : {"../escape.png", "sub/slide1-1.png", ".hidden.png", "", "c:x.png"}) {
    EXPECT_FALSE(RunDeck(dir, "new", {{"slide1-1.png", "NEW"}, {name, "BAD"}})) << name;
  }
  // The same name twice.
  {
    MediaFolder media;
    ASSERT_TRUE(media.Open(dir / "talkB-media"));
    EXPECT_TRUE(media.Add("slide1-1.png", "A"));
    EXPECT_FALSE(media.Add("slide1-1.png", "B"));
    EXPECT_FALSE(media.PutInPlace());
    EXPECT_EQ(media.status().kind(), Status::Kind::kWrite);
    EXPECT_EQ(media.status().file(), dir / "talkB-media");
  }
  EXPECT_EQ(Contents(dir.path()), old_top);
  EXPECT_EQ(Contents(dir.path() / "talkB-media"), old_media);

  // The folder went in, then the document could not: a folder now holds
  // its name, so the rename over it fails. The old pictures come back,
  // with and without new ones.
  for (const Files& pictures : {Files{{"slide1-1.png", "NEW"}}, Files{}}) {
    OutputFile document;
    MediaFolder media;
    ASSERT_TRUE(document.Open(dir / "talkB.tex"));
    ASSERT_TRUE(media.Open(dir / "talkB-media"));
    for (const auto& [name, bytes] : pictures) ASSERT_TRUE(media.Add(name, bytes));
    fs::rename(dir / "talkB.tex", dir / "saved.tex");
    fs::create_directories(dir / "talkB.tex/in-the-way");
    EXPECT_FALSE(CommitDocumentAndMedia(document, media));
    EXPECT_TRUE(media.status().ok());
    EXPECT_FALSE(document.status().ok());
    fs::remove_all(dir / "talkB.tex");
    fs::rename(dir / "saved.tex", dir / "talkB.tex");
    EXPECT_EQ(Contents(dir.path()), old_top);
    EXPECT_EQ(Contents(dir.path() / "talkB-media"), old_media);
  }
}

TEST(MediaFolderTest, OnlyAFolderOrALinkToOneIsReplaced) {
  TempDir dir;
  // A file of the folder's name is the user's: the run fails and keeps it.
  WriteFile(dir / "talkB-media", "a file");
  EXPECT_FALSE(RunDeck(dir, "new", {{"slide1-1.png", "P"}}));
  EXPECT_EQ(Contents(dir.path()), (Files{{"talkB-media", "a file"}}));
  fs::remove(dir / "talkB-media");

  // A link to a folder elsewhere: the link becomes our folder, and what it
  // pointed to keeps its files.
  fs::create_directories(dir / "elsewhere");
  WriteFile(dir / "elsewhere/keep.png", "K");
  fs::create_directory_symlink(dir / "elsewhere", dir / "talkB-media");
  ASSERT_TRUE(RunDeck(dir, "new", {{"slide1-1.png", "P"}}));
  EXPECT_FALSE(fs::is_symlink(dir / "talkB-media"));
  EXPECT_EQ(Contents(dir.path() / "talkB-media"), (Files{{"slide1-1.png", "P"}}));
  EXPECT_EQ(Contents(dir.path() / "elsewhere"), (Files{{"keep.png", "K"}}));
}

}  // namespace
}  // namespace foilsmith
