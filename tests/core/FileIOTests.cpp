/*
 * Checks ReadFileBytes, WriteFileAtomically and RemoveStaleTemporaryFiles against a real file
 * system, down to the exact error text. The tests share one fixture that gives each a folder of
 * its own; they plant files there, call the code, then compare contents, modes, owners and the
 * sorted folder listing, so that a temporary file left behind shows up as an extra name. Steps
 * that would change or end the test process, such as dropping root, mounting or dying in mid-save,
 * run in a forked child that answers through its exit status. Some tests depend on the user, since
 * root passes by permission bits but is needed to change owners.
 */
#include "FileSizeLimit.h"
#include "core/Errors.h"
#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the counter keeps the tests of one process
        // apart.
        static std::atomic<int> serial{0};
        folder_ = fs::temp_directory_path() /
                  ("qor-fileio-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // A process id can come round again, so a folder left by an earlier run is removed first;
        // create_directory answers false for a folder that already exists, and the assertion would
        // fail.
        fs::remove_all(folder_);
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        // The error_code overloads do not throw, so a failed cleanup cannot turn a passed test
        // into a failed one.
        std::error_code ignored;
        // AnUnwritableFolderKeepsTheOldFile leaves the folder at 0555, where its entries cannot be
        // deleted. The owner's rights have to come back before remove_all.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Written with the standard library, independent of the code under test.
    void Plant(const std::string& name, const std::string& bytes) const {
        // Opening truncates an existing file but keeps its inode and mode, so planting over a
        // read-only file needs a chmod first.
        std::ofstream out(PathOf(name), std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order. Sorting is by byte value, so expected lists
        // put capitals before small letters: "BACKUP", "Backup", "backup".
        std::sort(names.begin(), names.end());
        return names;
    }

    // The result is 256 * repeats bytes long: EveryByte(64) gives 16384 bytes, four times the 4096
    // byte limit used below.
    static std::string EveryByte(int repeats) {
        std::string bytes;
        for (int r = 0; r < repeats; ++r)
            for (int b = 0; b < 256; ++b)
                bytes += char(b);
        return bytes;
    }

    // Only EFileError is turned into text; another exception type passes through and fails the
    // test. The marker for "nothing thrown" matches no expected message, so a call that wrongly
    // succeeds shows up in the comparison.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EFileError& e) {
            return e.what();
        }
        return "<no error>";
    }

    // The mask drops the file type and keeps the setuid, setgid and sticky bits beside the nine
    // permission bits.
    static mode_t ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

    // stat follows symbolic links, so this describes the target. It uses EXPECT because ASSERT
    // returns without a value and works only in void functions; on failure the zeroed struct is
    // returned.
    static struct stat StatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    // Runs `action` in a child process and answers how it ended: its exit status,
    // or 128 and the signal that ended it.
    static int InChild(const std::function<int()>& action) {
        const pid_t child = ::fork();
        // The child has a copy of the fixture. _exit ends it without running destructors or the
        // rest of the test program, so it neither removes the parent's folder nor goes on to later
        // tests. The core limit of zero keeps an intended death by signal from leaving a core
        // file.
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::_exit(action());
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // A save of `bytes` killed by the file size limit in the middle of writing its
    // temporary file, as a crash or kill -9 would leave it.
    void KilledSave(const std::string& path, const std::string& bytes) {
        // `bytes` must be longer than 4096, or the save completes, the child answers 0 and the
        // expectation fails.
        EXPECT_EQ(InChild([&] {
                      // A signal disposition is inherited through fork. If SIGXFSZ were ignored,
                      // the write would fail with an error and the save could clean up after
                      // itself; the default action kills the process and leaves the temporary
                      // file.
                      std::signal(SIGXFSZ, SIG_DFL);
                      // The limit holds for the child alone, so the parent can still write files
                      // of normal size.
                      const rlimit limit{4096, 4096};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      WriteFileAtomically(path, bytes);
                      return 0;
                  }),
                  128 + SIGXFSZ);
    }

    fs::path folder_;
};

