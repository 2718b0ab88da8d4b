#pragma once
// What the fuzz targets check for one input, shared with the unit tests, which run
// the seed corpus and every input the fuzzer once failed on through the same code.
//
// Each check feeds the bytes to one reader of the program and lets through only the
// errors that reader is documented to raise. A broken promise (a writer whose
// output its reader rejects, two scan widths that disagree, ...) throws
// TCheckFailure; any other exception, crash or sanitizer report is a finding too.
#include <stdexcept>
#include <string_view>

namespace qor::fuzz {

class TCheckFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The text as the lines of a story: ParseHeader, then WriteHeader (which must be
// stable when repeated), then the parsed fields written into a fresh header must
// read back as themselves.
void CheckHeader(std::string_view bytes);

// DecodeFont of the text; a descriptor that decodes encodes and decodes back to
// the same font.
void CheckFontDescriptor(std::string_view bytes);

// StrToFloatComma, StrToInt, StrToInt64, StrToIntDef and HexToColor of the text,
// and the writers' output of whatever they read back through them.
void CheckNumbers(std::string_view bytes);

// The first byte picks zero to three user fonts, the rest is the story text. The
// document's Highlight, and the runs of every scan width, which must agree.
void CheckHighlight(std::string_view bytes);

// ParseIni gives the bytes back on Serialize; one written key reads back, and
// every other key keeps its value, also after the written text is read again.
void CheckIni(std::string_view bytes);

// The language server's message reader over the bytes as its input: it comes to
// the end, every frame it reads consumes input, no message is over its limit, and
// the messages written again with their headers read back as themselves.
void CheckMessageFrames(std::string_view bytes);

} // namespace qor::fuzz
