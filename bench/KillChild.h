#pragma once

// Kills a child process while it writes: the kill tests' common step.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts `argv` (the program first) with `environment` (when empty, this process's), waits until
// it prints its first line (it says "ready" once it writes), kills it with SIGKILL a random 0 to
// `maxMs` ms later and reaps it. False when it could not be started.
inline bool killWhileWriting(QList<QByteArray> argv, QList<QByteArray> environment, int maxMs)
{
    std::vector<char *> args;
    for (QByteArray &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char *> env;
    for (QByteArray &e : environment)
        env.push_back(e.data());
    env.push_back(nullptr);
    int out[2];
    if (args.size() < 2 || ::pipe(out) < 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        if (environment.isEmpty())
            ::execv(args[0], args.data());
        else
            ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return false;
    }
    char line[16] = {};
    [[maybe_unused]] const ssize_t n = ::read(out[0], line, sizeof line - 1); // "ready"
    ::close(out[0]);
    ::usleep(useconds_t(QRandomGenerator::global()->bounded(maxMs * 1000)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return true;
}

// The kill tests' command line: "[KILLS] [action ...]"; `kills` keeps its default when no count
// is given. Returns the actions named (none: all of them).
inline QStringList killArguments(int argc, char **argv, int *kills)
{
    QStringList actions;
    for (int i = 1; i < argc; ++i) {
        bool isNumber = false;
        const int n = QString::fromLatin1(argv[i]).toInt(&isNumber);
        if (isNumber)
            *kills = n;
        else if (argv[i][0] != '-')
            actions << QString::fromLatin1(argv[i]);
    }
    return actions;
}
