// Printer ports that take whole jobs instead of a byte stream: the system
// print queue, and any other print service that wants a finished document
// with a title rather than bytes for a parallel port.
//
// A job port serves destinations named by text after its prefix in
// FLETCHWISE_LPTn ("cups:office"); an empty destination is the user's
// default. Every call returns within PRINT_JOB_BOUND_MS: a service that does
// not answer in time is a failure, never a wait.
//
// Platform-internal: the ports are chosen by printer.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int PRINT_JOB_BOUND_MS = 5000;

// Why a port is not ready or a printout did not get through.
enum PrintProblem : uint8_t {
    PRINT_OK = 0,
    PRINT_SYSTEM_DOWN,          // no print service to talk to
    PRINT_SYSTEM_NOT_ANSWERING, // it took longer than the bound
    PRINT_NO_PRINTER,           // no default destination
    PRINT_PRINTER_UNKNOWN,      // the named destination does not exist
    PRINT_NOT_ACCEPTING,        // it rejects jobs or is stopped
    PRINT_JOB_REFUSED,          // the job itself was turned down
    PRINT_COMMAND_FAILED,       // a |command exited non-zero or died
    PRINT_COMMAND_TIMED_OUT,    // a |command was stopped at the bound
};

struct PrintOutcome {
    PrintProblem problem = PRINT_OK;
    std::string printer;  // the destination's name, when the words need it
};

// 640x480, row after row; true is ink.
using InkImage = std::vector<bool>;

struct JobPort {
    // Ready: the service answers and the destination exists, accepts jobs
    // and is not stopped.
    PrintOutcome (*check)(const std::string& destination);
    // One plain-text job holding exactly these bytes.
    PrintOutcome (*printText)(const std::string& destination, const std::string& title, const std::string& bytes);
    // One picture job of the 640x480 image: ink black on white paper,
    // landscape, fitted to the page.
    PrintOutcome (*printImage)(const std::string& destination, const std::string& title, const InkImage& ink);
};

// What went wrong in the program's own words ("" for PRINT_OK).
std::string printProblemText(const PrintOutcome& outcome);