TEST_F(FileIOTest, EveryByteValueRoundTrips) {
    const std::string path = PathOf("story.qor");
    // The same path is used throughout: the first save creates the file, the later ones replace
    // it, the last with nothing. The explicit length 4 is needed because a plain literal would end
    // at its zero byte and lose the \xA7.
    for (const std::string& bytes :
         {EveryByte(1), EveryByte(300), std::string("\r\n\0\xA7", 4), std::string()}) {
        WriteFileAtomically(path, bytes);
        EXPECT_EQ(ReadFileBytes(path), bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
}

TEST_F(FileIOTest, ReplacingKeepsTheOldPermissionsAndNewFilesFollowTheUmask) {
    const std::string path = PathOf("story.qor");
    // The old file is far longer than the new text, so a leftover tail would show in the
    // comparison.
    Plant("story.qor", std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFileAtomically(path, "short");
    EXPECT_EQ(ReadFileBytes(path), "short");
    EXPECT_EQ(ModeOf(path), 0640u);

    // The mask belongs to the whole process, so it is put back right after the save. A new file
    // asks for 0666, and 0666 without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    WriteFileAtomically(PathOf("new.qor"), "new");
    ::umask(mask);
    EXPECT_EQ(ModeOf(PathOf("new.qor")), 0644u);
}

TEST_F(FileIOTest, SavingThroughALinkReplacesTheFileItNames) {
    Plant("real.qor", "old");
    fs::create_symlink(folder_ / "real.qor", folder_ / "link.qor");
    WriteFileAtomically(PathOf("link.qor"), "new");
    // A rename onto the path as given would have put a regular file in place of the link and left
    // real.qor with the old text.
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

    // The failures come at different stages: no folder to create a file in, a target that is a
    // folder, and a write that breaks off halfway. The messages tell them apart, "Cannot create"
    // for the first two and "Cannot write" for the last.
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
    // Declared outside the block so that the message outlives the limit and is compared once the
    // limit object is gone. Unlike in KilledSave, the save has to survive here: 16384 bytes
    // against a limit of 4096 must come back as an error, not as a signal.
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
    // Mode 0555 still allows listing and reading, which the checks below need, but no new entry
    // can be created for a temporary file.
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
    // Read-only and without any rights: the refusal must not depend on the old file being
    // readable.
    for (const mode_t mode : {mode_t{0444}, mode_t{0}}) {
        Plant("story.qor", "old text");
        const std::string path = PathOf("story.qor");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "new text"); }),
                  "Cannot create file \"" + path + "\". Permission denied");
        // Without this, the file with mode 0 could not be read back, and after the 0444 pass Plant
        // could not open it for writing.
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadFileBytes(path), "old text");
        EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
    }
}

TEST_F(FileIOTest, ReadingRefusesWhatIsNoRegularFileBeforeOpeningIt) {
    const std::string fifo = PathOf("pipe.qor");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, folder_ / "link-to-pipe.qor");
    // No writer ever comes: an open or a read of the pipe would wait for ever.
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(fifo); }),
              "Cannot open file \"" + fifo + "\". It is a named pipe, not a regular file");
    // The type is judged on what the link leads to, while the message names the path the caller
    // gave.
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(PathOf("link-to-pipe.qor")); }),
              "Cannot open file \"" + PathOf("link-to-pipe.qor") +
                  "\". It is a named pipe, not a regular file");
    for (const std::string device : {"/dev/zero", "/dev/null"})
        EXPECT_EQ(ErrorOf([&] { ReadFileBytes(device); }),
                  "Cannot open file \"" + device +
                      "\". It is a character device, not a regular file");
}

TEST_F(FileIOTest, ReadingRefusesAFileOverTheLimit) {
    const std::string path = PathOf("huge.qor");
    Plant("huge.qor", "QOR 4,0\r\n");
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(path, MaxFileBytes + 1); // sparse: no disk space taken
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(path); }),
              "Cannot open file \"" + path + "\". It is larger than 256 MB, too large for a story");
}

