#pragma once
// Names that the run writes into the workspace and the MIF files, which
// MapInfo reads as a script when it opens them: the output folder and the
// file names between double quotes, the table names bare in the map window's
// list, the symbol fonts between double quotes. A name that could end its
// place there and start something else is refused before anything is
// written. Names are code page 932; each check gives, for a message, what
// is wrong with the name (naming the character, such as "U+0022 (\")" or
// "CR"), or the empty text when nothing is.
#include <string>
#include <string_view>

#include "toolkit/user_text.h"

namespace velmaran::toolkit {

// Between double quotes: no double quote, which would end the text there; no
// line end or other control character; only code page 932 characters (a
// lone lead byte would swallow the closing quote).
UserText QuotedNameProblem(std::string_view cp932Name);

// Bare, as the start of a table name: besides the above, nothing but ASCII
// letters and digits, "_" and characters beyond ASCII (but the ideographic
// space), as a table name holds them. A blank, "," or "'" would end the name
// or the line there.
UserText TableNameProblem(std::string_view cp932Name);

// How a message names a character of code page 932: "CR", "LF", "TAB", "NUL",
// "ESC", "DEL" for those control characters, else "U+XXXX" followed by the
// character itself between parentheses when it is printable ("U+0022 (\")").
UserText CharacterName(char32_t character);

}  // namespace velmaran::toolkit
