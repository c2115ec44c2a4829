// The words the dialogue and the command line share for a conversion that
// failed, chosen by the kind of its Status, never by its text.
#ifndef FOILSMITH_CLI_FAILURE_TEXT_H_
#define FOILSMITH_CLI_FAILURE_TEXT_H_

#include <string>

#include "model/status.h"

namespace foilsmith {

// Whether the failure is a deck that cannot be read, shown as one line of
// its own rather than as a file that cannot be opened, read or written.
bool IsDeckFailure(Status::Kind kind);

// The headline of a deck failure ("Damaged deck", ...); empty for kOk.
std::string DeckHeadline(Status::Kind kind);

// "Headline: FILE (detail)" for a deck failure.
std::string DeckFailureText(const Status& status);

// What could not be done to the file: "open", "read" (a line or
// paragraph too long included) or "write".
const char* FailureVerb(Status::Kind kind);

}  // namespace foilsmith

#endif  // FOILSMITH_CLI_FAILURE_TEXT_H_
