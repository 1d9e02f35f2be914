#include "platform/registration_store.h"

#include "platform/directories.h"
#include "platform/ini_file.h"

namespace tarn {
namespace {

// Each key is a section holding its value under this name.
constexpr const char* valueName = "@";

} // namespace

TRegistrationStore::TRegistrationStore() : path_(settingsDirectory() + "/registration.ini") {}

std::optional<std::string> TRegistrationStore::queryValue(const std::string& key) const {
    return IniFile(path_).read(key, valueName);
}

bool TRegistrationStore::setValue(const std::string& key, const std::string& value) {
    return IniFile(path_).write(key, valueName, value);
}

} // namespace tarn
