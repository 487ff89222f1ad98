#pragma once
// The test program's application log lies in a temporary folder, not in the
// working directory.
#include <filesystem>
#include <string>

std::filesystem::path TestLogFile();
// The lines written to the log so far.
std::string TestLogContents();
