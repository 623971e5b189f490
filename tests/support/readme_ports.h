#pragma once
// The default port the README's server table gives a server (0 when its row is missing).
#include <fstream>
#include <sstream>
#include <string>

inline int ReadmeDefaultPort(const std::string& server)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/README.md");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| " + server + " |", 0) != 0)
            continue;
        // | server | started by | default port | settings |
        std::istringstream cells(line);
        std::string cell;
        for (int i = 0; i < 4 && std::getline(cells, cell, '|'); ++i) {
        }
        try {
            return std::stoi(cell);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}
