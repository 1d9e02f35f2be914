#pragma once

#include <optional>
#include <string>

// The registration database of file classes: keys under the root of classes
// (".trn", "TarnFolders\shell\open\command", ...) with one string value each, kept in
// registration.ini in the settings directory. Key names are matched without regard to
// case, as the classic database does.
namespace tarn {

class TRegistrationStore {
public:
    // The store in the settings directory.
    TRegistrationStore();
    explicit TRegistrationStore(std::string path) : path_(std::move(path)) {}

    // The key's value; nothing when the key does not exist.
    std::optional<std::string> queryValue(const std::string& key) const;
    // Creates the key when missing and sets its value; false when the file cannot be
    // written.
    bool setValue(const std::string& key, const std::string& value);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace tarn
