// The fuzz targets' checks (tests/fuzz/FuzzChecks.h) in the ordinary test build:
// over every seed of their corpus, and over the inputs that once failed them.
#include "FuzzChecks.h"

#include "core/Errors.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace qor {
namespace {

using TCheck = void (*)(std::string_view);

struct TTarget {
    const char* Name; // the corpus folder and the fuzz target's name
    TCheck Check;
};

const TTarget Targets[] = {
    {"header", fuzz::CheckHeader},  {"font", fuzz::CheckFontDescriptor},
    {"number", fuzz::CheckNumbers}, {"highlight", fuzz::CheckHighlight},
    {"ini", fuzz::CheckIni},        {"messages", fuzz::CheckMessageFrames},
};

TCheck CheckOf(std::string_view target) {
    for (const TTarget& t : Targets)
        if (target == t.Name)
            return t.Check;
    return nullptr;
}

// Runs the check and reports what it throws, the message included.
void ExpectPasses(TCheck check, std::string_view bytes, const std::string& label) {
    try {
        check(bytes);
    } catch (const std::exception& error) {
        ADD_FAILURE() << label << ": " << error.what();
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegression, EverySeedPassesItsCheck) {
    for (const TTarget& target : Targets) {
        const std::filesystem::path folder =
            std::filesystem::path(QOR_FUZZ_CORPUS_DIR) / target.Name;
        int seeds = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ExpectPasses(target.Check, ReadBytes(entry.path()), entry.path().string());
            ++seeds;
        }
        EXPECT_GT(seeds, 0) << "no seeds in " << folder;
    }
}

// Inputs a fuzz target failed on, shortened, with what went wrong at the time.
struct TFinding {
    const char* Target;
    std::string Input;
    const char* Fault;
};

const TFinding Findings[] = {
    {"ini", "[a]\n[A]\nk=1",
     "a key of a repeated section, which no reader reaches, was taken for a readable one"},
    {"header", "QOR 4,0\r\n<DATA>\r\nMe\r\n1E39\r\n0\r\n",
     "a file version beyond single precision was read as infinite and written back as "
     "\"INF\", a header no reader takes"},
    {"header", "QOR 4,0\r\n<DATA>\r\nMe\r\n-1,5E39\r\n0\r\n<BODY>\r\nx\r\n<END>\r\n",
     "the same with a negative version"},
};

TEST(FuzzRegression, InputsThatOnceFailedPass) {
    for (const TFinding& finding : Findings) {
        const TCheck check = CheckOf(finding.Target);
        ASSERT_NE(check, nullptr) << finding.Target;
        ExpectPasses(check, finding.Input,
                     std::string(finding.Target) + " (" + finding.Fault + ")");
    }
}

// The reader's side of the file version finding: a version that single precision
// cannot hold is no number, while the smallest and largest it holds still read.
TEST(FuzzRegression, FileVersionBeyondSinglePrecisionIsNoNumber) {
    struct TCase {
        const char* VersionLine;
        bool Readable;
        float FileVersion; // when readable
    };
    const TCase cases[] = {
        {"1E39", false, 0},        {"-1E39", false, 0},         {"1E400", false, 0},
        {"3,4E38", true, 3.4e38f}, {"-3,4E38", true, -3.4e38f}, {"1E-50", true, 0.0f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.VersionLine);
        MemoryRichEdit edit;
        edit.SetText(std::string("QOR 4,0\r\n<DATA>\r\nMe\r\n") + c.VersionLine + "\r\n7\r\n");
        TQOREditorRTF document(edit);
        document.FileVersion = 2.5f;
        if (c.Readable) {
            document.ParseHeader();
            EXPECT_EQ(document.FileVersion, c.FileVersion);
            EXPECT_EQ(document.FileMode, 7);
        } else {
            try {
                document.ParseHeader();
                ADD_FAILURE() << "read without an error";
            } catch (const EQORFileError& error) {
                EXPECT_STREQ(error.what(), "Fields in Data-Header invalid!");
            }
            EXPECT_EQ(document.Author, "Me");      // read before the failure
            EXPECT_EQ(document.FileVersion, 2.5f); // left as it was
        }
    }
}

} // namespace
} // namespace qor
