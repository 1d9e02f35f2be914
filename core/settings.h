#pragma once

#include "platform/ini_file.h"

#include <functional>
#include <string>

// The settings file (tarnfolders.ini) and the three other profile files, all kept in the
// settings directory, with every key the program reads or writes and the few operations
// through which the program reaches them.
namespace tarn {

// Profile files.
inline constexpr const char* iniFileBaseName = "tarnfolders.ini";
inline constexpr const char* debugProfileName = "PPVDEBUG.INI";
inline constexpr const char* sharedLocationsProfileName = "TARNSSCE.INI";
inline constexpr const char* windowsProfileName = "WIN.INI";

// The program's version name, compared with VersionName at start-up. Change it with each
// release: a new text makes the next start the first run of the new version.
inline constexpr char programVersionName[] = "TarnFolders 0.1";
static_assert(sizeof(programVersionName) == 16, "the version name has 15 characters");

// Sections and keys of the settings file.
inline constexpr const char* sectionInit = "INIT";
inline constexpr const char* sectionRareUsageFlags = "RareUsageFlags";
inline constexpr const char* sectionPreferences = "Preferences"; // obsolete, deleted at start
inline constexpr const char* keyVersionName = "VersionName";
inline constexpr const char* keyLastTxtExtension = "LastTxtExtension";
inline constexpr const char* keyTarnMenuFile = "TarnMenuFile";
// The directory a file dialog was last used in, kept as written.
inline constexpr const char* keyLastDialogDirectory = "LastDialogDirectory";
inline constexpr const char* keyTestHelpFromShell = "TestHelpFromShell";
inline constexpr const char* keyNoSwitchEditRightClick = "NoSwitchEditRightClick";
inline constexpr const char* keyNoRestoreFolder = "NoRestoreFolder";
inline constexpr const char* keyCheckBWCC = "CheckBWCC";
inline constexpr const char* keyTryFix2 = "TryFix2";
inline constexpr const char* keyNoLimitOpenWins = "NoLimitOpenWins";
inline constexpr const char* keyUseWorkTempDir = "useWorkTempDir";
inline constexpr const char* keyInsertTimeOnly = "InsertTimeOnly";
inline constexpr const char* keyPrintJumpsVerbatim = "PrintJumpsVerbatim";
inline constexpr const char* keyDontGrabTRNExtension = "DontGrabTRNExtension";

// Keys of the other profile files.
inline constexpr const char* sectionDebug = "DEBUG";                 // PPVDEBUG.INI
inline constexpr const char* keyForceShortNames = "ForceShortNames"; // integer, default 0
inline constexpr const char* sectionLocations = "LOCATIONS";         // TARNSSCE.INI
inline constexpr const char* keyLastUsedProg = "LastUsedProg";
inline constexpr const char* sectionExtensions = "Extensions"; // WIN.INI
inline constexpr const char* keyHelpProjectExtension = "HPJ";

// Defaults.
inline constexpr const char* flagDefault = "N";    // every flag of RareUsageFlags
inline constexpr const char* noneSetting = "NONE"; // VersionName, TarnMenuFile, LastUsedProg
inline constexpr const char* defaultTextFilePattern = "*.TXT";
inline constexpr const char* helpCompilerEntry = "HC31.EXE ^.HPJ";
inline constexpr int forceShortNamesDefault = 0;

// The settings file's name, without a directory, and its full path.
std::string iniFileName();
std::string iniFilePath();
// A profile file of the settings directory by name (iniFileBaseName, debugProfileName...).
IniFile profileFile(const char* name);
IniFile settingsFile();

// The data directory with its trailing "/"; shipped files are appended to it.
std::string programDirectory();

// A flag of section RareUsageFlags: true when the value (or defaultText when the key is
// missing) begins with "Y" or "y".
bool readFlag(const char* key, const char* defaultText = flagDefault);
// Writes "Y" or "N"; true when the write succeeded.
bool writeFlag(const char* section, const char* key, bool value);

// The value upper-cased and cut to 39 characters, in smallWorkBuffer(); nullptr when the
// value is empty or missing. Copy it before the next message box or setting read.
const char* readSetting(const char* section, const char* key);
// Formats the value in smallWorkBuffer() and writes it; true when the write succeeded.
bool writeSetting(const char* section, const char* key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Deletes a key, or a whole section.
bool removeSetting(const char* section, const char* key);
bool removeSettingsSection(const char* section);

// Start-up bookkeeping, in the order the frame's set-up runs it.

// Compares VersionName with programVersionName and writes it when it differs (then this
// is the first run of this version). False, after the error box of text 94, when the
// write fails: the frame's start-up then fails.
bool checkVersionName(bool& firstRunOfVersion);
// Deletes the obsolete section Preferences.
void deleteObsoleteSettings();
// Writes the program's path as LastUsedProg of TARNSSCE.INI when the stored one differs.
void updateLastUsedProgram(const std::string& programPath);
// Writes the help compiler as the HPJ entry of WIN.INI when neither the registration store
// knows a class for ".HPJ" nor WIN.INI has an entry.
void registerHelpCompilerEntry();
// The four steps above; false when the version name cannot be written.
bool runStartupSettingsBookkeeping(bool& firstRunOfVersion);

// Asks the registration store whether it has a class for an extension (".HPJ"). Until
// the store is installed the answer is no.
using ExtensionClassQuery = std::function<bool(const std::string& extension)>;
void setExtensionClassQuery(ExtensionClassQuery query);

// The initial pattern of the Open Text File dialog: LastTxtExtension, else "*.TXT"; after
// a file without an extension was opened, "*.TXT" for the rest of the run.
std::string textFilePattern();
// Remembers the extension of a file opened through that dialog: writes "*." and at most
// three characters of it; a file without an extension writes nothing and resets the
// pattern for this run.
void rememberTextFileExtension(const std::string& path);

// The TarnMenu folder file, or empty when none is set ("NONE" or missing). A named file
// that no longer exists is removed from the settings and empty is returned. Paths are
// kept as written (case matters on this system).
std::string tarnMenuFileSetting();
void setTarnMenuFileSetting(const std::string& path);
void clearTarnMenuFileSetting();

} // namespace tarn
