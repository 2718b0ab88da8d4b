#pragma once
// A story header with one user font, for the spelling tests.
#include <string>

namespace qor::test {

inline const std::string StoryHeader =
    "QOR 4,0\r\n<DATA>\r\nAuthr Nmae\r\n1,0\r\n0\r\n<FONT>\r\n"
    "Arial/12//00ff00\r\nArial/20/B/ffff00\r\nArial/12//00ffff\r\n"
    "Arial/12/B/0000ff\r\nArial/12//0000ff\r\nArial/12/I/ff0000\r\n"
    "<UFONT>\r\nTimes New Roman/14/B/ff00ff\r\n<CONTROLS>\r\n"
    "useFormatSpeech=1\r\nuseFormatComment=1\r\n<TITLE>\r\n"
    "Teh Titel\r\n<BODY>\r\n";

// A story of the header, the body lines (each ended by CR LF here) and "<END>".
inline std::string Story(const std::string& body) {
    return StoryHeader + body + "<END>\r\n";
}

} // namespace qor::test
