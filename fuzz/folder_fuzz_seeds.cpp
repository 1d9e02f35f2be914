// Writes small folder files of every version into the directory given, as the fuzzer's
// starting corpus.
#include "tests/folder/folder_builder.h"

#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    using namespace tarn::test;
    for (std::uint16_t version : {9046, 9047, 9048, 9049}) {
        FolderFileDescription d;
        d.version = version;
        d.addTopic("Alpha", "one\r\n").addTopic("\xE9t\xE9", "").addTopic("ALPHA", "dup\r\n");
        writeFile(std::string(argv[1]) + "/seed" + std::to_string(version) + ".trn",
                  buildFolderFile(d));
    }
    return 0;
}
