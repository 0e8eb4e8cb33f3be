// A private CUPS server for tests and benchmarks: cupsd -f with every path
// in a temporary folder of its own, listening only on a Unix socket there,
// found by clients through CUPS_SERVER. Its queues print through a capture
// backend that keeps each job's document and attributes in a folder, or to
// /dev/null.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "child.h"

struct PrivateCups {
    std::string dir;          // the server's folder (traversable by lp, whose filters run there)
    std::string socket;       // the absolute socket path, as CUPS_SERVER takes it
    std::string home;         // an empty HOME for clients, so no lpoptions of the user count
    BackgroundChild process;  // cupsd
};

// What a queue's backend received for one job.
struct CapturedJob {
    int id = 0;
    std::string document;
    std::map<std::string, std::string> attributes;  // title, options, content-type
};

enum QueueKind {
    QUEUE_RAW,   // no filters: the backend gets the bytes as sent
    QUEUE_PDF,   // every job is turned into PDF first
    QUEUE_NULL,  // raw to /dev/null: nothing is kept
};

// Starts a server; false with the reason in error.
bool startPrivateCups(PrivateCups& server, std::string& error);
// Stops it by its pid and removes its folder.
void stopPrivateCups(PrivateCups& server);

// CUPS_SERVER and HOME for a client of the server; LPDEST and PRINTER unset.
EnvList privateCupsEnv(const PrivateCups& server);

// Runs a CUPS command-line tool ("lpadmin", "cupsdisable", "lpstat", ...)
// against the server; output gets what it wrote. False when it failed.
bool privateCupsCommand(const PrivateCups& server, const std::string& tool, const std::vector<std::string>& args,
                        std::string& output);
// Adds an enabled queue that accepts jobs.
bool addPrivateQueue(const PrivateCups& server, const std::string& name, QueueKind kind, std::string& error);
// Makes the queue the server's default.
bool setPrivateDefault(const PrivateCups& server, const std::string& name, std::string& error);

// The jobs the queue's backend has finished, in job order.
std::vector<CapturedJob> capturedJobs(const PrivateCups& server, const std::string& queue);
// Waits up to timeoutMs for count finished jobs on the queue.
std::vector<CapturedJob> waitForJobs(const PrivateCups& server, const std::string& queue, size_t count, int timeoutMs);
// The server's error log, for a look after a failure.
std::string privateCupsLog(const PrivateCups& server);
