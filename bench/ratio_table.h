// The usual console report of each benchmark, and at the end a Markdown table per case: the time
// of one call (or one pass) for the library, each peer and the floor, and the ratios to ours.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioTableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Measure {
        double nsPerCall = 0;
        double storesPerCall = 0;
        bool median = false;
    };
    std::map<std::string, std::map<std::string, Measure>> measures_;  // case -> implementation
    std::vector<std::string> caseOrder_;
    std::vector<std::string> implementationOrder_;
};

}  // namespace bench
