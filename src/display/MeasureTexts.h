#pragma once
// The length and area texts of the measuring tools. Every value is first
// cut to the digits "%0.4e" keeps, then shown in metres up to 1000 and in
// kilometres above, with fewer decimals the larger the value.
#include <string>
#include <string_view>

// "<Label>: 512m" or "<Label>: 1.235km".
std::string LengthText(std::string_view label, double metres);
// "A: 512m*m" or "A: 0.00500km*km".
std::string AreaValueText(double squareMetres);
