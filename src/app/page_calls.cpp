/*
 * Gives a C caller the set-up, the library and the session as plain text. Each text is built in a
 * string kept at file level, so a returned pointer holds only until that string is next rewritten.
 * The CSV call also fills the list of problems, which reads as empty or as the previous library's
 * until then.
 */
#include "app/page_calls.h"

#include <string>
#include <vector>

#include "app/session.h"
#include "library/exchange.h"
#include "state/state.h"

namespace {

std::string linkText;
std::string linkProblem;
std::string csvText;
std::string exportProblems;
std::string sessionText;

}  // namespace

const char* fletchwiseSetupLink() {
    SharedSetup setup;
    if (programFlags.hasDescription != 0) setup.description = setupTitle();
    setup.arrow = arrowSetup;
    setup.make = makeSetup;
    linkText = setupLinkText(setup);
    return linkText.c_str();
}

const char* fletchwiseLinkProblem(const char* link) {
    SharedSetup setup;
    linkProblem.clear();
    // An empty result means the link opens, so a failure without a message gets a general one.
    if (!readSetupLink(link != nullptr ? link : "", setup, linkProblem) && linkProblem.empty())
        linkProblem = "The link cannot be read.";
    return linkProblem.c_str();
}

const char* fletchwiseLibraryCsv(const char* bytes, int size) {
    // CR LF read as LF, as the program reads the file.
    std::string text;
    for (int i = 0; bytes != nullptr && i < size; ++i) {
        // Only a CR right before an LF is dropped; a lone CR, or one as the last byte, stays.
        if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> problems;
    readExchangeRecords(text, records, problems);
    csvText = csvHeaderRow();
    for (const ExchangeRecord& record : records) csvText += csvRow(record);
    exportProblems.clear();
    for (const ExchangeProblem& problem : problems) exportProblems += problem.what + "\n";
    return csvText.c_str();
}

const char* fletchwiseExportProblems() {
    return exportProblems.c_str();
}

const char* fletchwiseSession() {
    // Built by appends: GCC 12 at -O3 sees an overlap in assigning a literal
    // to a string kept across calls.
    sessionText.clear();
    // Asked before sessionState(), which gives "" for the Quit panel as for any screen but the
    // main one.
    if (sessionScreen() == SESSION_QUIT_PANEL) {
        sessionText.push_back('-');
        return sessionText.c_str();
    }
    const std::string state = sessionState();
    if (!state.empty()) {
        // With field 3 marked and unsaved work the text starts "1.3."; fletchwiseResume takes it
        // from the "3" on.
        sessionText.append(sessionUnsaved() ? "1." : "0.");
        sessionText.append(state);
    }
    return sessionText.c_str();
}

int fletchwiseResume(const char* state) {
    return state != nullptr && resumeSession(state) ? 1 : 0;
}
