/*
 * Runs a throwaway cupsd and reads back what its queues print. startPrivateCups builds a folder
 * with configuration, spool, logs and program links, starts the server on a socket there and waits
 * until it answers. Queues are then added through lpadmin, whose capture backend writes finished
 * jobs to out/<queue>, where capturedJobs and waitForJobs look for them. The folder path in
 * PrivateCups ties these steps together, and stopPrivateCups must come last, since it deletes the
 * logs and captured jobs too.
 */
#include "private_cups.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int START_TIMEOUT_MS = 10000;
constexpr int STOP_GRACE_MS = 5000;

// Keeps each job's document and attributes; the attributes file appears
// last, so a job whose .attrs exists is complete.
const char* const CAPTURE_BACKEND = R"SH(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture backend"'; exit 0; fi
dir="${DEVICE_URI#capture:}"
part="$dir/.job$1"
if [ $# -ge 6 ]; then cat "$6" > "$part.data" || exit 1; else cat > "$part.data" || exit 1; fi
{
  echo "title=$3"
  echo "user=$2"
  echo "options=$5"
  echo "content-type=$CONTENT_TYPE"
} > "$part.attrs" || exit 1
mv "$part.data" "$dir/job$1.data" && mv "$part.attrs" "$dir/job$1.attrs"
)SH";

// A printer that takes PDF: every job goes through CUPS's filters to PDF.
const char* const PDF_PPD = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FWPDF.PPD"
*Manufacturer: "Test"
*Product: "(PDF capture)"
*ModelName: "PDF capture"
*ShortNickName: "PDF capture"
*NickName: "PDF capture"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD";

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as empty text, so callers cannot tell it from an empty file.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A line of cups-config's output ("--serverbin", "--datadir").
std::string cupsConfig(const char* option, const char* fallback) {
    ChildRun run;
    run.program = "/usr/bin/cups-config";
    run.args = {option};
    run.captureOut = true;
    run.timeoutMs = 10000;
    // The line end has to go because callers append "/backend" and the like to the value. When
    // nothing is left, the fallback path is used.
    std::string value = runChild(run).out;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    return value.empty() ? fallback : value;
}

