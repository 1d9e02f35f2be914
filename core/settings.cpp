/*
 * Reads and writes the profile files through IniFile objects built for each operation, so this
 * code holds no copy of the stored values. Text settings pass through the shared small work
 * buffer, so a pointer from the reader lasts only until that buffer is used again. The start-up
 * steps run in a fixed order and stop when the version name cannot be stored. Two variables last
 * for the run: the installed extension query and the switch that forces the default text pattern.
 */
#include "core/settings.h"

#include "core/messages.h"
#include "core/paths.h"
#include "core/scratch_buffers.h"
#include "platform/directories.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tarn {
namespace {

// Room of the classic readers: two characters for a flag, 39 for a text setting, 49 for
// the version name; paths are read whole.
constexpr std::size_t flagLength = 1;
constexpr std::size_t settingLength = 39;
constexpr std::size_t versionNameLength = 49;
constexpr std::size_t pathLength = 4095;
// Characters of the extension kept in LastTxtExtension.
constexpr std::size_t patternExtensionLength = 3;

ExtensionClassQuery extensionClassQuery;
// Held in memory only: the stored LastTxtExtension stays in the file and applies again in the next
// run.
bool textPatternResetForRun = false;

void upperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

// Upper-cases a copy, so "none" counts as unset too while the caller's path keeps its case.
bool isNone(const std::string& value) {
    std::string upper = value;
    upperCase(upper);
    return value.empty() || upper == noneSetting;
}

} // namespace

std::string iniFileName() {
    return iniFileBaseName;
}

std::string iniFilePath() {
    return settingsDirectory() + "/" + iniFileBaseName;
}

IniFile profileFile(const char* name) {
    return IniFile(settingsDirectory() + "/" + name);
}

IniFile settingsFile() {
    return profileFile(iniFileBaseName);
}

std::string programDirectory() {
    return dataDirectory() + "/";
}

// Only the first character decides, so "Yes" is true. A null defaultText makes a missing key
// false.
bool readFlag(const char* key, const char* defaultText) {
    std::string value = settingsFile().readString(sectionRareUsageFlags, key,
                                                  defaultText ? defaultText : "", flagLength);
    return !value.empty() && (value[0] == 'Y' || value[0] == 'y');
}

bool writeFlag(const char* section, const char* key, bool value) {
    return settingsFile().write(section, key, value ? "Y" : "N");
}

const char* readSetting(const char* section, const char* key) {
    std::string value = settingsFile().readString(section, key, "", settingLength);
    if (value.empty())
        return nullptr;
    upperCase(value);
    char* buffer = smallWorkBuffer();
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return buffer;
}

// An argument must not be a result of readSetting: it would lie in the buffer being formatted
// into. Text beyond 4,095 bytes is cut.
bool writeSetting(const char* section, const char* key, const char* format, ...) {
    char* buffer = smallWorkBuffer();
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, smallWorkBufferSize, format, arguments);
    va_end(arguments);
    return settingsFile().write(section, key, std::string_view(buffer));
}

bool removeSetting(const char* section, const char* key) {
    return settingsFile().write(section, key, std::nullopt);
}

bool removeSettingsSection(const char* section) {
    return settingsFile().removeSection(section);
}

bool checkVersionName(bool& firstRunOfVersion) {
    IniFile file = settingsFile();
    std::string stored =
        file.readString(sectionInit, keyVersionName, noneSetting, versionNameLength);
    // A missing key reads as "NONE", which differs from the version name and so counts as a first
    // run. The result is set before the write, so it is true even when the function fails.
    firstRunOfVersion = stored != programVersionName;
    if (!firstRunOfVersion)
        return true;
    if (file.write(sectionInit, keyVersionName, programVersionName))
        return true;
    errorBox(loadText(94), iniFilePath().c_str());
    return false;
}

void deleteObsoleteSettings() {
    removeSettingsSection(sectionPreferences);
}

void updateLastUsedProgram(const std::string& programPath) {
    IniFile file = profileFile(sharedLocationsProfileName);
    std::string stored =
        file.readString(sectionLocations, keyLastUsedProg, noneSetting, pathLength);
    // An empty program path leaves the stored one alone.
    if (stored != programPath && !programPath.empty())
        file.write(sectionLocations, keyLastUsedProg, programPath);
}

void setExtensionClassQuery(ExtensionClassQuery query) {
    extensionClassQuery = std::move(query);
}

// The query must be installed before this runs to have a say; without one, only WIN.INI decides.
void registerHelpCompilerEntry() {
    if (extensionClassQuery && extensionClassQuery(".HPJ"))
        return;
    IniFile file = profileFile(windowsProfileName);
    if (!file.read(sectionExtensions, keyHelpProjectExtension))
        file.write(sectionExtensions, keyHelpProjectExtension, helpCompilerEntry);
}

bool runStartupSettingsBookkeeping(bool& firstRunOfVersion) {
    if (!checkVersionName(firstRunOfVersion))
        return false;
    deleteObsoleteSettings();
    updateLastUsedProgram(executablePath());
    registerHelpCompilerEntry();
    return true;
}

std::string textFilePattern() {
    if (!textPatternResetForRun)
        if (const char* stored = readSetting(sectionInit, keyLastTxtExtension))
            return stored;
    return defaultTextFilePattern;
}

void rememberTextFileExtension(const std::string& path) {
    std::size_t nameStart = path.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The period must lie after the name's first character. In "/a/.bashrc" the name starts at 3
    // and the period is at 3, below 4; in "/a.b/notes" it is at 2, below 6. Neither has an
    // extension.
    std::size_t period = path.find_last_of('.');
    // A leading period marks a hidden file, not an extension; "name." has none either.
    if (period == std::string::npos || period < nameStart + 1 || period + 1 == path.size()) {
        textPatternResetForRun = true;
        return;
    }
    textPatternResetForRun = false;
    // "/a/report.html" yields "htm", is stored as "*.htm" and is read back as "*.HTM".
    std::string extension = path.substr(period + 1, patternExtensionLength);
    writeSetting(sectionInit, keyLastTxtExtension, "*.%s", extension.c_str());
}

std::string tarnMenuFileSetting() {
    std::string value = settingsFile().readString(sectionInit, keyTarnMenuFile, "", pathLength);
    if (isNone(value))
        return {};
    // A path that names a directory also fails this test, so that setting is removed too.
    if (!fileExists(value)) {
        clearTarnMenuFileSetting();
        return {};
    }
    return value;
}

void setTarnMenuFileSetting(const std::string& path) {
    settingsFile().write(sectionInit, keyTarnMenuFile, path);
}

void clearTarnMenuFileSetting() {
    removeSetting(sectionInit, keyTarnMenuFile);
}

} // namespace tarn
