#pragma once

#include "folder/folder_header.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The name Add Topic proposes: empty, or the date (short or long format) and a blank
// when the folder asks for a date prefix, followed by the time and a blank when it asks
// for the time as well; without leading blanks.
namespace tarn {

QString proposedTopicName(const TFolderHeader& header, const QDateTime& now,
                          const QLocale& locale = QLocale());

} // namespace tarn
