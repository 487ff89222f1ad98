/*
 * Turns each source name into a file name through LayerFileName, then makes it unique regardless
 * of case by appending _2, _3 and so on.
 */
#include "import/OutputNames.h"

#include <cctype>
#include <set>

#include "io/DxfRecords.h"

namespace {

std::string Upper(std::string text) {
  for (char& C : text) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return text;
}

}  // namespace

std::vector<std::string> DistinctFileNames(const std::vector<std::string>& names) {
  std::vector<std::string> Result;
  std::set<std::string> Taken;
  for (const std::string& Name : names) {
    const std::string Base = LayerFileName(Name);
    std::string File = Base;
    // Taken holds upper-cased names, so Roads followed by ROADS gives Roads and ROADS_2.
    for (int N = 2; !Taken.insert(Upper(File)).second; ++N) File = Base + "_" + std::to_string(N);
    Result.push_back(File);
  }
  return Result;
}
