#pragma once
// File names made of names inside a source (DXF layers, MIF columns): safe
// in a file name, and distinct from one another even where the file system
// ignores case ("Roads", "ROADS_2", ...).
#include <string>
#include <vector>

std::vector<std::string> DistinctFileNames(const std::vector<std::string>& names);
