// The layout child: spawned with its standard streams on pipes, fed and read
// through poll() against a deadline and the cancel pipe, killed and reaped on
// every way out.
#include "LayoutProcess.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The layout program is started with this process's own environment, which POSIX leaves the caller
// to declare.
extern char** environ;

#ifndef QOR_MAP_LAYOUT_BUILT
#define QOR_MAP_LAYOUT_BUILT ""
#endif

namespace qor {

namespace {

// The child's complaint is kept up to this size.
constexpr std::size_t MaxErrorText = 4096;

// Owns one descriptor, with -1 for none. Copying is off because two owners would close the same
// number twice, and by the second time it may belong to another file.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Takes the reason from errno, so it must be called before anything else can change it.
[[noreturn]] void ThrowSystemError(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Close-on-exec keeps these ends out of the layout program; it gets only the copies that Spawn
// makes for its standard streams.
void MakePipe(TFd& readEnd, TFd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        ThrowSystemError("cannot start the map layout");
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
}

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The running child; killed and reaped unless it was reaped already.
class TChild {
public:
    explicit TChild(pid_t pid) : pid_(pid) {}
    ~TChild() { Kill(); }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // A killed child stays a zombie until it is waited for, so the kill is followed by Wait. After
    // a finished Wait this does nothing, which lets the destructor call it on normal returns and
    // exceptions alike.
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        Wait();
    }
    // The exit status as waitpid gives it.
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Once reaped, the number may be given to another process; forgetting it keeps Kill from
        // signalling that one.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

pid_t Spawn(const std::string& program, const std::string& mode, int in, int out, int err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so descriptors 0, 1 and 2 survive into the program
    // while the originals close there.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The child starts with no signal blocked or ignored, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal ignored here would stay ignored across exec, so these two are put back to their
    // default action.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()),
                               nullptr};
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error code instead of setting errno, so the code is stored there for
    // ThrowSystemError to read.
    if (error != 0) {
        errno = error;
        ThrowSystemError("cannot start the map layout " + program);
    }
    return pid;
}

// Reads what is there; false at the end of the stream.
bool Drain(int fd, std::string& into, std::size_t limit) {
    char buffer[65536];
    for (;;) {
        // Needs a non-blocking descriptor: the loop reads until nothing is left, and on a blocking
        // one that last read would hang past the deadline and any cancel.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Text past the limit is read but dropped, so that the child never stalls on a full
            // pipe. With a limit of 4096 and 4000 bytes held, a read of 200 adds 96.
            into.append(buffer, std::min(static_cast<std::size_t>(n),
                                         limit > into.size() ? limit - into.size() : 0));
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        // An empty pipe means more may come; any other error ends the stream as its close would.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

TLayoutCancel::TLayoutCancel() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        ThrowSystemError("cannot prepare the map layout");
}

TLayoutCancel::~TLayoutCancel() {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TLayoutCancel::Cancel() {
    // The flag is set before the byte is written, so a poll woken by the byte finds Cancelled()
    // true. Repeated calls write nothing more.
    if (cancelled_.exchange(true))
        return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &byte, 1);
}

ELayoutTimeout::ELayoutTimeout(double seconds)
    : std::runtime_error([seconds] {
          // A stream prints 2.0 as "2", where std::to_string would give "2.000000".
          std::ostringstream text;
          text << "the story is too large to lay out in " << seconds << " s";
          return text.str();
      }()),
      seconds_(seconds) {}

std::string MapLayoutProgram() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string folder(self, static_cast<std::size_t>(length));
        // Keeps the folder with its slash: "/usr/bin/app" becomes "/usr/bin/", and the program is
        // looked for under "/usr/libexec".
        folder.erase(folder.rfind('/') + 1);
        const std::string installed = folder + "../libexec/qor-editor/qor-map-layout";
        if (::access(installed.c_str(), X_OK) == 0)
            return installed;
    }
    return QOR_MAP_LAYOUT_BUILT;
}

std::string RunLayoutProgram(const TLayoutRun& run, const std::string& mode,
                             const std::string& input) {
    if (run.Cancel && run.Cancel->Cancelled())
        throw ELayoutCancelled();
    const std::string program = run.Program.empty() ? MapLayoutProgram() : run.Program;
    using Clock = std::chrono::steady_clock;
    // A limit of zero or less means no deadline.
    const bool limited = run.TimeLimitSeconds > 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(limited ? run.TimeLimitSeconds : 0));

