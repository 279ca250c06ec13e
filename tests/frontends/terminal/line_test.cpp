// The line to the caller: a write never blocks past what the session allows, a
// line gone says so, and the flags of a file the board shares are put back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include "frontends/terminal/line.h"

namespace {
using terminal::Line;
using terminal::LineResult;

int Asked;
bool GiveUpOnThird() { return ++Asked >= 3; }
bool Never() { return false; }

struct Pair {
    int ours, theirs;
    Pair() {
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        ours = fds[0];
        theirs = fds[1];
        int small = 1024;
        setsockopt(theirs, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(ours, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    ~Pair() {
        close(ours);
        if (theirs >= 0) close(theirs);
    }
};

// A caller who reads nothing: the write asks whether to go on each time the
// line is full, and stops when told, with what was sent so far.
TEST(TerminalLine, AFullLineIsGivenUpOnWhenTheSessionSays) {
    Pair p;
    Line line;
    line.in = line.out = p.theirs;
    terminal::OpenLine(line);
    EXPECT_TRUE(line.socket);
    Asked = 0;
    EXPECT_EQ(terminal::LineWrite(line, std::string(1 << 20, 'x'), GiveUpOnThird), LineResult::GaveUp);
    EXPECT_EQ(Asked, 3);
    terminal::CloseLine(line);
}

TEST(TerminalLine, ALineGoneIsClosedAndTelnetDoublesFFh) {
    signal(SIGPIPE, SIG_IGN);
    {
        Pair p;
        Line line;
        line.in = line.out = p.theirs;
        line.telnet = true;
        terminal::OpenLine(line);
        ASSERT_EQ(terminal::LineWrite(line, "a\xff" "b", Never), LineResult::Done);
        char got[8];
        EXPECT_EQ(read(p.ours, got, sizeof got), 4);
        EXPECT_EQ(std::string(got, 4), "a\xff\xff" "b");
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    Line line;
    line.out = fds[1];
    terminal::OpenLine(line);
    EXPECT_EQ(terminal::LineWrite(line, "gone", Never), LineResult::Closed);
    terminal::CloseLine(line);
    close(fds[1]);
}

// A file that is not a socket (a terminal, a pipe) is made non-blocking for the
// session and given back with the flags it had.
TEST(TerminalLine, AFilesFlagsAreGivenBack) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int before = fcntl(fds[1], F_GETFL);
    ASSERT_FALSE(before & O_NONBLOCK);
    Line line;
    line.out = fds[1];
    terminal::OpenLine(line);
    EXPECT_FALSE(line.socket);
    EXPECT_TRUE(fcntl(fds[1], F_GETFL) & O_NONBLOCK);
    Asked = 0;
    EXPECT_EQ(terminal::LineWrite(line, std::string(1 << 20, 'x'), GiveUpOnThird), LineResult::GaveUp);
    terminal::CloseLine(line);
    EXPECT_EQ(fcntl(fds[1], F_GETFL), before);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
