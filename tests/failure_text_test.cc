// The words for a failed conversion, chosen by the Status kind alone.
#include "cli/failure_text.h"

#include <gtest/gtest.h>

namespace foilsmith {
namespace {

using Kind = Status::Kind;

TEST(FailureTextTest, DeckFailuresAreOneLineEach) {
  // Each expected line is the kind's wording, then the file name, then the detail in brackets, so
  // a reworded message has to be changed here too.
  const struct {
    Kind kind;
    const char* detail;
    const char* line;
  } cases[] = {
      {Kind::kNotPresentation, "no slides", "Not a presentation: talk.odp (no slides)"},
      {Kind::kDamagedDeck, "slide 2 is missing", "Damaged deck: talk.odp (slide 2 is missing)"},
      {Kind::kPasswordDeck, "content.xml is encrypted",
       "Password-protected deck: talk.odp (content.xml is encrypted)"},
      {Kind::kDeckTooLarge, "larger than 256 MiB",
       "Deck too large: talk.odp (larger than 256 MiB)"},
      {Kind::kDecksUnsupported, "built without libzip",
       "Decks not supported: talk.odp (built without libzip)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The name must stay "talk.odp", since every expected line above has it spelled out.
    const Status status = Status::Error(c.kind, "talk.odp", c.detail);
    EXPECT_TRUE(IsDeckFailure(c.kind));
    EXPECT_EQ(DeckFailureText(status), c.line);
  }
}

TEST(FailureTextTest, FileFailuresNameWhatCouldNotBeDone) {
  // An overlong input shares the verb "read" with a plain read error, so two kinds map to one
  // word.
  const std::pair<Kind, const char*> cases[] = {
      {Kind::kOpen, "open"},
      {Kind::kRead, "read"},
      {Kind::kTooLong, "read"},
      {Kind::kWrite, "write"},
  };
  for (const auto& [kind, verb] : cases) {
    EXPECT_FALSE(IsDeckFailure(kind)) << verb;
    // Both sides are C strings, so the characters are compared, where EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(FailureVerb(kind), verb);
  }
}

}  // namespace
}  // namespace foilsmith
