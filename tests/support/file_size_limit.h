#pragma once
// Writing under a file size limit, as on a full disk: the limit, unlike file permissions, holds for
// root too (CI runs as root). It is set in a child process, so the test itself goes on unharmed.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace testing_support {

// Runs `body` in a child process whose files cannot grow beyond `limitBytes`, a write past it
// failing instead of ending the process; returns the text `body` returned.
template <typename Body>
std::string underFileSizeLimit(rlim_t limitBytes, Body body) {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string answer = body();
        (void)!write(ends[1], answer.data(), answer.size());
        _exit(0);
    }
    close(ends[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
    close(ends[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not end normally";
    return answer;
}

}  // namespace testing_support
