#pragma once
// Reading back what an importer wrote, for the import tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The lines of a file, without their line ends.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::ifstream In(file, std::ios::binary);
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Lines.push_back(Line);
  }
  return Lines;
}

// (number, count of coordinate lines) of each geometry block of a main file.
inline std::vector<std::pair<int, int>> BlockHeaders(const std::filesystem::path& file) {
  const std::vector<std::string> Lines = FileLines(file);
  std::vector<std::pair<int, int>> Headers;
  for (size_t I = 0; I < Lines.size();) {
    std::string Head = Lines[I];
    Head.erase(Head.find_last_not_of(' ') + 1);
    const int Count = std::stoi(Head.substr(Head.find_last_of(' ') + 1));
    Headers.emplace_back(std::stoi(Lines[I]), Count);
    I += 1 + static_cast<size_t>(Count);
  }
  return Headers;
}

// The numbers of the geometry blocks of a main file.
inline std::vector<int> BlockNumbers(const std::filesystem::path& file) {
  std::vector<int> Numbers;
  for (const auto& [Number, Count] : BlockHeaders(file)) Numbers.push_back(Number);
  return Numbers;
}
