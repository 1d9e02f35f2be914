/*
 * Builds a topic name from the folder header's prefix settings, a given moment and a locale.
 */
#include "folderwin/logic/topic_name_proposal.h"

#include "editors/logic/date_text.h"

namespace tarn {

QString proposedTopicName(const TFolderHeader& header, const QDateTime& now,
                          const QLocale& locale) {
    // prefixDateTime alone brings in the date as well, so the time never stands without it.
    const bool withDate =
        (header.prefixFlags & TFolderHeader::prefixDate) != 0 || header.prefixDateTime != 0;
    if (!withDate)
        return {};
    QString name = dateInsertText(now.date(), header.longDate != 0, locale);
    if (header.prefixDateTime != 0)
        name += timeInsertText(now.time(), locale);
    // Only leading blanks are cut; a text of nothing but blanks gives an empty name.
    qsizetype blanks = 0;
    while (blanks < name.size() && name[blanks].isSpace())
        ++blanks;
    return name.mid(blanks);
}

} // namespace tarn
