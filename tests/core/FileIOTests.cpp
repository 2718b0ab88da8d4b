#include "FileSizeLimit.h"
#include "core/Errors.h"
#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder_ = fs::temp_directory_path() /
                  ("qor-fileio-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(folder_);
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Written with the standard library, independent of the code under test.
    void Plant(const std::string& name, const std::string& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string EveryByte(int repeats) {
        std::string bytes;
        for (int r = 0; r < repeats; ++r)
            for (int b = 0; b < 256; ++b)
                bytes += char(b);
        return bytes;
    }

    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EFileError& e) {
            return e.what();
        }
        return "<no error>";
    }

    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    fs::path folder_;
};

TEST_F(FileIOTest, EveryByteValueRoundTrips) {
    const std::string path = PathOf("story.qor");
    for (const std::string& bytes :
         {EveryByte(1), EveryByte(300), std::string("\r\n\0\xA7", 4), std::string()}) {
        WriteFileAtomically(path, bytes);
        EXPECT_EQ(ReadFileBytes(path), bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
}

TEST_F(FileIOTest, ReplacingKeepsTheOldPermissionsAndNewFilesFollowTheUmask) {
    const std::string path = PathOf("story.qor");
    Plant("story.qor", std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFileAtomically(path, "short");
    EXPECT_EQ(ReadFileBytes(path), "short");
    EXPECT_EQ(ModeOf(path), 0640u);

    const mode_t mask = ::umask(022);
    WriteFileAtomically(PathOf("new.qor"), "new");
    ::umask(mask);
    EXPECT_EQ(ModeOf(PathOf("new.qor")), 0644u);
}

TEST_F(FileIOTest, SavingThroughALinkReplacesTheFileItNames) {
    Plant("real.qor", "old");
    fs::create_symlink(folder_ / "real.qor", folder_ / "link.qor");
    WriteFileAtomically(PathOf("link.qor"), "new");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.qor"));
    EXPECT_EQ(ReadFileBytes(PathOf("real.qor")), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.qor", "real.qor"}));
}

TEST_F(FileIOTest, ReadingNamesThePathAndTheReason) {
    const std::string missing = PathOf("missing.qor");
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(folder_.string()); }),
              "Cannot open file \"" + folder_.string() + "\". Is a directory");

    if (::geteuid() == 0)
        return; // permission bits do not stop root from reading
    Plant("locked.qor", "secret");
    ASSERT_EQ(::chmod(PathOf("locked.qor").c_str(), 0), 0);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(PathOf("locked.qor")); }),
              "Cannot open file \"" + PathOf("locked.qor") + "\". Permission denied");
}

TEST_F(FileIOTest, FailedWritesLeaveNoTraceAndTheOldFileIntact) {
    const std::string old = EveryByte(1);
    Plant("story.qor", old);
    const std::string path = PathOf("story.qor");

    const std::string inMissingFolder = PathOf("no-such-folder/story.qor");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(inMissingFolder, "text"); }),
              "Cannot create file \"" + inMissingFolder + "\". No such file or directory");

    ASSERT_TRUE(fs::create_directory(folder_ / "folder.qor"));
    const std::string folderTarget = PathOf("folder.qor");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(folderTarget, "text"); }),
              "Cannot create file \"" + folderTarget + "\". Is a directory");
    EXPECT_TRUE(fs::is_directory(folderTarget));

    // A full disk, simulated by a file size limit the new text exceeds.
    const std::string tooBig = EveryByte(64);
    std::string fullDisk;
    {
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        fullDisk = ErrorOf([&] { WriteFileAtomically(path, tooBig); });
    }
    EXPECT_EQ(fullDisk, "Cannot write file \"" + path + "\". File too large");

    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.qor", "story.qor"}));
}

TEST_F(FileIOTest, AnUnwritableFolderKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root from writing";
    Plant("story.qor", "old text");
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    const std::string path = PathOf("story.qor");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "new text"); }),
              "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(ReadFileBytes(path), "old text");
    EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
}

// The rename would only need the folder; a file the user may not write stays as it is.
TEST_F(FileIOTest, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root from writing";
    for (const mode_t mode : {mode_t{0444}, mode_t{0}}) {
        Plant("story.qor", "old text");
        const std::string path = PathOf("story.qor");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "new text"); }),
                  "Cannot create file \"" + path + "\". Permission denied");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadFileBytes(path), "old text");
        EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
    }
}

} // namespace
} // namespace qor
