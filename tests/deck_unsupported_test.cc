// A build without libzip or expat: decks are still told from outlines,
// and each is refused as unsupported, leaving its output alone.
#include <gtest/gtest.h>

#include <string>

#include "readers/deck/deck.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::ReadFile;
using testing::RunFoilsmith;
using testing::TempDir;
using testing::WriteFile;

TEST(DeckUnsupportedTest, EveryDeckIsReportedAsUnsupported) {
  EXPECT_FALSE(DecksSupported());
  TempDir dir;
  WriteFile(dir / "talk.pptx", ReadFile(FOILSMITH_TEST_DIR "/decks/sample.pptx"));
  WriteFile(dir / "talkB.tex", "kept\n");
  const auto run = RunFoilsmith(dir, "talk.pptx\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.console.find("\nDecks not supported: talk.pptx (this foilsmith was built "
                             "without libzip and expat"),
            std::string::npos)
      << run.console;
  EXPECT_EQ(ReadFile(dir / "talkB.tex"), "kept\n");
}

}  // namespace
}  // namespace foilsmith
