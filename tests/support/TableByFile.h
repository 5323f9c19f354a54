// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace notaline::test {

// Each file's row of a JSON table (ours or exiftool's), by its SourceFile.
// A recursive table lists a folder in the order the file system returns it,
// and that order changes when a save replaces the files (tmpfs does so), so
// two tables are compared row by row, never as text.
inline std::map<std::string, nlohmann::json> TableByFile(const std::string& table)
{
    std::map<std::string, nlohmann::json> files;
    for (const nlohmann::json& row : nlohmann::json::parse(table))
        files[row.at("SourceFile").get<std::string>()] = row;
    return files;
}

}  // namespace notaline::test
