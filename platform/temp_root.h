#pragma once

#include <optional>
#include <string>

// The run's private temporary root: "TARNTEMP-<uid>" in the system's temporary base.
// A shared, predictable name in /tmp is only safe when it is checked to be ours, so a
// directory that is a symbolic link, belongs to someone else or is open to group or
// others is refused, never used.
namespace tarn {

// $TMPDIR when set and not empty, else "/tmp"; without a trailing "/".
std::string temporaryBase();

// The path of the temporary root below temporaryBase(), or below base (not created).
std::string tempRootPath();
std::string tempRootPathIn(const std::string& base);

// True when path is a real directory (not a symbolic link) owned by this user with no
// access for group or others.
bool isPrivateDirectory(const std::string& path);

// Creates path with mode 0700 when missing (an existing one is fine) and checks it
// with isPrivateDirectory. False, with errno set, when it cannot be had or is refused.
bool ensurePrivateDirectory(const std::string& path);

// Creates and checks the temporary root in base (default temporaryBase()); its path,
// or nothing when it cannot be created or is refused.
std::optional<std::string> ensureTempRoot();
std::optional<std::string> ensureTempRootIn(const std::string& base);

// Removes the temporary root when it is empty (what other runs left is kept).
void removeTempRoot(const std::string& path);

} // namespace tarn