// Connecting proves more than the socket file being there: it succeeds only when a process is
// listening on it.
bool socketAnswers(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A Unix socket address has room for only about a hundred characters, and snprintf cuts a
    // longer path. The server's path, /tmp/fletchwise-cups-XXXXXX/cups.sock, takes 37.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The user and groups cupsd runs filters as: lp when it runs as root,
// else the user's own.
std::string accountLines() {
    if (::getuid() == 0) return "User lp\nGroup lp\nSystemGroup root\n";
    passwd* user = ::getpwuid(::getuid());
    group* primary = ::getgrgid(::getgid());
    // An id without an account entry, as can happen in a container, is written as its number.
    std::string name = user != nullptr ? user->pw_name : std::to_string(::getuid());
    std::string groupName = primary != nullptr ? primary->gr_name : std::to_string(::getgid());
    return "User " + name + "\nGroup " + groupName + "\nSystemGroup " + groupName + "\n";
}

// ServerBin: links to the system's programs, and a backend folder with the
// system's backends and the capture backend.
bool makeServerBin(const std::string& dir, std::string& error) {
    std::string systemBin = cupsConfig("--serverbin", "/usr/lib/cups");
    std::error_code failure;
    fs::create_directories(dir + "/bin/backend", failure);
    // These folders are linked whole, and one the system lacks is skipped.
    for (const char* part : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
        if (fs::exists(systemBin + "/" + part))
            fs::create_symlink(systemBin + "/" + part, dir + "/bin/" + part, failure);
    // Backends are linked one by one into a real folder, because the capture backend has to be
    // added beside them. Linking the whole folder would put it in the system's own. With the error
    // code given, a system folder that cannot be opened makes the loop empty instead of throwing.
    for (const auto& entry : fs::directory_iterator(systemBin + "/backend", failure))
        fs::create_symlink(entry.path(), dir + "/bin/backend/" + entry.path().filename().string(), failure);
    std::string capture = dir + "/bin/backend/capture";
    // 0700: cupsd runs a backend only it may read as root, so it can write
    // the captured files wherever the test asks.
    if (!writeText(capture, CAPTURE_BACKEND) || ::chmod(capture.c_str(), 0700) != 0) {
        error = "cannot write the capture backend";
        return false;
    }
    return true;
}

}  // namespace

bool startPrivateCups(PrivateCups& server, std::string& error) {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array. It
    // creates the folder for its owner only.
    char pattern[] = "/tmp/fletchwise-cups-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        error = "cannot make a folder for the server";
        return false;
    }
    // Set before the steps that can fail, so that stopPrivateCups knows which folder to remove
    // after a start that went wrong.
    server.dir = pattern;
    // Filters run as lp and must reach the spool inside.
    ::chmod(server.dir.c_str(), 0755);
    const std::string& d = server.dir;
    server.socket = d + "/cups.sock";
    server.home = d + "/home";
    std::error_code failure;
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "home"})
        fs::create_directories(d + "/" + sub, failure);
    if (!makeServerBin(d, error)) return false;
    std::string dataDir = cupsConfig("--datadir", "/usr/share/cups");
    // FileDevice Yes lets a queue have a file: address, which QUEUE_NULL needs for /dev/null.
    std::string files = "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                        "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nServerBin " + d +
                        "/bin\nDataDir " + dataDir + "\nDocumentRoot " + dataDir + "/doc-root\nAccessLog " + d +
                        "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d + "/log/page_log\nPrintcap " +
                        d + "/printcap\nFileDevice Yes\n" + accountLines();
    // The policy allows every operation to anyone, so lpadmin works without a password. abort-job
    // drops a job whose backend fails and leaves the queue running for the next one, where
    // stopping the printer would hold up later jobs. The job history is not kept, so tests learn
    // of finished jobs from the captured files.
    std::string conf = "Listen " + server.socket +
                       "\nBrowsing No\nWebInterface No\nDefaultShared No\nErrorPolicy abort-job\n"
                       "LogLevel warn\nPreserveJobHistory No\nPreserveJobFiles No\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                       "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    if (!writeText(d + "/etc/cups-files.conf", files) || !writeText(d + "/etc/cupsd.conf", conf) ||
        !writeText(d + "/pdf.ppd", PDF_PPD)) {
        error = "cannot write the server's configuration";
        return false;
    }
    ChildRun run;
    run.program = "/usr/sbin/cupsd";
    // -f keeps cupsd in the foreground, so the process started here stays the server itself and
    // its pid is the one to signal later. -s names the second file, without which cupsd would look
    // for its paths outside this folder's etc.
    run.args = {"-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"};
    run.ownProcessGroup = true;
    server.process = startChild(run, d + "/log/cupsd.out", d + "/log/cupsd.out");
    if (server.process.pid < 0) {
        error = "cannot start cupsd";
        return false;
    }
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    while (!socketAnswers(server.socket)) {
        // A cupsd that has already ended, for instance over a bad configuration, is reported at
        // once instead of after the full ten seconds.
        if (std::chrono::steady_clock::now() >= deadline || childEnded(server.process, 0)) {
            error = "cupsd did not start: " + readText(d + "/log/cupsd.out") + privateCupsLog(server);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void stopPrivateCups(PrivateCups& server) {
    // The signals go only to a server that is still running.
    if (!childEnded(server.process, 0)) {
        // A server a test stopped must be running to see the signal to end.
        ::kill(server.process.pid, SIGCONT);
        stopChild(server.process, STOP_GRACE_MS);
    }
    // Neither the old pid nor, once dir is cleared below, the old folder is left for a second call
    // to act on.
    server.process = BackgroundChild{};
    if (!server.dir.empty()) {
        std::error_code failure;
        fs::remove_all(server.dir, failure);
    }
    server.dir.clear();
}

// Clients look at LPDEST and PRINTER before the server's default queue, so values from the user's
// session could send a test's job to another queue.
EnvList privateCupsEnv(const PrivateCups& server) {
    return {{"CUPS_SERVER", server.socket}, {"HOME", server.home}, {"LPDEST", ""}, {"PRINTER", ""}};
}

bool privateCupsCommand(const PrivateCups& server, const std::string& tool, const std::vector<std::string>& args,
                        std::string& output) {
    ChildRun run;
    // A bare name is tried in /usr/sbin first, where lpadmin lives, then in /usr/bin, where lpstat
    // does. A tool given with a slash is taken as a path.
    run.program = tool.find('/') == std::string::npos ? "/usr/sbin/" + tool : tool;
    if (!fs::exists(run.program)) run.program = "/usr/bin/" + tool;
    run.args = args;
    run.env = privateCupsEnv(server);
    run.captureOut = true;
    run.captureErr = true;
    run.timeoutMs = 20000;
    ChildResult result = runChild(run);
    // On success output is what the tool wrote, its errors after its normal output; on failure the
    // tool's name and status go in front.
    output = result.out + result.err;
    if (result.status == 0) return true;
    output = tool + " failed (" + std::to_string(result.status) + "): " + output;
    return false;
}

// error doubles as the tool's output, so it can hold text after a success as well; go by the
// return value.
bool addPrivateQueue(const PrivateCups& server, const std::string& name, QueueKind kind, std::string& error) {
    std::string out = server.dir + "/out/" + name;
    std::error_code failure;
    fs::create_directories(out, failure);
    // -E has to follow -p: there it enables the queue and makes it accept jobs, while before it
    // lpadmin takes it as a request for encryption.
    std::vector<std::string> args = {"-p", name, "-E"};
    if (kind == QUEUE_NULL) {
        args.insert(args.end(), {"-v", "file:/dev/null"});
    } else {
        args.insert(args.end(), {"-v", "capture:" + out});
        // Only the PDF queue gets a PPD, which is what brings in the filters; a queue without one
        // is raw.
        if (kind == QUEUE_PDF) args.insert(args.end(), {"-P", server.dir + "/pdf.ppd"});
    }
    return privateCupsCommand(server, "lpadmin", args, error);
}

bool setPrivateDefault(const PrivateCups& server, const std::string& name, std::string& error) {
    return privateCupsCommand(server, "lpadmin", {"-d", name}, error);
}

std::vector<CapturedJob> capturedJobs(const PrivateCups& server, const std::string& queue) {
    std::vector<CapturedJob> jobs;
    std::error_code failure;
    // A queue without a folder gives an empty list, not an error.
    for (const auto& entry : fs::directory_iterator(server.dir + "/out/" + queue, failure)) {
        std::string name = entry.path().filename().string();
        // Files still being written are named .job..., so the test for "job" at the very start
        // passes over them.
        if (name.rfind("job", 0) != 0 || entry.path().extension() != ".attrs") continue;
        CapturedJob job;
        // The number follows the three letters: job12.attrs gives 12.
        job.id = std::atoi(name.c_str() + 3);
        std::string base = entry.path().parent_path().string() + "/job" + std::to_string(job.id);
        job.document = readText(base + ".data");
        std::istringstream lines(readText(base + ".attrs"));
        std::string line;
        while (std::getline(lines, line)) {
            // Only the first '=' splits the line, so options=media=A4 gives the key options and
            // the value media=A4.
            size_t eq = line.find('=');
            if (eq != std::string::npos) job.attributes[line.substr(0, eq)] = line.substr(eq + 1);
        }
        jobs.push_back(std::move(job));
    }
    // A folder is listed in no set order. Comparing numbers puts job 9 before job 10, which
    // comparing names would not.
    std::sort(jobs.begin(), jobs.end(), [](const CapturedJob& a, const CapturedJob& b) { return a.id < b.id; });
    return jobs;
}

std::vector<CapturedJob> waitForJobs(const PrivateCups& server, const std::string& queue, size_t count, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<CapturedJob> jobs = capturedJobs(server, queue);
        // The jobs are read before the clock is checked, so even a timeout of 0 looks once. When
        // time runs out the list may be shorter than count, and the caller must check its size.
        if (jobs.size() >= count || std::chrono::steady_clock::now() >= deadline) return jobs;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string privateCupsLog(const PrivateCups& server) {
    return readText(server.dir + "/log/error_log");
}
