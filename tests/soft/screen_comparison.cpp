/*
 * Pairs two drivers' outputs set by set and judges each pair by its first unequal line.
 * compareRuns opens a SetReader on each command and takes one set from both in every round, so the
 * pairing is by position in the output. compareSet finds the first difference and classifies it,
 * and the verdict picks the counter and the report. The exit statuses are checked last, once both
 * outputs have been read to their end.
 */
#include "screen_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace soft_screens {

namespace {

// rfind with position 0 can match at the start alone, so this is a prefix test. The space after
// the name keeps a longer name with the same beginning from matching.
bool isTraceOf(const std::string& line, const std::string& name) { return line.rfind("# " + name + " ", 0) == 0; }

// Takes the text after the last space as hexadecimal; text without hex digits would read as 0, so
// callers check with isTraceOf first.
std::uint32_t tracedBits(const std::string& line) {
    return static_cast<std::uint32_t>(std::strtoul(line.substr(line.rfind(' ') + 1).c_str(), nullptr, 16));
}

// Two Singles next to each other: the same sign, the magnitudes' bits one apart.
bool adjacent(std::uint32_t a, std::uint32_t b) {
    if ((a ^ b) & 0x80000000u)
        return false;
    // Larger minus smaller cannot wrap below zero. Equal bits give 0 and are not adjacent:
    // 40BE2A1C and 40BE2A1D pass, 40BE2A1C and 40BE2A1E do not.
    return std::max(a, b) - std::min(a, b) == 1;
}

// Both lines must trace the same name; Qn on one side against Ea on the other falls through to
// false.
bool isElementaryLastBit(const std::string& x87, const std::string& soft) {
    for (const char* name : {"Qn", "Ea"})
        if (isTraceOf(x87, name) && isTraceOf(soft, name))
            return adjacent(tracedBits(x87), tracedBits(soft));
    return false;
}

// Keeps the order, so comparing two results also notices a missing or an extra item. The driver's
// error lines carry the same prefix and count as printed.
std::vector<std::string> printedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> printed;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(printed),
                 [](const std::string& line) { return line.rfind("= ", 0) == 0; });
    return printed;
}

// The output of one driver, read a set at a time.
class SetReader {
public:
    // popen starts a shell, so a command that cannot be run usually still gives a pipe and shows
    // up in the status from close().
    explicit SetReader(const std::string& command) : pipe_(popen(command.c_str(), "r")) {
        if (!pipe_)
            throw std::runtime_error("cannot start " + command);
        // The end of a set is known only from the first line of the following one, so the reader
        // stays one line ahead in pending_.
        pending_ = readLine();
    }
    ~SetReader() {
        if (pipe_)
            pclose(pipe_);
    }
    // The reader owns the pipe; a copy would pass the same stream to pclose twice.
    SetReader(const SetReader&) = delete;
    SetReader& operator=(const SetReader&) = delete;

    // The lines of the next set, from its "set N" line on; empty at the end.
    std::vector<std::string> next() {
        std::vector<std::string> lines;
        if (!pending_)
            return lines;
        lines.push_back(*pending_);
        // Stops with the following set's first line left in pending_ for the next call. At the end
        // of the output pending_ is empty, and each later call returns an empty set.
        for (pending_ = readLine(); pending_ && pending_->rfind("set ", 0) != 0; pending_ = readLine())
            lines.push_back(*pending_);
        return lines;
    }

    // The exit status of the command, once its output is read.
    int close() {
        const int status = pclose(pipe_);
        // Tells the destructor that the pipe is already closed. Neither next() nor a second
        // close() may follow.
        pipe_ = nullptr;
        return status;
    }

private:
    std::optional<std::string> readLine() {
        std::string line;
        // An int, so that EOF stays distinct from every byte value.
        int c;
        while ((c = std::fgetc(pipe_)) != EOF && c != '\n')
            line += static_cast<char>(c);
        // A last line without a newline is still returned, and a blank line comes back as an empty
        // string, not as the end.
        if (c == EOF && line.empty())
            return std::nullopt;
        return line;
    }

    std::FILE* pipe_;
    std::optional<std::string> pending_;
};

std::string report(const char* kind, const std::vector<std::string>& x87, const std::vector<std::string>& soft,
                   std::size_t firstDifference) {
    std::string text = std::string(kind) + ", first difference at line " + std::to_string(firstDifference) + "\n";
    for (const auto* side : {&x87, &soft}) {
        text += side == &x87 ? " x87:\n" : " soft:\n";
        for (const std::string& line : *side)
            text += "   " + line + "\n";
    }
    return text;
}

} // namespace

SetComparison compareSet(const std::vector<std::string>& x87, const std::vector<std::string>& soft) {
    SetComparison comparison;
    const std::size_t common = std::min(x87.size(), soft.size());
    std::size_t first = 0;
    while (first < common && x87[first] == soft[first])
        ++first;
    // Equal up to the shorter length is not enough: if one side has 8 lines and the other just the
    // first 5 of them, first is 5 and the sets differ.
    if (first == common && x87.size() == soft.size())
        return comparison;
    comparison.firstDifference = first;
    comparison.screensDiffer = printedLines(x87) != printedLines(soft);
    // False when one side ran out of lines; the test keeps x87[first] and soft[first] within
    // bounds and leaves the verdict Unexplained.
    const bool bothHaveLine = first < common;
    comparison.verdict = bothHaveLine && isElementaryLastBit(x87[first], soft[first]) ? Verdict::ElementaryLastBit
                                                                                      : Verdict::Unexplained;
    return comparison;
}

RunSummary compareRuns(const std::string& x87Command, const std::string& softCommand, std::size_t reportLimit) {
    RunSummary summary;
    SetReader x87Reader(x87Command), softReader(softCommand);
    std::size_t reportedElementary = 0, reportedUnexplained = 0;
    for (;;) {
        const std::vector<std::string> x87 = x87Reader.next();
        const std::vector<std::string> soft = softReader.next();
        // Ends when both are exhausted. If one driver stops early, its empty sets are compared
        // with the other's remaining ones, and each counts as unexplained.
        if (x87.empty() && soft.empty())
            break;
        ++summary.sets;
        const SetComparison comparison = compareSet(x87, soft);
        switch (comparison.verdict) {
        case Verdict::Identical:
            ++summary.identical;
            break;
        case Verdict::ElementaryLastBit:
            ++(comparison.screensDiffer ? summary.elementaryScreen : summary.elementaryTraceOnly);
            // The counter goes on past the limit while reports stop. Printed and unprinted
            // last-bit differences share this one limit; unexplained sets have their own.
            if (reportedElementary++ < reportLimit)
                summary.reports.push_back(report(comparison.screensDiffer
                                                     ? "last bit of an elementary operation, printed"
                                                     : "last bit of an elementary operation, not printed",
                                                 x87, soft, comparison.firstDifference));
            break;
        case Verdict::Unexplained:
            ++summary.unexplained;
            if (reportedUnexplained++ < reportLimit)
                summary.reports.push_back(report("UNEXPLAINED", x87, soft, comparison.firstDifference));
            break;
        }
    }
    // Without this check, two drivers that failed before writing anything would look like a run of
    // zero sets. If the first test already fails, the destructor closes the second pipe.
    if (x87Reader.close() != 0 || softReader.close() != 0)
        throw std::runtime_error("a screen driver failed");
    return summary;
}

} // namespace soft_screens
