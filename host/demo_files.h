#pragma once
// The demo files `init` writes into a new folder beside the database, by their path there: the
// scenes (cenas/*.answers) and a return file of each layout (retornos/retorno_<leiaute>.ret).

#include <string>
#include <vector>

namespace zv::host {

struct DemoFile {
    std::string path;  // relative to the folder
    std::string bytes;
};

const std::vector<DemoFile>& demoFiles();

}  // namespace zv::host
