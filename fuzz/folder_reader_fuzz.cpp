// Feeds arbitrary bytes to the folder file reader, the rescan and the writer. Questions
// are answered Yes (the first byte chooses otherwise) so that every path is reached.
#include "folder/folder_file.h"
#include "platform/dialog_service.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Answers requests in code, with no window: YESNOMSG gets the chosen answer, any other resource
// gets 1.
class Answers : public tarn::DialogService {
public:
    int answer = 6;
    tarn::DialogResult run(const tarn::DialogRequest& request) override {
        tarn::DialogResult result;
        result.endCode = request.resource == "YESNOMSG" ? answer : 1;
        return result;
    }
};

// The caller closes the descriptor. An empty input skips the write and gives an empty file.
int memoryFile(const std::uint8_t* data, std::size_t size) {
    int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    if (size && ::write(fd, data, size) != ssize_t(size))
        std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Answers answers;
    tarn::setDialogService(&answers);
    // The low bit of the last byte sets one answer for the whole input: a last byte of 0x31 gives
    // 7, while 0x30 or an empty input gives 6.
    answers.answer = (size > 0 && (data[size - 1] & 1)) ? 7 : 6;

    int fd = memoryFile(data, size);
    tarn::TFolderData folder;
    folder.fileName = "/fuzz/FOLDER.TRN";
    if (tarn::readFolderFile(folder, fd)) {
        // Every text place must lie inside the file.
        for (int i = 0; i < folder.topics.listCount(); ++i) {
            const tarn::TFileSpec& info = *folder.topics.infoAt(i);
            // textEnd is inclusive: in a 100 byte file 99 passes and 100 aborts. An empty text has
            // textEnd one below textStart, so with a start of 50, 49 passes and 48 aborts.
            if (info.textStart < 2 || std::size_t(info.textEnd) + 1 > size ||
                info.textEnd + 1 < info.textStart)
                std::abort();
        }
        if (!tarn::rescanTextLocations(folder, fd))
            std::abort();
        int out = ::memfd_create("fuzz-out", MFD_CLOEXEC);
        tarn::TFolderRangeTextSource texts(fd, folder.fileName);
        std::vector<tarn::TTextLocation> locations;
        if (!tarn::writeFolderFile(folder, out, "/fuzz/FOLDER.$TR", texts, locations))
            std::abort();
        // The written file must be readable again with the same number of topics; contents are not
        // compared.
        tarn::TFolderData again;
        again.fileName = folder.fileName;
        if (!tarn::readFolderFile(again, out) || again.topics.count() != folder.topics.count())
            std::abort();
        ::close(out);
    } else {
        // The result is ignored, since a refused file may fail the rescan too.
        tarn::rescanTextLocations(folder, fd);
    }
    ::close(fd);
    return 0;
}
