#pragma once

// The program's version, shown in the about window and set on the application object.
namespace TidemarkVersion {
constexpr int Major = 1;
constexpr int Minor = 8;
constexpr int Bug = 0;
constexpr int NonRelease = 0;
const char* text(); // "1.8.0"
} // namespace TidemarkVersion