    // Standard input is a socket, so that writing to a child that has gone
    // raises no SIGPIPE in this process.
    int inPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inPair) != 0)
        ThrowSystemError("cannot start the map layout");
    TFd inChild(inPair[0]), inParent(inPair[1]);
    ::shutdown(inChild.Get(), SHUT_WR);
    TFd outParent, outChild, errParent, errChild;
    MakePipe(outParent, outChild);
    MakePipe(errParent, errChild);

    // Declared after the descriptors and so destroyed before them: on an exception the child is
    // killed and reaped first, then the pipes close.
    TChild child(Spawn(program, mode, inChild.Get(), outChild.Get(), errChild.Get()));
    // The parent's copies must go: while it held a write end itself, the output and error streams
    // would never reach their end.
    inChild.Close();
    outChild.Close();
    errChild.Close();
    SetNonBlocking(inParent.Get());
    SetNonBlocking(outParent.Get());
    SetNonBlocking(errParent.Get());

    std::string output, errors;
    std::size_t sent = 0;
    bool outOpen = true, errOpen = true;
    if (input.empty())
        inParent.Close();
    // Sending and reading share one loop because a child blocked on full output stops taking
    // input; sending everything first could leave both sides waiting.
    while (outOpen || errOpen) {
        pollfd fds[4];
        nfds_t count = 0;
        const auto watch = [&](int fd, short events) { fds[count++] = {fd, events, 0}; };
        if (inParent.Get() >= 0)
            watch(inParent.Get(), POLLOUT);
        if (outOpen)
            watch(outParent.Get(), POLLIN);
        if (errOpen)
            watch(errParent.Get(), POLLIN);
        if (run.Cancel)
            watch(run.Cancel->WaitHandle(), POLLIN);

        int timeoutMs = -1;
        if (limited) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0)
                throw ELayoutTimeout(run.TimeLimitSeconds); // the child is killed on the way out
            // The cast rounds down, so one is added: with 12.7 ms left, 12 becomes 13 and poll
            // wakes after the deadline, not just before it. Longer waits than an int holds are
            // split over rounds.
            timeoutMs = static_cast<int>(std::min<long long>(left + 1, INT_MAX));
        }
        const int ready = ::poll(fds, count, timeoutMs);
        if (ready < 0 && errno != EINTR)
            ThrowSystemError("the map layout failed");
        // A timeout or an interrupting signal goes back to the top, where the deadline is checked
        // again.
        if (ready <= 0)
            continue;
        if (run.Cancel && run.Cancel->Cancelled())
            throw ELayoutCancelled();
        for (nfds_t i = 0; i < count; ++i) {
            // Tests for any event, since a closed pipe may report only POLLHUP; the read then
            // finds the end.
            if (fds[i].revents == 0)
                continue;
            const int fd = fds[i].fd;
            if (fd == inParent.Get()) {
                // The socket may take only part, so each round goes on from `sent`.
                const ssize_t n =
                    ::send(fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
                if (n > 0)
                    sent += static_cast<std::size_t>(n);
                // All sent, or the child stopped reading: its exit status tells.
                if (sent == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR))
                    inParent.Close();
            } else if (fd == outParent.Get()) {
                outOpen = Drain(fd, output, std::string::npos);
            } else if (fd == errParent.Get()) {
                errOpen = Drain(fd, errors, MaxErrorText);
            }
        }
    }
    // The child may close its outputs before taking all input; this ends its input too, so it
    // isn't left waiting for more while Wait blocks.
    inParent.Close();
    const int status = child.Wait();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return output;
    errors = Trimmed(errors);
    if (!errors.empty())
        throw std::runtime_error(errors);
    // 127 is the status POSIX gives a spawned child whose exec failed after posix_spawn had
    // already reported success.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        throw std::runtime_error("cannot start the map layout " + program);
    throw std::runtime_error("the map layout " + program + " failed");
}

} // namespace qor
