/*
 * Collects benchmark results as they arrive and prints them at the end as Markdown tables.
 * ReportRuns splits each benchmark name into a case and an implementation and stores the time per
 * call in measures_, while two lists remember the order in which the names first appeared.
 * Finalize then reads that state to write the main table, the table of the demo's loop and the
 * lines for a single keyboard poll. A measure left at zero stands for "not measured" and is
 * printed as a dash in the tables.
 */
#include "ratio_table.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace bench {
namespace {

// Brings a time to nanoseconds whatever unit the benchmark reports in: 2.5 microseconds become
// 2500. The default branch is the nanosecond case.
double nanoseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kSecond:
            return value * 1e9;
        case benchmark::kMillisecond:
            return value * 1e6;
        case benchmark::kMicrosecond:
            return value * 1e3;
        default:
            return value;
    }
}

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Times below 10 ns keep two decimals, longer ones one or none.
std::string time(double ns) {
    if (ns <= 0) return "-";
    return format(ns < 10 ? "%.2f" : ns < 1000 ? "%.1f" : "%.0f", ns);
}

// A missing time on either side gives a dash, which also keeps the division away from zero. 30
// against 40 gives "0.75", 6 against 100 gives "0.060".
std::string ratio(double ours, double other) {
    if (ours <= 0 || other <= 0) return "-";
    return format(ours / other < 0.1 ? "%.3f" : "%.2f", ours / other);
}

// Keeps first-seen order, which the maps cannot do because they sort by name.
void appendUnique(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// May be called many times before Finalize, so it adds to the members and does not reset them. The
// base class call keeps the usual console lines.
void RatioTableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean or the standard deviation, are no time to put in the
        // table.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string& name = run.run_name.function_name;
        // Splits at the last slash: "drawLine.short/ours" gives the case "drawLine.short" and the
        // implementation "ours". A name without a slash is left out of the tables.
        const auto slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string caseName = name.substr(0, slash);
        const std::string implementation = name.substr(slash + 1);
        const auto calls = run.counters.find("calls");
        // The counter is the divisor below, so a run without a positive one is dropped before it
        // can create an entry.
        if (calls == run.counters.end() || calls->second.value <= 0) continue;

        Measure& m = measures_[caseName][implementation];
        // Until a median arrives, a later single run replaces the earlier one.
        if (m.median && !median) continue;  // a median, once there, wins over single runs
        m.median = median;
        // The adjusted time covers one iteration, which holds a whole list of calls: 2.56
        // microseconds with 256 calls is 2560 / 256 = 10 ns per call.
        m.nsPerCall = nanoseconds(run.GetAdjustedRealTime(), run.time_unit) / calls->second.value;
        const auto stores = run.counters.find("stores");
        if (stores != run.counters.end()) m.storesPerCall = stores->second.value;
        appendUnique(caseOrder_, caseName);
        appendUnique(implementationOrder_, implementation);
    }
}

void RatioTableReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    std::vector<std::string> peers;
    for (const std::string& name : implementationOrder_) {
        // These names have fixed columns or a table of their own; whatever else was seen counts as
        // a peer and gets a time column and a ratio column.
        if (name != "ours" && name != "limit" && name != "bytes" && name != "generated" &&
            name.rfind("kbhit", 0) != 0) {
            peers.push_back(name);
        }
    }

    out << "\nTime per call in ns (demo.pass: per pass). limit: the same pixel stores as byte "
           "stores in a plain loop, with memset for each span of a row; bytes: every pixel a byte "
           "store. Ratios are ours / other: below 1, ours is faster.\n\n";
    out << "| case | stores/call | ours";
    for (const std::string& p : peers)
        out << " | " << p;
    out << " | limit | bytes";
    for (const std::string& p : peers)
        out << " | ours/" << p;
    out << " | ours/limit | ours/bytes |\n|---|--:|--:";
    // Three columns are set up above; two peers add 8 here, 11 in total, as in the heading.
    for (size_t i = 0; i < 2 * peers.size() + 4; ++i)
        out << "|--:";
    out << "|\n";
    for (const std::string& caseName : caseOrder_) {
        // Not const, because operator[] below adds a zero measure for an implementation that did
        // not run, and that prints as a dash.
        auto& row = measures_[caseName];
        // Looked up with find, since operator[] would create the entry being tested for.
        if (row.find("ours") == row.end()) continue;
        const double ours = row["ours"].nsPerCall;
        out << "| " << caseName << " | " << format("%.1f", row["limit"].storesPerCall) << " | "
            << time(ours);
        for (const std::string& p : peers)
            out << " | " << time(row[p].nsPerCall);
        out << " | " << time(row["limit"].nsPerCall) << " | " << time(row["bytes"].nsPerCall);
        for (const std::string& p : peers)
            out << " | " << ratio(ours, row[p].nsPerCall);
        // A case that stores nothing has no floor to compare with.
        const bool stores = row["limit"].storesPerCall > 0;
        out << " | " << (stores ? ratio(ours, row["limit"].nsPerCall) : "-") << " | "
            << (stores ? ratio(ours, row["bytes"].nsPerCall) : "-") << " |\n";
    }

    auto loop = measures_.find("demo.loop");
    if (loop != measures_.end()) {
        out << "\nThe demo's loop: 22 values from the generator, five shapes, and the keyboard "
               "poll.\n\n| loop | ns per pass | passes per second | rate / rate without poll |\n"
               "|---|--:|--:|--:|\n";
        // If the loop without the poll was not run, this adds a zero entry: the ratios become
        // dashes and the test in the loop below skips the entry itself.
        const double bare = loop->second["generated"].nsPerCall;
        for (const auto& [name, m] : loop->second) {
            if (m.nsPerCall <= 0) continue;
            const std::string label = name == "generated" ? "without poll" : "with " + name;
            // Rate is the inverse of time, so the ratio is bare time over this time: 200 ns bare
            // and 250 ns with the poll give 4e+06 passes per second and 0.80.
            out << "| " << label << " | " << time(m.nsPerCall) << " | "
                << format("%.3g", 1e9 / m.nsPerCall) << " | " << ratio(bare, m.nsPerCall) << " |\n";
        }
    }
    auto poll = measures_.find("keyboard.poll");
    if (poll != measures_.end()) {
        for (const auto& [name, m] : poll->second) {
            out << "\nOne " << name << " call on its own: " << time(m.nsPerCall) << " ns.\n";
        }
    }
    out.flush();
}

}  // namespace bench