// A target that is a named pipe (with a reader, so that opening it would succeed)
// or a device stays what it is; nothing is written to it or left beside it.
TEST_F(FileIOTest, WritingRefusesWhatIsNoRegularFile) {
    const std::string fifo = PathOf("pipe.qor");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With O_NONBLOCK the read end opens at once; without it the open would wait for a writer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_symlink(fifo, folder_ / "link.qor");
    const std::string refused = "\". It is a named pipe, not a regular file";
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(fifo, "text"); }),
              "Cannot create file \"" + fifo + refused);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(PathOf("link.qor"), "text"); }),
              "Cannot create file \"" + PathOf("link.qor") + refused);
    char byte = 0;
    // Reading an empty pipe that no one has open for writing answers 0. A byte that got through
    // would make it 1.
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.qor"));

    // A device node of its own (the null device's numbers), which only root can make.
    const std::string device = PathOf("device.qor");
    // Without the right to make device nodes mknod fails and this part is passed over; the count
    // below then expects the pipe and the link only.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(device, "text"); }),
                  "Cannot create file \"" + device +
                      "\". It is a character device, not a regular file");
        EXPECT_TRUE(fs::is_character_file(device));
    }
    EXPECT_EQ(Entries().size(), fs::exists(device) ? 3u : 2u);
}

TEST_F(FileIOTest, AFileWithSeveralNamesKeepsThemAll) {
    Plant("story.qor", "old text");
    const std::string path = PathOf("story.qor");
    ASSERT_EQ(::link(path.c_str(), PathOf("other name.qor").c_str()), 0);
    // The inode is the proof of writing in place: a rename would put a new inode behind this name
    // and leave the other name with the old text.
    const ino_t inode = StatOf(path).st_ino;

    WriteFileAtomically(path, "new text");
    EXPECT_EQ(ReadFileBytes(path), "new text");
    EXPECT_EQ(ReadFileBytes(PathOf("other name.qor")), "new text");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);

    // One byte less than "new text", so the file must also be cut: overwriting alone would leave
    // "shortert".
    WriteFileAtomically(path, "shorter");
    EXPECT_EQ(ReadFileBytes(PathOf("other name.qor")), "shorter");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other name.qor", "story.qor"}));
}

// The setgid bit on a group of the user's own, not only the primary one; also
// for a file written in place, whose bit the write itself clears.
TEST_F(FileIOTest, TheGroupAndTheSetgidBitStay) {
    // The first call, with size 0, only asks for the count; the second fills the list.
    std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)));
    groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
    // The effective group goes last, so front() is a supplementary group if there is one and the
    // list is never empty.
    groups.push_back(::getegid());
    const gid_t group = groups.front();

    // With one name the file can be replaced, with two it has to be written in place, so both ways
    // of saving are covered.
    for (const bool twoNames : {false, true}) {
        SCOPED_TRACE(twoNames ? "two names" : "one name");
        Plant("story.qor", "old text");
        const std::string path = PathOf("story.qor");
        if (twoNames) {
            ASSERT_EQ(::link(path.c_str(), PathOf("other name.qor").c_str()), 0);
        }
        // An owner of -1 leaves the owner unchanged. The order matters: changing the group of an
        // executable file can clear the setgid bit, so chmod comes second.
        ASSERT_EQ(::chown(path.c_str(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 02750), 0);
        // chmod can drop the setgid bit without reporting an error when the file's group is not
        // one of the caller's, so the starting point is checked.
        ASSERT_EQ(ModeOf(path), 02750u);
        WriteFileAtomically(path, "new text");
        EXPECT_EQ(ReadFileBytes(path), "new text");
        EXPECT_EQ(ModeOf(path), 02750u);
        EXPECT_EQ(StatOf(path).st_gid, group);
        fs::remove(path);
        // In the pass with one name this file does not exist; fs::remove then answers false and
        // does not throw.
        fs::remove(PathOf("other name.qor"));
    }
}

