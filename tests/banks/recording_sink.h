#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/print_sink.h"
#include "tests/support/test_folder.h"

namespace zv::test {

// Keeps what reaches the sink: the jobs' pages and the files printed as they stand.
class RecordingSink : public TPrintSink {
  public:
    struct Job {
        std::vector<TTextPage> pages;
        TTextSetup setup;
        std::string title;
    };
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override {
        jobs.push_back({pages, setup, title});
    }
    void printFile(const std::string& path, const std::string& title,
                   const TTextSetup& setup) override {
        files.push_back(readFile(path));
        fileNames.push_back(path);
        TPrintSink::printFile(path, title, setup);
    }
    std::vector<Job> jobs;
    std::vector<std::string> files;
    std::vector<std::string> fileNames;
};

}  // namespace zv::test