// A write in place that fails (here a small file system that holds the complete
// copy but not also the new text in place) keeps the copy and names it.
TEST_F(FileIOTest, AFailedWriteInPlaceKeepsACompleteCopy) {
    const fs::path small = folder_ / "small";
    ASSERT_TRUE(fs::create_directory(small));
    // Kept outside the small file system, which disappears with the child's mount namespace.
    // Afterwards the parent sees only the empty folder it was mounted on.
    const std::string report = PathOf("report.txt");
    const std::string newText = EveryByte(160); // ten pages
    // Its own mount namespace, so that the 64 KiB file system is private to the child.
    const int status = InChild([&] {
        // Marking all mounts private keeps the tmpfs from spreading back to the parent's namespace
        // where "/" is shared. Status 3 means that the set-up was not permitted and leads to a
        // skip; 4 is a real failure.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 3;
        const std::string path = (small / "story.qor").string();
        // With 4 KiB pages the 64 KiB hold 16. This file takes one and the complete copy ten, so
        // five are left, too few for ten pages of new text in place. The second name made below is
        // what forces the write in place.
        std::ofstream(path) << "x";
        if (::link(path.c_str(), (small / "other.qor").c_str()) != 0)
            return 4;
        // A failed expectation in the child would not reach the parent's results, so the findings
        // go into a file of three lines: the message, the state of the copy and the names. The
        // stream is local to the lambda and is flushed when it returns, before _exit.
        std::ofstream out(report);
        out << ErrorOf([&] { WriteFileAtomically(path, newText); }) << '\n';
        const std::string copy = path + ".unsaved";
        out << (fs::exists(copy) && ReadFileBytes(copy) == newText ? "complete" : "incomplete")
            << '\n';
        for (const auto& entry : fs::directory_iterator(small))
            out << entry.path().filename().string() << ' ';
        return 0;
    });
    if (status == 3)
        GTEST_SKIP() << "no right to mount a small file system";
    ASSERT_EQ(status, 0);
    const std::string path = (small / "story.qor").string();
    std::ifstream in(report);
    std::string message, copy, entries;
    std::getline(in, message);
    std::getline(in, copy);
    std::getline(in, entries);
    EXPECT_EQ(message, "Cannot write file \"" + path +
                           "\". No space left on device. The new text is complete in \"" + path +
                           ".unsaved\"");
    EXPECT_EQ(copy, "complete");
    std::vector<std::string> names;
    std::istringstream words(entries);
    for (std::string name; words >> name;)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.qor", "story.qor", "story.qor.unsaved"}));
}

// Root hands the new file to the old owner; a user who may write a file of
// another owner (through its group) writes it in place, so that it stays theirs.
TEST_F(FileIOTest, TheOwnerStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files of other users";
    // The ids need no accounts, since chown and setuid take plain numbers.
    const uid_t owner = 4711;
    const uid_t writer = 4712;
    const gid_t shared = 4713;
    // The writer could create and rename files here, so the folder's rights are not what keeps
    // shared.qor with its owner.
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);

    Plant("setuid.qor", "old text");
    const std::string setuid = PathOf("setuid.qor");
    // chown before chmod again, because a change of owner can clear the setuid and setgid bits.
    ASSERT_EQ(::chown(setuid.c_str(), owner, shared), 0);
    ASSERT_EQ(::chmod(setuid.c_str(), 06755), 0);
    WriteFileAtomically(setuid, "new text");
    EXPECT_EQ(StatOf(setuid).st_uid, owner);
    EXPECT_EQ(StatOf(setuid).st_gid, shared);
    EXPECT_EQ(ModeOf(setuid), 06755u);

    Plant("shared.qor", "old text");
    const std::string path = PathOf("shared.qor");
    ASSERT_EQ(::chown(path.c_str(), owner, shared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02664), 0);
    EXPECT_EQ(InChild([&] {
                  // The groups go first and the user last: once setuid has given up root, the
                  // other two calls would be refused. The writer's only link to the file is the
                  // group `shared`, which mode 02664 lets write.
                  const gid_t groups[] = {shared};
                  if (::setgroups(1, groups) != 0 || ::setgid(writer) != 0 || ::setuid(writer) != 0)
                      return 2;
                  // Caught here because an exception must not leave the child's action; status 1
                  // then means a refused save and 2 a failed change of user.
                  try {
                      WriteFileAtomically(path, "written by another user");
                  } catch (const EFileError&) {
                      return 1;
                  }
                  return 0;
              }),
              0);
    EXPECT_EQ(ReadFileBytes(path), "written by another user");
    EXPECT_EQ(StatOf(path).st_uid, owner);
    EXPECT_EQ(StatOf(path).st_gid, shared);
    EXPECT_EQ(ModeOf(path), 02664u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"setuid.qor", "shared.qor"}));
}

// Names of 249 to 255 bytes leave no room for ".XXXXXX"; the save still works, and
// a killed save of such a story is cleaned up like any other.
TEST_F(FileIOTest, ALongNameStillSaves) {
    // A file name may have 255 bytes and ".XXXXXX" takes 7, so 248 is the longest name with room
    // for it: 249 + 7 is 256. The two values are the ends of the range that needs another
    // temporary name.
    for (const std::size_t length : {std::size_t{249}, std::size_t{255}}) {
        const std::string name = std::string(length - 4, 's') + ".qor";
        const std::string path = PathOf(name);
        Plant(name, "old text");
        WriteFileAtomically(path, "new text");
        EXPECT_EQ(ReadFileBytes(path), "new text");
        EXPECT_EQ(Entries(), std::vector<std::string>{name});

        // The temporary name cannot be predicted from the story's name here, so the test only
        // counts entries: two after the kill, one again after the next save.
        KilledSave(path, EveryByte(64));
        ASSERT_EQ(Entries().size(), 2u) << "the killed save left its temporary file";
        EXPECT_EQ(ReadFileBytes(path), "new text");
        WriteFileAtomically(path, "newer text");
        EXPECT_EQ(Entries(), std::vector<std::string>{name});
        fs::remove(path);
    }
}

TEST_F(FileIOTest, AKilledSaveLeavesATemporaryFileTheNextSaveRemoves) {
    const std::string path = PathOf("story.qor");
    Plant("story.qor", "old text");
    KilledSave(path, EveryByte(64));
    std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // "story.qor" is a prefix of the temporary name and so sorts first, which puts the temporary
    // file at index 1. rfind with position 0 tests for a prefix.
    EXPECT_EQ(entries[1].rfind("story.qor.", 0), 0u) << entries[1];
    EXPECT_EQ(entries[1].size(), std::string("story.qor.XXXXXX").size());
    EXPECT_EQ(ReadFileBytes(path), "old text");

    WriteFileAtomically(path, "new text");
    EXPECT_EQ(Entries(), std::vector<std::string>{"story.qor"});
}

// Only what no running save holds, and only names a save gives: files the user
// made, even with six letters and digits, and other stories' temporary files stay.
TEST_F(FileIOTest, StaleTemporaryFilesOfTheStoryAreRemoved) {
    Plant("story.qor", "story");
    for (const char* name :
         {"story.qor.a1B2c3", "story.qor.xK9mQ2", "story.qor.hE1d4z", "story.qor.backup",
          "story.qor.Backup", "story.qor.BACKUP", "story.qor.old123", "story.qor.v2copy",
          "story.qor.orig", "story.qor.a1B2c3d", "other.qor.a1B2c3"})
        Plant(name, "text");
    fs::create_directory(folder_ / "story.qor.F0lDer");
    // A flock belongs to the open file description, so this lock counts against a descriptor
    // opened elsewhere in the same process and can stand in for a running save.
    const int held = ::open(PathOf("story.qor.hE1d4z").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    RemoveStaleTemporaryFiles(PathOf("story.qor"));
    // Gone are a1B2c3 and xK9mQ2, six characters mixing capitals, small letters and digits. The
    // others each miss a condition: "Backup" has no digit, "old123" no capital, "orig" and
    // "a1B2c3d" the wrong length, F0lDer is a folder, hE1d4z is locked and other.qor.a1B2c3
    // belongs to another story.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"other.qor.a1B2c3", "story.qor", "story.qor.BACKUP",
                                        "story.qor.Backup", "story.qor.F0lDer", "story.qor.a1B2c3d",
                                        "story.qor.backup", "story.qor.hE1d4z", "story.qor.old123",
                                        "story.qor.orig", "story.qor.v2copy"}));

    ::close(held); // the save that held it has ended
    // The temporary files lie beside the real file and carry its name, so the link has to be
    // resolved before looking for them.
    fs::create_symlink(folder_ / "story.qor", folder_ / "link.qor");
    RemoveStaleTemporaryFiles(PathOf("link.qor"));
    EXPECT_FALSE(fs::exists(folder_ / "story.qor.hE1d4z"));
    EXPECT_EQ(ReadFileBytes(PathOf("story.qor")), "story");
}

} // namespace
} // namespace qor
